// The underwater scene rendered for real through the show's point_light, Waves, Laplacian,
// Dilate and particlesprite shaders. The floor alone is 262144 vertices, so the program builds
// one effect for all its tests; each test keys the tracks it needs afresh.
#include "production/effects/UnderwaterEffect.h"

#include "tests/support/ColourFBO.h"
#include "tests/support/EffectTrackKeys.h"
#include "tests/support/GLMatrix.h"
#include "tests/support/GLTest.h"
#include "tests/support/PaintFBO.h"
#include "tests/support/ParticleReadback.h"
#include "tests/support/ShowShader.h"
#include "tests/support/UniformReadback.h"
#include "zazever/gl/FBO.h"
#include "production/effects/PerlinPath.h"
#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/gl/ParticleSystem.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Texture.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/gl/VLMMesh.h"
#include "zazever/base/VLMZazever.h"
#include "zazever/gl/Camera.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using zztest::RGBA;
using zztest::kBlack;

// The float just below 0.1f, and the height between neighbouring ribbon points. One test compares
// a vertex height with it exactly, so writing 0.1f here would fail.
const float kStep = 0.099999994f;

using zztest::colourFBO;

// With four equal texels, a lookup gives the same colour wherever it lands, so scrolling or
// stretched texture coordinates cannot change the colours that the tests read back.
std::unique_ptr<Texture> solid(RGBA colour)
{
    const std::vector<RGBA> texels(4, colour);
    return std::unique_ptr<Texture>(new Texture(2, 2, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, texels.data()));
}

// Makes these members public through using declarations and adds no state or behaviour, so the
// tests exercise UnderwaterEffect itself.
class Probe : public UnderwaterEffect {
public:
    using UnderwaterEffect::drawRibbons;
    using UnderwaterEffect::m_debris;
    using UnderwaterEffect::m_floorMesh;
    using UnderwaterEffect::m_gridSize;
    using UnderwaterEffect::m_ribbons;
    using UnderwaterEffect::m_ribbonVertices;
    using UnderwaterEffect::m_scroll0;
    using UnderwaterEffect::m_scroll1;
    using UnderwaterEffect::m_scroll2;
    using UnderwaterEffect::m_surfaceMesh;
};

// An instance that does nothing, standing in for the show's "camera" on a timeline.
class Idle : public Effect {
public:
    void draw(unsigned, unsigned, FBO*) override {}
};

// Everything the effect draws with, made once for the program.
struct World {
    ScreenSettings settings;
    TrackManager manager;
    std::unique_ptr<Shader> pointLight, laplace, dilate, waves, sprite;
    std::unique_ptr<FBO> offscreen0 = colourFBO(64, true);
    std::unique_ptr<FBO> offscreen1 = colourFBO(64);
    std::unique_ptr<FBO> target = colourFBO(64);
    std::unique_ptr<Texture> normals = solid(RGBA{128, 128, 255, 255});  // flat
    std::unique_ptr<Texture> surface = solid(RGBA{255, 0, 0, 255});
    std::unique_ptr<Texture> puff = solid(RGBA{255, 255, 255, 255});
    // Declared last so that it is destroyed first, while the shaders, buffers and textures it
    // points to still exist.
    Probe effect;
};

