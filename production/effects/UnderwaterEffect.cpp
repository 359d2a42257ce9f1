/*
 * Builds the floor, the surface, the ribbon paths and the debris once in init, then draws them
 * each frame through a chain of three render targets. init sets m_extent first because both mesh
 * builders scale by it, and builds the floor after the surface because both write m_gridSize,
 * which drawFloor takes as the floor's. draw leaves the two meshes unchanged; what varies per
 * frame comes from the tracks, the scroll offsets and the ribbons, whose quads are rebuilt on each
 * draw. The transforms accumulate on one model-view matrix, so the order of the scene's parts in
 * draw also fixes their heights.
 */
#include "production/effects/UnderwaterEffect.h"

#include "production/effects/GridCulling.h"
#include "production/effects/PerlinPath.h"
#include "zazever/gl/Camera.h"
#include "zazever/gl/FBO.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ParticleSystem.h"
#include "zazever/gl/Shader.h"
#include "zazever/gl/TexelCopy.h"
#include "zazever/gl/Texture.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/gl/VBO.h"
#include "zazever/gl/VLMMesh.h"
#include "zazever/base/VLMZazever.h"

#include <libnoise/noise.h>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

const int kDebrisWidth = 16;
const int kDebrisHeight = 128;
const float kViewportStep = 1.0f / 1024.0f;
const float kRibbonStep = 0.099999994f;  // height per ribbon point
const float kRibbonHalfWidth = 0.01f;
const float kRibbonWidening = 0.000025f;  // half width added per quad