// The effect is shared by the whole suite, so its scroll offsets, ribbon vertices and track keys
// carry over from test to test. SetUp() resets the track values, the matrices and the buffers but
// not the scroll, which is why the scroll test measures differences.
class Underwater : public zztest::GLTest {
protected:
    static void SetUpTestSuite()
    {
        // The member initialisers create textures and framebuffers, so a GL context has to be
        // current by now.
        world = new World;
        world->settings.setSize(zztest::kWindowWidth, zztest::kWindowHeight);
        world->settings.computeViewport();
        // Both globals point into world, so they are valid only until TearDownTestSuite() deletes
        // it. They are set before the effect creates its tracks and initialises.
        VLMZazever::screenSettings = &world->settings;
        VLMZazever::tracks = &world->manager;
        world->pointLight = zztest::showShader("point_light");
        world->laplace = zztest::showShader("Laplacian");
        world->dilate = zztest::showShader("Dilate");
        world->waves = zztest::showShader("Waves");
        world->sprite = zztest::showShader("particlesprite");
        Probe& e = world->effect;
        e.m_pointLightShader = world->pointLight.get();
        e.m_laplaceShader = world->laplace.get();
        e.m_dilateShader = world->dilate.get();
        e.m_wavesShader = world->waves.get();
        e.m_spriteShader = world->sprite.get();
        e.m_offscreen0 = world->offscreen0.get();
        e.m_offscreen1 = world->offscreen1.get();
        e.m_oceanSurface = world->surface.get();
        e.m_waveNormals0 = e.m_waveNormals1 = e.m_waveNormals2 = world->normals.get();
        e.m_particle = e.m_puffParticle = world->puff.get();
        // Declares the tracks once for the suite. SetUp() and the tests then key them by name, so
        // this has to come before the first keyTrack call.
        e.createTracks();
        e.init();
    }
    static void TearDownTestSuite()
    {
        delete world;
        // Clears the pointers that would otherwise still refer to the deleted world.
        world = nullptr;
        VLMZazever::tracks = nullptr;
        VLMZazever::screenSettings = nullptr;
    }
    void SetUp() override
    {
        GLTest::SetUp();
        // Checked here because a fatal failure in SetUp() keeps the test body from running, so a
        // shader that did not load is reported in place of a crash or a misleading result.
        ASSERT_TRUE(world->pointLight && world->laplace && world->dilate && world->waves && world->sprite);
        // The camera test points this global at a timeline on its own stack. If a failed ASSERT
        // ends that test early, its last line never puts the pointer back, so it is set again
        // before each test.
        VLMZazever::tracks = &world->manager;
        // Zero is the neutral start: no ribbons and debris of size 0. A test that forgets to key a
        // track then does not inherit the previous test's value.
        for (const char* name : {"wave_time", "ribbons_noise_offset", "num_ribs", "num_ribs_verts", "deb_size"})
            zztest::keyTrack(effect(), name, 0.0f);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The aspect ratio of 1 matches the 64 x 64 target. The meshes reach about 100 units along
        // x and z, so a corner is some 141 units from the centre, well inside the far plane at
        // 300.
        gluPerspective(60.0, 1.0, 0.5, 300.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        zztest::paintFBO(world->offscreen0.get(), kBlack);
        zztest::paintFBO(world->offscreen1.get(), kBlack);
        zztest::paintFBO(world->target.get(), kBlack);
        // Comes after the painting so that offscreen0 is the bound buffer when the test body
        // starts. A test that draws elsewhere has to bind its own.
        FBO::bindAndClear(world->offscreen0.get());
    }
    void TearDown() override
    {
        FBO::bind(nullptr);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        GLTest::TearDown();
    }

    static Probe& effect() { return world->effect; }
    static FBO* target() { return world->target.get(); }

    static World* world;
};

World* Underwater::world = nullptr;

TEST_F(Underwater, DeclaresItsFiveTracksInOrder)
{
    EXPECT_EQ(zztest::trackNames(effect()), (std::vector<std::string>{"wave_time", "ribbons_noise_offset", "num_ribs",
                                                                      "num_ribs_verts", "deb_size"}));
    std::unique_ptr<Effect> made(effect().create());  // a prototype: never initialised
    EXPECT_NE(dynamic_cast<UnderwaterEffect*>(made.get()), nullptr);
    // create() alone declares no tracks; they appear when createTracks() is called on the new
    // instance.
    EXPECT_EQ(made->getNumTracks(), 0);
}

TEST_F(Underwater, TheSurfaceIsAGridFacingDownAtHeightZero)
{
    VLMMesh& mesh = *effect().m_surfaceMesh;
    ASSERT_EQ(mesh.getNumVertices(), 64 * 64);
    // A grid of 64 by 64 vertices has 63 by 63 quads between them, with vertices shared by
    // neighbouring quads, unlike the floor.
    ASSERT_EQ(mesh.getNumFaces(), 63 * 63);
    EXPECT_EQ(mesh.getVerticesPerFace(), 4);
    const Vector3f* v = mesh.getVertices();
    const Vector2f* uv = mesh.getTexCoords();
    EXPECT_EQ(v[0].x, -100.0f);
    EXPECT_EQ(v[0].z, 100.0f);
    // The spacing is 200 / 64 = 3.125, so the last vertex is at -100 + 63 * 3.125 = 96.875. The
    // grid stops one cell short of 100, and the texture coordinates likewise end at 63/64 and not
    // at 1.
    EXPECT_EQ(v[64 * 64 - 1].x, 96.875f);
    EXPECT_EQ(v[64 * 64 - 1].z, -96.875f);
    EXPECT_FLOAT_EQ(uv[64 * 64 - 1].u, 63.0f / 64.0f);
    EXPECT_FLOAT_EQ(uv[64 * 64 - 1].v, 63.0f / 64.0f);
    for (int i = 0; i < mesh.getNumVertices(); ++i)
        ASSERT_EQ(v[i].y, 0.0f) << i;
    const Vector3f* n = mesh.getFaceNormals();
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        ASSERT_NEAR(n[f].x, 0.0f, 1e-6f) << f;
        ASSERT_NEAR(n[f].y, -1.0f, 1e-6f) << f;
        ASSERT_NEAR(n[f].z, 0.0f, 1e-6f) << f;
    }
}

// The 256 x 256 cells own four vertices apiece, 65536 * 4 = 262144, so neighbours share no vertex.
// Equal heights at coinciding corners are what keeps cracks from opening between cells.
TEST_F(Underwater, TheFloorHasFourCornersPerCellSharingHeightsAndFacesUp)
{
    EXPECT_EQ(effect().m_gridSize, 256);
    VLMMesh& mesh = *effect().m_floorMesh;
    ASSERT_EQ(mesh.getNumVertices(), 262144);
    ASSERT_EQ(mesh.getNumFaces(), 65536);
    const Vector3f* v = mesh.getVertices();
    const int* indices = mesh.getIndices();
    // The cell size, 200 / 256. Cell k = 257 is row 1, column 1, so its corner 1 lies at x =
    // -99.21875, z = 99.21875.
    const float s = 0.78125f;
    float lowest = 1e9f, highest = -1e9f;
    for (int k = 0; k < 65536; ++k) {
        const int r = k / 256, c = k % 256;
        // Corner 1 is the cell's base point. Corner 0 lies one cell further along negative z,
        // corner 2 one cell along positive x, and corner 3 is diagonally opposite corner 1. This
        // winding makes the face normals point up.
        const Vector3f* cell = v + 4 * k;
        ASSERT_EQ(indices[4 * k + 3], 4 * k + 3);
        ASSERT_FLOAT_EQ(cell[1].x, -100.0f + c * s) << k;
        ASSERT_FLOAT_EQ(cell[1].z, 100.0f - r * s) << k;
        ASSERT_FLOAT_EQ(cell[3].x, cell[1].x + s) << k;
        ASSERT_FLOAT_EQ(cell[3].z, cell[1].z - s) << k;
        // At column 255 the next cell in memory begins the following row on the far left, so it is
        // not a neighbour.
        if (c < 255) {  // the right neighbour's left corners
            ASSERT_EQ(cell[2].y, cell[4 + 1].y) << k;
            ASSERT_EQ(cell[3].y, cell[4 + 0].y) << k;
        }
        // The last row has no row after it, and k + 256 would run past the end of the vertex
        // array.
        if (r < 255) {  // the next row's near corner
            ASSERT_EQ(cell[0].y, v[4 * (k + 256) + 1].y) << k;
        }
        lowest = std::min(lowest, cell[1].y);
        highest = std::max(highest, cell[1].y);
    }
    EXPECT_GT(highest - lowest, 1.0f) << "the noise shapes the floor";
    const Vector3f* n = mesh.getFaceNormals();
    // Only the sign is checked, since the noise tilts the faces by differing amounts.
    for (int f = 0; f < 65536; ++f)
        ASSERT_GT(n[f].y, 0.0f) << f;
}