// A track value truncated toward zero and kept within low..high; below low (or not a number) it
// is low. Track data can hold any float, which no int conversion may see unchecked.
int truncatedWithin(float value, int low, int high)
{
    // Each comparison with NaN is false, so the negated test sends it to low, where a plain value
    // < low would let it through to the cast. Within 0..20, 4.9 gives 4 and 35 gives 20.
    if (!(value >= static_cast<float>(low))) {
        return low;
    }
    if (value >= static_cast<float>(high)) {
        return high;
    }
    return static_cast<int>(value);
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs GridCulling as a
// complete type, and the header only declares it.
UnderwaterEffect::UnderwaterEffect() = default;

// If init never ran, the pointers are null and the ribbon list is empty, so deleting them does
// nothing.
UnderwaterEffect::~UnderwaterEffect()
{
    for (PerlinPath* ribbon : m_ribbons) {
        delete ribbon;
    }
    delete m_debris;
    delete m_floorVBO;
    delete m_floorMesh;
    delete m_surfaceVBO;
    delete m_surfaceMesh;
    delete[] m_shininess;
}

void UnderwaterEffect::update(unsigned) {}

void UnderwaterEffect::postDraw(unsigned) {}

Effect* UnderwaterEffect::create()
{
    return new UnderwaterEffect();
}

void UnderwaterEffect::createTracks()
{
    addTrack("wave_time", &m_waveTime);
    addTrack("ribbons_noise_offset", &m_ribbonsNoiseOffset);
    addTrack("num_ribs", &m_numRibs);
    addTrack("num_ribs_verts", &m_numRibsVerts);
    addTrack("deb_size", &m_debSize);
}

float UnderwaterEffect::random(float a, float b)
{
    // q takes the values 0 to 0.9999, so it never reaches 1; the callers ask for ranges one wide
    // and scale the result themselves. A rand() of 12345 gives q = 0.2345, and random(-0.5, 0.5)
    // then returns -0.2655. b must differ from a, as fmod by zero yields NaN.
    const float q = static_cast<float>(std::rand() % 10000) * 0.0001f;
    return a + std::fmod(q, b - a);
}

void UnderwaterEffect::init()
{
    m_extent = 200;
    m_scroll0 = m_scroll1 = m_scroll2 = 0.0f;

    m_lightAmbient.set(0.0f, 0.0f, 0.0f, 1.0f);
    m_lightDiffuse.set(1.0f, 1.0f, 1.0f, 1.0f);
    m_lightSpecular.set(1.0f, 1.0f, 1.0f, 1.0f);
    m_lightPosition.set(0.0f, 0.0f, 0.0f, 0.0f);
    m_materialAmbient.set(0.0f, 0.0f, 0.0f, 1.0f);
    m_materialDiffuse.set(1.0f, 1.0f, 1.0f, 1.0f);
    m_materialSpecular.set(1.0f, 1.0f, 1.0f, 1.0f);
    // Releasing the old array first lets init run again without a leak; the create functions treat
    // their own objects the same way.
    delete[] m_shininess;
    m_shininess = new float[1]{127.0f};

    createDebris();

    m_waveNormals0->setWrap(GL_REPEAT);
    m_waveNormals1->setWrap(GL_REPEAT);
    m_waveNormals2->setWrap(GL_REPEAT);
    m_oceanSurface->setWrap(GL_REPEAT);

    createSurface();
    createFloor();
    createRibbons();
}

void UnderwaterEffect::createDebris()
{
    delete m_debris;
    m_debris = new ParticleSystem(kDebrisWidth, kDebrisHeight, true, false, false, false);
    m_debris->mapColors(GL_WRITE_ONLY);
    float* colours = m_debris->getColors();
    m_debris->mapVertices(GL_WRITE_ONLY);
    float* positions = m_debris->getVertices();
    for (int i = 0; i < kDebrisWidth * kDebrisHeight; ++i) {
        // The draws keep their order whether or not a map failed.
        const float a = random(-0.5f, 0.5f);
        const float b = random(0.0f, 1.0f);
        const float c = random(-0.5f, 0.5f);
        const float g = random(0.0f, 1.0f);
        if (positions) {
            // Spreads the 2048 particles over -100 to 100 in x and z and from 2 up to 12 in y: c =
            // 0.25 and b = 0.5 give x = 50 and y = 7.
            positions[3 * i] = c * 200.0f;
            positions[3 * i + 1] = b * 10.0f + 2.0f;
            positions[3 * i + 2] = a * 200.0f;
        }
        if (colours) {
            // One value for all three channels makes each particle a shade of grey.
            colours[3 * i] = colours[3 * i + 1] = colours[3 * i + 2] = g;
        }
    }
    // A mapped buffer has to be unmapped before OpenGL may draw from it; one whose mapping failed
    // has nothing to unmap.
    if (colours) {
        m_debris->unmapColors();
    }
    if (positions) {
        m_debris->unmapVertices();
    }
}

void UnderwaterEffect::createSurface()
{
    const int n = 64;
    m_gridSize = n;
    delete m_surfaceVBO;
    delete m_surfaceMesh;
    // 64 vertices a side make 63 quads a side, and neighbouring quads share their vertices.
    m_surfaceMesh = new VLMMesh(n * n, (n - 1) * (n - 1), 4, 1, 1, 1);

    Vector3f* vertices = m_surfaceMesh->getVertices();
    const float x0 = -static_cast<float>(m_extent) / 2.0f;
    const float s = static_cast<float>(m_extent) / static_cast<float>(n);
    const float texStep = 1.0f / static_cast<float>(n);
    float z = static_cast<float>(m_extent) / 2.0f;
    float v = 0.0f;
    for (int r = 0; r < n; ++r) {
        float x = x0;
        float u = 0.0f;
        for (int c = 0; c < n; ++c) {
            // Rows run towards falling z. With an extent of 200 the step is 3.125, so row 1,
            // column 2 is vertex 66 at x = -93.75, z = 96.875.
            vertices[r * n + c] = Vector3f(x, 0.0f, z);
            m_surfaceMesh->setTexCoord(r * n + c, u, v);
            x += s;
            u += texStep;
        }
        z -= s;
        v += texStep;
    }
    for (int r = 0; r < n - 1; ++r) {
        for (int c = 0; c < n - 1; ++c) {
            const int i = r * n + c;
            // This order runs counter-clockwise seen from below, so the surface faces down into
            // the scene, the opposite of the floor. Reversing it would turn the normals over and,
            // with culling on and OpenGL's default front face, hide the surface from underneath.
            m_surfaceMesh->setQuad(r * (n - 1) + c, i, i + n, i + n + 1, i + 1);
        }
    }
    m_surfaceMesh->computeFaceNormals(vertices);
    m_surfaceMesh->computeVertexNormals(m_surfaceMesh->getNormals());
    m_surfaceVBO = new VBO(m_surfaceMesh);
}

void UnderwaterEffect::createFloor()
{
    const int n = 256;
    // drawFloor squares this to get the floor's face count, so no later builder may overwrite it.
    m_gridSize = n;
    delete m_floorVBO;
    delete m_floorMesh;
    // Each cell gets four vertices of its own, so corners at the same place are repeated in the
    // mesh rather than shared.
    m_floorMesh = new VLMMesh(4 * n * n, n * n, 4, 1, 1, 0);

    noise::module::Voronoi voronoi;
    voronoi.SetFrequency(0.2);
    // Without the distance term the Voronoi noise is constant inside each of its cells, which
    // gives flat steps between -1.5 and 1.5. Frequencies count in cell indices: the steps are
    // about 1 / 0.2 = 5 grid cells across, while the Perlin swell added to them varies over 1 /
    // 0.02 = 50.
    voronoi.EnableDistance(false);
    voronoi.SetDisplacement(-1.5);
    noise::module::Perlin perlin;
    perlin.SetFrequency(0.02);
    perlin.SetOctaveCount(1);
    // The noise is sampled at the cell indices; neighbouring cells share their corner heights,
    // so each corner is evaluated once.
    std::vector<float> heights((n + 1) * (n + 1));
    for (int b = 0; b <= n; ++b) {
        for (int a = 0; a <= n; ++a) {
            heights[b * (n + 1) + a] =
                static_cast<float>(voronoi.GetValue(a, 0.0, b) + 3.0 * perlin.GetValue(a, 0.0, b));
        }
    }
    auto h = [&](int a, int b) { return heights[b * (n + 1) + a]; };

    Vector3f* vertices = m_floorMesh->getVertices();
    const float s = static_cast<float>(m_extent) / static_cast<float>(n);
    float z = static_cast<float>(m_extent) / 2.0f;
    int k = 0;
    for (int r = 0; r < n; ++r) {
        float x = -static_cast<float>(m_extent) / 2.0f;
        for (int c = 0; c < n; ++c) {
            // Height row r + 1 belongs to the edge at z - s, because z falls as r grows. The first
            // cell reaches from x = -100 to -99.21875 and from z = 100 to 99.21875.
            vertices[4 * k] = Vector3f(x, h(c, r + 1), z - s);
            vertices[4 * k + 1] = Vector3f(x, h(c, r), z);
            vertices[4 * k + 2] = Vector3f(x + s, h(c + 1, r), z);
            vertices[4 * k + 3] = Vector3f(x + s, h(c + 1, r + 1), z - s);
            // Faces are numbered row by row, k = r * n + c. The runs drawFloor gets from the
            // culling are ranges of these numbers, so the two have to keep the same order.
            m_floorMesh->setQuad(k, 4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3);
            ++k;
            x += s;
        }
        z -= s;
    }
    // Takes the same heights, cell count and extent as the mesh; if they differed, faces in view
    // could be left out.
    m_floorCulling = std::make_unique<GridCulling>(n, 16, static_cast<float>(m_extent), heights);
    m_floorMesh->computeFaceNormals(vertices);
    m_floorMesh->computeVertexNormals(m_floorMesh->getNormals());
    m_floorVBO = new VBO(m_floorMesh);
}

void UnderwaterEffect::createRibbons()
{
    m_numRibbons = 20;
    m_numRibbonPoints = 100;
    for (PerlinPath* ribbon : m_ribbons) {
        delete ribbon;
    }
    m_ribbons.clear();
    for (int i = 0; i < m_numRibbons; ++i) {
        // createDebris takes 4 x 2048 = 8192 numbers from the same rand() sequence before this, so
        // changing the particle count or the order of the calls in init changes the ribbons'
        // shapes.
        const int seed = std::rand();
        m_ribbons.push_back(new PerlinPath(Vector3f(0.0f, 0.0f, 0.0f), 0.01f, m_numRibbonPoints, seed));
    }
    m_ribbonVertices.clear();
    // A ribbon of 100 points has 99 quads, so the 20 ribbons need at most 20 * 4 * 99 = 7920
    // vertices.
    m_ribbonVertices.reserve(static_cast<size_t>(m_numRibbons) * 4 * (m_numRibbonPoints - 1));
}

void UnderwaterEffect::drawRibbons(unsigned timeMs)
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The ribbons are flat and can be seen from both sides; culling would make them vanish from
    // one of them.
    glDisable(GL_CULL_FACE);

    // Carried on from ribbon to ribbon, not reset: at full length each one adds 98 * 0.000025 =
    // 0.00245, so the second starts at 0.01245.
    float w = kRibbonHalfWidth;
    const int n = truncatedWithin(m_numRibs->getValue(timeMs), 0, m_numRibbons);
    // At least two points are needed, since the tip reads p[m - 2] and p[m - 1]. With m = 2 the
    // loop below is skipped and the tip is the whole ribbon.
    const int m = truncatedWithin(m_numRibsVerts->getValue(timeMs), 2, m_numRibbonPoints);
    const unsigned half = static_cast<unsigned>(static_cast<double>(timeMs) / 2.0);
    const unsigned twice = static_cast<unsigned>(static_cast<double>(timeMs) * 2.0);
    // One track read at three times gives each axis its own motion: at 3000 ms, x takes the value
    // at 3000, y at 1500 and z at 6000.
    const Vector3f offset(m_ribbonsNoiseOffset->getValue(timeMs), m_ribbonsNoiseOffset->getValue(half),
                          m_ribbonsNoiseOffset->getValue(twice));

    m_ribbonVertices.clear();
    for (int i = 0; i < n; ++i) {
        m_ribbons[i]->recompute(offset);
        const Vector3f* p = m_ribbons[i]->getPoints();
        float y = 0.0f;
        // Everything is scaled by the height, so each ribbon starts at the origin and widens.
        for (int j = 0; j < m - 2; ++j) {
            const float y1 = y + kRibbonStep;
            m_ribbonVertices.push_back(Vector3f((p[j].x - w) * y, y, p[j].z * y));
            m_ribbonVertices.push_back(Vector3f((p[j].x + w) * y, y, p[j].z * y));
            m_ribbonVertices.push_back(Vector3f((p[j + 1].x + w) * y1, y1, p[j + 1].z * y1));
            m_ribbonVertices.push_back(Vector3f((p[j + 1].x - w) * y1, y1, p[j + 1].z * y1));
            y = y1;
            w += kRibbonWidening;
        }
        // The ribbon ends in a point.
        const int k = m - 2;
        const float y1 = y + kRibbonStep;
        m_ribbonVertices.push_back(Vector3f((p[k].x - w) * y, y, p[k].z * y));
        m_ribbonVertices.push_back(Vector3f((p[k].x + w) * y, y, p[k].z * y));
        m_ribbonVertices.push_back(Vector3f(p[k + 1].x * y1, y1, p[k + 1].z * y1));
        // GL_QUADS takes vertices in fours, so the tip is given twice; with one vertex fewer, all
        // later quads would be put together from the wrong corners.
        m_ribbonVertices.push_back(Vector3f(p[k + 1].x * y1, y1, p[k + 1].z * y1));
    }

    glBegin(GL_QUADS);
    for (const Vector3f& v : m_ribbonVertices) {
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
    glEnable(GL_CULL_FACE);
}

void UnderwaterEffect::drawFloor()
{
    float projection[16], modelview[16], clip[16];
    // Reads the matrices as they stand, so the camera and the floor's translation must already be
    // applied.
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += projection[4 * k + row] * modelview[4 * column + k];
            // OpenGL stores matrices by column, so row and column sit at 4 * column + row. The
            // product, projection times model-view, takes mesh coordinates straight to clip space.
            clip[4 * column + row] = sum;
        }
    const int faces = m_gridSize * m_gridSize;
    for (const std::pair<int, int>& run : m_floorCulling->visibleRuns(clip)) {
        // A run excludes its end: 16 to 48 means the 32 faces 16 to 47.
        int first = run.first;
        int count = run.second - run.first;
        // drawElements reads first == count as "the whole mesh": one face more keeps the range.
        if (first == count) {
            // A run of 16 to 32 has 16 for both, so it is drawn as 17 faces from 16. The run of
            // 32768 to 65536 already ends at the last face, so it starts one earlier instead:
            // 32769 faces from 32767.
            if (first + count < faces)
                ++count;
            else
                --first, ++count;
        }
        m_floorVBO->drawElements(GL_QUADS, first, count);
    }
}