TEST_F(Underwater, DebrisFillsASquareAtHeightsTwoToTwelveInGrey)
{
    ParticleSystem& debris = *effect().m_debris;
    EXPECT_EQ(debris.getWidth(), 16);
    EXPECT_EQ(debris.getHeight(), 128);
    const std::vector<Vector3f> positions = zztest::particlePositions(debris);
    const std::vector<Vector3f> colours = zztest::particleColours(debris);
    // 16 * 128 particles. These sizes are asserted first because the loop indexes both vectors
    // together.
    ASSERT_EQ(positions.size(), 2048u);
    ASSERT_EQ(colours.size(), 2048u);
    float minY = 1e9f, maxY = -1e9f;
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vector3f& p = positions[i];
        ASSERT_TRUE(p.x >= -100.0f && p.x < 100.0f && p.z >= -100.0f && p.z < 100.0f) << i;
        ASSERT_TRUE(p.y >= 2.0f && p.y < 12.0f) << i;
        const Vector3f& c = colours[i];
        ASSERT_TRUE(c.x == c.y && c.y == c.z && c.x >= 0.0f && c.x < 1.0f) << i;
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The bounds in the loop would also accept particles bunched at one height, so these two
    // checks require the heights to reach near both ends of the range.
    EXPECT_LT(minY, 3.0f);
    EXPECT_GT(maxY, 11.0f);
}

TEST_F(Underwater, RibbonCountAndLengthFollowTheirTracksWithinLimits)
{
    struct Case {
        float numRibs, numVerts;
        int ribbons, points;
    };
    // Fractions are cut off, so 0.9 gives no ribbon and 50.9 gives 50 points. Ribbons are held to
    // 0 to 20 and points to 2 to 100. The last row lies outside the range of int, where a direct
    // conversion from float would be undefined.
    const Case cases[] = {
        {0.0f, 100.0f, 0, 100}, {0.9f, 100.0f, 0, 100},  {-3.0f, 100.0f, 0, 100}, {1.0f, 100.0f, 1, 100},
        {25.7f, 100.0f, 20, 100}, {20.0f, 150.0f, 20, 100}, {3.0f, 50.9f, 3, 50},    {3.0f, 0.0f, 3, 2},
        {3.0f, 1.0f, 3, 2},       {3.0f, 2.0f, 3, 2},       {2.0f, 3.0f, 2, 3},      {1e30f, -1e30f, 20, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("num_ribs " + std::to_string(c.numRibs) + ", num_ribs_verts " + std::to_string(c.numVerts));
        zztest::keyTrack(effect(), "num_ribs", c.numRibs);
        zztest::keyTrack(effect(), "num_ribs_verts", c.numVerts);
        effect().drawRibbons(1000);
        const std::vector<Vector3f>& v = effect().m_ribbonVertices;
        // Each pair of neighbouring points is joined by one quad of four vertices. Three ribbons
        // of 50 points give 3 * 4 * 49 = 588, and no ribbons give an empty vector, for which the
        // loop below does not run.
        ASSERT_EQ(v.size(), static_cast<size_t>(c.ribbons * 4 * (c.points - 1)));
        const size_t perRibbon = 4 * (c.points - 1);
        for (int i = 0; i < c.ribbons; ++i) {
            const Vector3f* r = &v[i * perRibbon];
            // From the origin up to (points - 1) steps, ending in a point.
            EXPECT_EQ(r[0].length(), 0.0f);
            EXPECT_EQ(r[1].length(), 0.0f);
            // The last two vertices coincide and form the tip. With 100 points it stands at 99
            // steps, about 9.9 units up.
            const Vector3f& apex = r[perRibbon - 1];
            EXPECT_NEAR(apex.y, (c.points - 1) * kStep, 1e-4f);
            EXPECT_EQ(apex.x, r[perRibbon - 2].x);
            EXPECT_EQ(apex.z, r[perRibbon - 2].z);
        }
    }
    // SetUp() turned culling off, so it was drawRibbons() that switched it on.
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(Underwater, LaterRibbonsStartWiderAsTheHalfWidthKeepsGrowing)
{
    zztest::keyTrack(effect(), "num_ribs", 20.0f);
    zztest::keyTrack(effect(), "num_ribs_verts", 100.0f);
    effect().drawRibbons(1000);
    const std::vector<Vector3f>& v = effect().m_ribbonVertices;
    ASSERT_EQ(v.size(), 20u * 4 * 99);
    // The second pair of a ribbon lies one step up, 2 w y apart.
    auto startHalfWidth = [&](int ribbon) {
        // A ribbon of 100 points takes 4 * 99 vertices. The pair is separated by 2 * w * y, so
        // dividing by 2 * y recovers the half width w.
        const Vector3f* r = &v[ribbon * 4 * 99];
        return (r[2].x - r[3].x) / (2.0f * r[2].y);
    };
    EXPECT_NEAR(startHalfWidth(0), 0.01f, 1e-6f);
    EXPECT_NEAR(startHalfWidth(1), 0.01f + 98 * 0.000025f, 1e-6f);
    // The half width grows by 0.000025 for 98 points of each ribbon and is not reset between
    // ribbons: 0.01 + 19 * 98 * 0.000025 = 0.05655.
    EXPECT_NEAR(startHalfWidth(19), 0.05655f, 1e-5f);
}

TEST_F(Underwater, TwoPointRibbonsAreOnlyTheirZeroAreaTip)
{
    zztest::keyTrack(effect(), "num_ribs", 1.0f);
    zztest::keyTrack(effect(), "num_ribs_verts", 1.0f);
    effect().drawRibbons(1000);
    const std::vector<Vector3f>& v = effect().m_ribbonVertices;
    // One point is raised to the minimum of two, which leaves a single quad. Its first pair sits
    // at the origin and its second pair is the tip, so it covers no area.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].length(), 0.0f);
    EXPECT_EQ(v[1].length(), 0.0f);
    EXPECT_EQ(v[2].x, v[3].x);
    EXPECT_EQ(v[2].y, kStep);
    EXPECT_EQ(v[2].z, v[3].z);
}

TEST_F(Underwater, RibbonsTakeTheirNoiseOffsetAtTheFrameTimeAndTwiceIt)
{
    // The offset at half the time moves only the points' y, which the ribbons do not use.
    // The offset track equals the time in seconds, up to 10 s; zero again at the end.
    TrackInterpolate* offsetTrack = effect().getTrack(1);
    offsetTrack->addKeyframe(new KeyframeInterpolate(0, INTERPOLATION_LINEAR, 0.0f));
    offsetTrack->addKeyframe(new KeyframeInterpolate(200, INTERPOLATION_LINEAR, 10.0f));
    zztest::keyTrack(effect(), "num_ribs", 20.0f);
    zztest::keyTrack(effect(), "num_ribs_verts", 10.0f);
    effect().drawRibbons(3000);
    const std::vector<Vector3f> drawn = effect().m_ribbonVertices;
    // The track outlives this test, so the value 10 could otherwise reach later tests.
    offsetTrack->addKeyframe(new KeyframeInterpolate(200, INTERPOLATION_LINEAR, 0.0f));

    for (int i : {0, 7, 19}) {
        SCOPED_TRACE("ribbon " + std::to_string(i));
        PerlinPath& path = *effect().m_ribbons[i];
        // At 3000 ms the track reads 3 at the frame time, 1.5 at half of it and 6 at twice it.
        // Recomputing with these offsets yields the points the drawn quads should have been built
        // from.
        path.recompute(Vector3f(3.0f, 1.5f, 6.0f));
        const Vector3f* p = path.getPoints();
        // With 10 points the half width grows 8 times per ribbon, so ribbon 7 starts at 0.01 + 56
        // * 0.000025 = 0.0114.
        const float w = 0.01f + i * 8 * 0.000025f;
        const Vector3f* quad = &drawn[i * 4 * 9];
        // Sideways positions are scaled by the height, so a ribbon starts at the origin and sways
        // further the higher it gets. Point 1 is one step up, hence the single factor of kStep.
        EXPECT_NEAR(quad[2].x, (p[1].x + w) * kStep, 1e-5f);
        EXPECT_NEAR(quad[3].x, (p[1].x - w) * kStep, 1e-5f);
        EXPECT_NEAR(quad[2].z, p[1].z * kStep, 1e-5f);
        // The last vertex of the ninth quad is the tip at point 9, nine steps up, where the half
        // width no longer appears.
        EXPECT_NEAR(quad[4 * 8 + 3].x, p[9].x * 9 * kStep, 1e-4f);
        EXPECT_NEAR(quad[4 * 8 + 3].z, p[9].z * 9 * kStep, 1e-4f);
    }
}

TEST_F(Underwater, RibbonsAreWhiteAndRiseFromTheirStart)
{
    // SetUp() leaves offscreen0 bound, while the pixels are read from the target.
    FBO::bind(target());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Forty units across 64 pixels is 1.6 pixels per unit, so height 0 falls at row 32 and ribbons
    // about 9.9 units tall rise roughly 16 rows above it.
    glOrtho(-20.0, 20.0, -20.0, 20.0, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    zztest::keyTrack(effect(), "num_ribs", 20.0f);
    zztest::keyTrack(effect(), "num_ribs_verts", 100.0f);
    effect().drawRibbons(1000);
    int above = 0, below = 0;
    bool white = true;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const RGBA c = zztest::fboPixel(target(), x, y);
            if (c.r == 0)
                continue;
            (y >= 32 ? above : below) += 1;
            white = white && c == RGBA{255, 255, 255, 255};
        }
    EXPECT_GT(above, 20);
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(white);
}

TEST_F(Underwater, SurfaceScrollAdvancesWithTheDeltaOnly)
{
    struct Case {
        unsigned delta;
        float d0, d1, d2;
    };
    // For 40 ms the rates are 0.00002, -0.0001 and 0.00004 per millisecond. The second case keeps
    // the frame time but has no delta, which shows that the time itself does not move the scroll.
    for (const Case& c : {Case{40, 0.0008f, -0.004f, 0.0016f}, Case{0, 0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE("delta " + std::to_string(c.delta));
        const float s0 = effect().m_scroll0, s1 = effect().m_scroll1, s2 = effect().m_scroll2;
        effect().draw(1000, c.delta, target());
        EXPECT_NEAR(effect().m_scroll0 - s0, c.d0, 1e-7f);
        EXPECT_NEAR(effect().m_scroll1 - s1, c.d1, 1e-7f);
        EXPECT_NEAR(effect().m_scroll2 - s2, c.d2, 1e-7f);
        // The shader got the offsets from before the advance.
        EXPECT_EQ(zztest::uniformValue(*world->waves, "scroll0"), s0);
        EXPECT_EQ(zztest::uniformValue(*world->waves, "scroll1"), s1);
        EXPECT_EQ(zztest::uniformValue(*world->waves, "scroll2"), s2);
    }
}

TEST_F(Underwater, EveryPassGetsItsInputsAndLeavesTheStateDescribed)
{
    // A non-zero value, so a uniform left at its default of 0 cannot pass the check below.
    zztest::keyTrack(effect(), "wave_time", 2.5f);
    // Cleared so that an error raised by an earlier test is not blamed on this draw.
    VLMZazever::glError = false;
    glEnable(GL_CULL_FACE);
    effect().draw(1000, 16, target());

    EXPECT_FALSE(VLMZazever::glError) << "a uniform the effect sets is missing from a shader";
    EXPECT_EQ(zztest::uniformValue(*world->pointLight, "wave_time"), 2.5f);
    for (const char* sampler : {"tex0", "tex1", "tex2", "tex3"})
        EXPECT_EQ(zztest::samplerUnit(*world->waves, sampler), sampler[3] - '0') << sampler;
    for (Shader* pass : {world->laplace.get(), world->dilate.get()}) {
        // The step is 1/1024 in both passes although the buffers here are 64 pixels wide, so it
        // does not follow the buffer size.
        EXPECT_EQ(zztest::uniformValue(*pass, "viewportStep"), 1.0f / 1024.0f);
        EXPECT_EQ(zztest::samplerUnit(*pass, "Texture"), 0);
    }
    EXPECT_EQ(zztest::uniformValue(*world->laplace, "contrast"), 2.0f);
    EXPECT_EQ(zztest::uniformValues(*world->laplace, "color", 3), (std::vector<float>{1.0f, 1.0f, 1.0f}));

    // Four floats, because the colour queries write four values while attenuation and shininess
    // write one.
    float value[4] = {};
    glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, value);
    EXPECT_EQ(value[0], 0.5f);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, value);
    EXPECT_EQ(value[1], 1.0f);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, value);
    EXPECT_EQ(value[0], 127.0f);
    glGetMaterialfv(GL_BACK, GL_AMBIENT, value);
    EXPECT_EQ(value[3], 1.0f);

    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(world->offscreen0->isDirty());
    EXPECT_TRUE(world->offscreen1->isDirty());
    EXPECT_TRUE(target()->isDirty());
}

TEST_F(Underwater, TheSurfaceLiesAboveTheFloorBelowInTheTarget)
{
    effect().draw(1000, 16, target());
    // The red surface texture above the horizon; the sand below it, lit grey-green, dark far from
    // the lamp but never the black of the cleared target.
    for (int x = 4; x < 64; x += 8) {
        // Row 60 is near the top of the 64-row target and row 3 near the bottom, since GL counts
        // rows upwards. Eight columns are sampled, from 4 to 60.
        SCOPED_TRACE(x);
        const RGBA up = zztest::fboPixel(target(), x, 60);
        const RGBA down = zztest::fboPixel(target(), x, 3);
        EXPECT_GT(up.r, up.g + 50) << up;
        EXPECT_GE(down.g, down.r) << down;
        EXPECT_GT(down.g, 8) << down;
    }
}

TEST_F(Underwater, DebrisPointsAreThatShareOfTheTargetWidthAndNothingOnTheScreen)
{
    zztest::keyTrack(effect(), "deb_size", 50.0f);
    struct Case {
        FBO* target;
        float size;
    };
    // The track is a percentage of the target's width: 50 percent of 64 pixels is 32. A null
    // target, meaning the screen, gives size 0.
    for (const Case& c : {Case{target(), 32.0f}, Case{nullptr, 0.0f}}) {
        SCOPED_TRACE(c.target ? "fbo" : "screen");
        effect().draw(1000, 16, c.target);
        EXPECT_EQ(zztest::uniformValue(*world->sprite, "PointSize"), c.size);
    }
}

TEST_F(Underwater, FollowsTheCameraOnlyWhileTheCameraInstanceIsActive)
{
    // A timeline on which "camera" runs from row 0 to row 100 (5 s).
    TrackManager timeline;
    Idle camera;
    TrackGroup* group = new TrackGroup("camera");
    TrackStartStop* interval = new TrackStartStop(0);
    interval->addKeyframe(new KeyframeStartStop(0, KEYFRAME_START));
    interval->addKeyframe(new KeyframeStartStop(100, KEYFRAME_STOP));
    group->setTrack(interval);
    group->m_effect = &camera;
    timeline.addGroup(group);
    timeline.buildOrder();
    // The timeline is a local object, so the global has to be put back before this test returns.
    VLMZazever::tracks = &timeline;
    VLMZazever::camera.reset();
    // A pose with rotation and translation makes the followed matrix clearly different from the
    // one without a camera.
    VLMZazever::camera.setPitch(20.0f);
    VLMZazever::camera.setHeading(-35.0f);
    VLMZazever::camera.setPosition(4.0f, 1.0f, -6.0f);

    struct Case {
        unsigned time;
        bool followed;
    };
    for (const Case& c : {Case{1000, true}, Case{6000, false}}) {
        SCOPED_TRACE(c.time);
        // A row lasts 50 ms, so the two times are row 20, inside the camera's interval, and row
        // 120, past its stop at row 100.
        timeline.update(c.time, c.time / 50, 16);
        ASSERT_EQ(timeline.isEffectActive("camera"), c.followed);
        // Builds the expected matrix by hand: the camera first, if it is active, then a shift of 3
        // units down.
        glLoadIdentity();
        if (c.followed)
            VLMZazever::camera.apply();
        glTranslatef(0.0f, -3.0f, 0.0f);
        const std::array<float, 16> want = zztest::glMatrix(GL_MODELVIEW_MATRIX);

        // Starts from identity again so that the expected matrix just built does not carry over
        // into the one draw() leaves behind.
        glLoadIdentity();
        effect().draw(c.time, 16, target());
        const std::array<float, 16> got = zztest::glMatrix(GL_MODELVIEW_MATRIX);
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(got[k], want[k], 1e-5f) << k;
    }
    // The camera is global, so its pose would otherwise carry over into later tests.
    VLMZazever::camera.reset();
    VLMZazever::tracks = &world->manager;
}

}  // namespace