void UnderwaterEffect::draw(unsigned timeMs, unsigned deltaMs, FBO* target)
{
    // The scene.
    FBO::bind(m_offscreen0);
    FBO::setDirty(m_offscreen0);

    // Given before the camera transform: the lamp travels with the viewer.
    glLightfv(GL_LIGHT0, GL_AMBIENT, m_lightAmbient.getArray());
    glLightfv(GL_LIGHT0, GL_DIFFUSE, m_lightDiffuse.getArray());
    glLightfv(GL_LIGHT0, GL_SPECULAR, m_lightSpecular.getArray());
    glLightfv(GL_LIGHT0, GL_POSITION, m_lightPosition.getArray());
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.0f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.5f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_materialAmbient.getArray());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_materialDiffuse.getArray());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_materialSpecular.getArray());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, m_shininess);

    glEnable(GL_DEPTH_TEST);
    if (VLMZazever::tracks->isEffectActive("camera")) {
        VLMZazever::camera.apply();
    }

    // The translations add up: the floor is drawn at -1.5, the surface at -1.5 + 5.5 = 4, and the
    // ribbons at 4 - 7 = -3. Changing one moves everything drawn after it.
    glTranslatef(0.0f, -1.5f, 0.0f);
    m_pointLightShader->bind();
    m_pointLightShader->setUniform1f("wave_time", m_waveTime->getValue(timeMs));
    drawFloor();
    m_pointLightShader->unbind();

    glTranslatef(0.0f, 5.5f, 0.0f);
    m_wavesShader->bind();
    m_wavesShader->setTexture(0, "tex0", m_waveNormals0);
    m_wavesShader->setTexture(1, "tex1", m_waveNormals1);
    m_wavesShader->setTexture(2, "tex2", m_waveNormals2);
    m_wavesShader->setTexture(3, "tex3", m_oceanSurface);
    m_wavesShader->setUniform1f("scroll0", m_scroll0);
    m_wavesShader->setUniform1f("scroll1", m_scroll1);
    m_wavesShader->setUniform1f("scroll2", m_scroll2);
    // Zero for both arguments makes them equal, which draws the whole mesh.
    m_surfaceVBO->drawElements(GL_QUADS, 0, 0);
    m_wavesShader->unbind();

    // Advanced after the surface is drawn, so the new values show in the next frame. The rates
    // come to 0.02, -0.1 and 0.04 per second.
    const float delta = static_cast<float>(deltaMs);
    m_scroll0 += delta * 0.00002f;
    m_scroll1 -= delta * 0.0001f;
    m_scroll2 += delta * 0.00004f;

    glTranslatef(0.0f, -7.0f, 0.0f);
    drawRibbons(timeMs);
    glDisable(GL_DEPTH_TEST);

    // Edges.
    FBO::bind(m_offscreen1);
    FBO::setDirty(m_offscreen1);
    {
        // The taps lie whole texels apart only where the step of 1/1024 is a whole texel.
        const bool wholeTexels = m_offscreen0->getWidth() % 1024 == 0 && m_offscreen0->getHeight() % 1024 == 0;
        // On a buffer 2048 wide the step is two whole texels, but on one 1280 wide it is 1.25,
        // which needs interpolation. The guard has to live until the draw is done; the end of the
        // block then puts the texture back to linear.
        NearestSampling nearest(m_offscreen0->getTexture(0), wholeTexels && texelForTexel(m_offscreen0, m_offscreen1));
        m_laplaceShader->bind();
        m_laplaceShader->setTexture0("Texture", m_offscreen0->getTexture(0));
        m_laplaceShader->setUniform1f("viewportStep", kViewportStep);
        m_laplaceShader->setUniform1f("contrast", 2.0f);
        m_laplaceShader->setUniform3f("color", 1.0f, 1.0f, 1.0f);
        FBO::draw(m_offscreen0);
        m_laplaceShader->unbind();
    }

    // The result.
    FBO::bind(target);
    // target must not be m_offscreen1, which is sampled here while target is being drawn to.
    FBO::setDirty(target);
    m_dilateShader->bind();
    m_dilateShader->setTexture0("Texture", m_offscreen1->getTexture(0));
    m_dilateShader->setUniform1f("viewportStep", kViewportStep);
    FBO::draw(m_offscreen1);
    m_dilateShader->unbind();

    // Debris over it, with the scene's transform.
    m_debris->setPointSize(m_debSize->getValue(timeMs), FBO::getWidth(target));
    m_debris->drawWithTime(m_spriteShader, m_puffParticle, -1.0f);
}
