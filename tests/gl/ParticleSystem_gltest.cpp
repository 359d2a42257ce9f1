// ParticleSystem: buffer sizes, which arrays take part in drawing, the sprite drawn, the point
// size, the state the draws leave behind, and the random fill.
#include "zazever/gl/ParticleSystem.h"

#include "zazever/gl/Shader.h"
#include "zazever/gl/Texture.h"
#include "zazever/base/VLMZazever.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/GLTest.h"
#include "tests/support/ShaderFromSource.h"

#include <cstdlib>
#include <memory>

using zztest::readPixel;
using zztest::RGBA;

namespace {

// Sized by "PointSize", shifted by "Time" (0 in the tests) so that neither uniform is dropped.
const char* const kSpriteVertex =
    "#version 120\n"
    "uniform float PointSize;\n"
    "uniform float Time;\n"
    "void main() {\n"
    "    gl_FrontColor = gl_Color;\n"
    "    gl_PointSize = PointSize;\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * (gl_Vertex + vec4(Time, 0.0, 0.0, 0.0));\n"
    "}\n";
const char* const kSpriteFragment =
    "#version 120\n"
    "uniform sampler2D particle;\n"
    "void main() { gl_FragColor = gl_Color * texture2D(particle, gl_PointCoord); }\n";

// Asks for the size of the buffer now bound to target. Binding and target must name the same
// binding point, such as GL_ARRAY_BUFFER_BINDING with GL_ARRAY_BUFFER. With no buffer bound the
// size query is a GL error and writes nothing, so the result is -1, which no expected size can
// match.
GLint bufferSizeBoundTo(GLenum binding, GLenum target)
{
    GLint size = -1;
    GLint name = 0;
    glGetIntegerv(binding, &name);
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    return name != 0 ? size : -1;
}

// Names the buffer that a map call has just bound; 0 means that none is bound.
GLint boundArrayBuffer()
{
    GLint name = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &name);
    return name;
}

// Gives each test a sprite shader and a two-texel texture, with the window cleared to black. Tests
// fill the buffers through map and unmap, draw, and then read single pixels back.
class ParticleSystemTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
        // The tests read pixels without swapping, so they must read from the buffer that is drawn
        // to.
        glReadBuffer(GL_BACK);
        clear();
        m_shader = zztest::shaderFromSource(kSpriteVertex, kSpriteFragment);
        // A fatal failure here makes the test framework skip the test body, so no test draws with
        // a null shader. TearDown still runs.
        ASSERT_TRUE(m_shader);
        // White left column, green right column: shows how the sprite's texture lies.
        const unsigned char pixels[] = {255, 255, 255, 255, 0, 255, 0, 255};
        m_texture.reset(new Texture(2, 1, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, pixels));
        // Nearest filtering keeps the two colours unmixed up to the middle of the sprite, so
        // pixels can be compared exactly.
        m_texture->setFilter(GL_NEAREST);
    }

    void TearDown() override
    {
        // The current colour and the array buffer binding belong to the context, not to the
        // fixture, so a test that changes them would otherwise affect the next one.
        glColor4f(1, 1, 1, 1);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        GLTest::TearDown();
    }

    static void clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Every particle at the centre of the window.
    static void centre(ParticleSystem& particles)
    {
        // The pointer from getVertices may be used only between map and unmap. The data must be
        // unmapped again before OpenGL may draw from the buffer.
        particles.mapVertices(GL_WRITE_ONLY);
        float* p = particles.getVertices();
        // A fatal assertion leaves this helper only. The calling test carries on, with the failure
        // recorded.
        ASSERT_NE(p, nullptr);
        // Three floats per particle. With zeros and identity matrices each point lands in the
        // middle of the viewport.
        for (int k = 0; k < particles.getWidth() * particles.getHeight() * 3; ++k) {
            p[k] = 0.0f;
        }
        particles.unmapVertices();
    }

    std::unique_ptr<Shader> m_shader;
    std::unique_ptr<Texture> m_texture;
};

}  // namespace

TEST_F(ParticleSystemTest, BuffersAreSizedForEveryParticle)
{
    struct Case {
        int width, height;
        // Particles times three floats times four bytes: 16 * 128 * 12 = 24576 and 5 * 3 * 12 =
        // 180. Colours have the same size as positions because they carry no alpha.
        GLint bytes;
    } const cases[] = {{16, 128, 24576}, {1, 1, 12}, {5, 3, 180}};
    for (const Case& c : cases) {
        ParticleSystem particles(c.width, c.height, true, false, false, false);
        particles.mapVertices(GL_WRITE_ONLY);
        // The size can be asked for here because mapVertices leaves its buffer bound until the
        // unmap. The same holds for mapColors below.
        EXPECT_EQ(bufferSizeBoundTo(GL_ARRAY_BUFFER_BINDING, GL_ARRAY_BUFFER), c.bytes)
            << c.width << " x " << c.height << " positions";
        particles.unmapVertices();
        particles.mapColors(GL_WRITE_ONLY);
        EXPECT_EQ(bufferSizeBoundTo(GL_ARRAY_BUFFER_BINDING, GL_ARRAY_BUFFER), c.bytes)
            << c.width << " x " << c.height << " colours";
        particles.unmapColors();
    }
}

// With the colour flag off, mapColors still calls OpenGL, but with buffer 0 bound. The map then
// fails, which leaves a null pointer and a GL error, so callers have to check getColors before
// they write.
TEST_F(ParticleSystemTest, WithoutColoursThereIsNoColourBufferToMap)
{
    ParticleSystem particles(4, 4, false);
    particles.mapColors(GL_WRITE_ONLY);
    EXPECT_EQ(particles.getColors(), nullptr);
    EXPECT_EQ(zztest::takeGLError(), GLenum(GL_INVALID_OPERATION));  // mapping buffer 0
    particles.unmapColors();
    // Unmapping buffer 0 is an error as well. It is taken here so that it does not turn up in a
    // later error check.
    zztest::takeGLError();
}

TEST_F(ParticleSystemTest, DestructorDeletesTheBuffers)
{
    // The names are kept outside the inner block so that they can still be asked about once the
    // destructor has run at its end.
    GLuint positions = 0, colors = 0;
    {
        ParticleSystem particles(2, 2, true);
        particles.mapVertices(GL_WRITE_ONLY);
        positions = GLuint(boundArrayBuffer());
        particles.unmapVertices();
        particles.mapColors(GL_WRITE_ONLY);
        colors = GLuint(boundArrayBuffer());
        particles.unmapColors();
        // glIsBuffer is true only for a name that has been bound and not deleted. Checking it here
        // gives the false results after the block their meaning.
        EXPECT_TRUE(glIsBuffer(positions));
        EXPECT_TRUE(glIsBuffer(colors));
    }
    EXPECT_FALSE(glIsBuffer(positions));
    EXPECT_FALSE(glIsBuffer(colors));
}

// The point size is size * n / 100: 3 * 1280 / 100 = 38.4 and 10 * 320 / 100 = 32. An n of 0 gives
// 0, and the size is 100 until the first call.
TEST_F(ParticleSystemTest, SetPointSizeIsAPercentageOfN)
{
    struct Case {
        float size;
        int n;
        float expected;
    } const cases[] = {{3.0f, 1280, 38.4f}, {3.0f, 0, 0.0f}, {10.0f, 320, 32.0f}};
    ParticleSystem particles(1, 1, false);
    EXPECT_FLOAT_EQ(particles.getPointSize(), 100.0f);
    for (const Case& c : cases) {
        particles.setPointSize(c.size, c.n);
        EXPECT_FLOAT_EQ(particles.getPointSize(), c.expected) << c.size << "% of " << c.n;
    }
}

// Having a colour buffer is not enough for it to be drawn with: until the first mapColors the draw
// takes the current glColor. After that the array stays in use for later draws without being
// mapped again.
TEST_F(ParticleSystemTest, ColourArrayIsUsedFromTheFirstMapOn)
{
    ParticleSystem particles(1, 1, true, false, false, false);
    particles.setPointSize(10.0f, 320);
    centre(particles);
    glColor4f(0, 0, 1, 1);

    particles.drawWithTime(m_shader.get(), m_texture.get(), 0.0f);
    // Pixel (150, 120) lies in the left, white half of the sprite, so the texture leaves the
    // particle's colour as it is.
    EXPECT_EQ(readPixel(150, 120), (RGBA{0, 0, 255, 255})) << "current colour before mapColors";

    particles.mapColors(GL_WRITE_ONLY);
    float* c = particles.getColors();
    ASSERT_NE(c, nullptr);
    c[0] = 1.0f;
    c[1] = 0.0f;
    c[2] = 0.0f;
    particles.unmapColors();
    // The second frame shows that the array is not used for just one draw after the map.
    for (int frame = 0; frame < 2; ++frame) {
        // Drawing adds to what is there, so without this clear the blue of the first draw would
        // remain and frame 0 would read (255, 0, 255).
        clear();
        particles.drawWithTime(m_shader.get(), m_texture.get(), 0.0f);
        EXPECT_EQ(readPixel(150, 120), (RGBA{255, 0, 0, 255})) << "frame " << frame;
    }
}

TEST_F(ParticleSystemTest, DrawWithTimeDrawsOneTexturedSpriteOfThePointSize)
{
    ParticleSystem particles(1, 1, false);
    particles.setPointSize(10.0f, 320);  // 32 pixels
    centre(particles);
    glColor4f(1, 1, 1, 1);
    particles.drawWithTime(m_shader.get(), m_texture.get(), 0.0f);

    // The point lies on the pixel corner (160, 120): the sprite covers x 144..175, y 104..135.
    EXPECT_EQ(readPixel(145, 120), (RGBA{255, 255, 255, 255})) << "left half: first texel";
    EXPECT_EQ(readPixel(174, 120), (RGBA{0, 255, 0, 255})) << "right half: second texel";
    // Column 160 is just right of the middle: (160.5 - 144) / 32 = 0.516 falls in the second
    // texel, hence green. Rows 105 and 134 lie one pixel inside the bottom and top edges.
    EXPECT_EQ(readPixel(160, 105), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(readPixel(160, 134), (RGBA{0, 255, 0, 255}));
    // The first pixel beyond each of the four edges must keep the clear colour, which pins the
    // sprite to exactly 32 by 32 pixels.
    for (const auto& outside : {std::make_pair(143, 120), std::make_pair(176, 120),
                                std::make_pair(160, 103), std::make_pair(160, 136)}) {
        EXPECT_EQ(readPixel(outside.first, outside.second), (RGBA{0, 0, 0, 255}))
            << outside.first << ", " << outside.second;
    }
}

TEST_F(ParticleSystemTest, DrawWithTimeBlendsAdditively)
{
    ParticleSystem particles(2, 1, false);
    particles.setPointSize(10.0f, 320);
    centre(particles);
    // A background that is not black shows that the particles add to it instead of covering it.
    glClearColor(0.25f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(0.25f, 0.0f, 0.0f, 1.0f);
    particles.drawWithTime(m_shader.get(), m_texture.get(), 0.0f);
    // Background plus two particles at the same place, each 0.25 red.
    EXPECT_NEAR(readPixel(145, 120).r, 191, 2);
}

TEST_F(ParticleSystemTest, DrawsLeaveBlendingSpritesAndProgramOff)
{
    ParticleSystem particles(1, 1, false);
    centre(particles);
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and the three
        // draws can share one loop.
        void (*draw)(ParticleSystem&, Shader*, Texture*);
    } const cases[] = {
        {"drawWithTime", [](ParticleSystem& p, Shader* s, Texture* t) { p.drawWithTime(s, t, 0); }},
        {"drawTextured", [](ParticleSystem& p, Shader* s, Texture* t) { p.drawTextured(s, t); }},
        {"drawPoints", [](ParticleSystem& p, Shader* s, Texture*) { p.drawPoints(s); }},
    };
    for (const Case& c : cases) {
        // Blending on and depth writes off are the opposite of what most checks below expect, so a
        // draw that left them alone would be noticed.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        c.draw(particles, m_shader.get(), m_texture.get());
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE)) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_POINT_SIZE)) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << c.name;
        EXPECT_EQ(program, 0) << c.name;
        // drawPoints does not touch the depth mask.
        EXPECT_EQ(depthMask, std::string(c.name) == "drawPoints" ? GL_FALSE : GL_TRUE) << c.name;
    }
    // The last case, drawPoints, leaves depth writes off. While they are off, clearing the depth
    // buffer has no effect, which could upset later tests.
    glDepthMask(GL_TRUE);
}

TEST_F(ParticleSystemTest, MissingTimeOrPointSizeUniformIsReported)
{
    auto plain = zztest::shaderFromSource(zztest::kPassThroughVertexShader,
                                          "void main() { gl_FragColor = vec4(1.0); }\n");
    ASSERT_TRUE(plain);
    ParticleSystem particles(1, 1, false);
    centre(particles);
    // Capturing starts just before the draw, so the text holds what the draw printed. Both lines
    // are expected: the first missing uniform must not keep the second from being reported.
    zztest::CapturedStdout captured;
    particles.drawWithTime(plain.get(), m_texture.get(), 0.0f);
    const std::string out = captured.text();
    EXPECT_NE(out.find("Error: Uniform variable 'Time' not found!"), std::string::npos) << out;
    EXPECT_NE(out.find("Error: Uniform variable 'PointSize' not found!"), std::string::npos) << out;
    EXPECT_TRUE(VLMZazever::glError);
}

TEST_F(ParticleSystemTest, TexCoordsWithoutTheirBufferAreLeftOutOfTheDraw)
{
    // Only colours have a buffer: pointing the texture-coordinate array at buffer 0 would make
    // OpenGL read from address 0.
    ParticleSystem particles(2, 2, true, false, false, false);
    centre(particles);
    particles.allocTexCoords();
    particles.drawWithTime(m_shader.get(), m_texture.get(), 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

// The array has one entry per particle, 3 * 2 = 6. A second call must neither move nor clear it,
// since callers may hold the pointer and may already have written coordinates.
TEST_F(ParticleSystemTest, AllocTexCoordsAllocatesOnceWithZeros)
{
    ParticleSystem particles(3, 2, true);
    EXPECT_EQ(particles.getTexCoords(), nullptr);
    particles.allocTexCoords();
    Vector2f* first = particles.getTexCoords();
    ASSERT_NE(first, nullptr);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(first[k].u, 0.0f);
        EXPECT_EQ(first[k].v, 0.0f);
    }
    first[0].u = 0.5f;
    particles.allocTexCoords();
    EXPECT_EQ(particles.getTexCoords(), first);
    EXPECT_EQ(first[0].u, 0.5f);
    // The system draws with its texture coordinates in use.
    centre(particles);
    particles.drawWithTime(m_shader.get(), m_texture.get(), 0.0f);
}

TEST_F(ParticleSystemTest, ValidateBufferReportsAGLErrorWhenNoBufferIsBound)
{
    ParticleSystem particles(1, 1, false);
    // Unbinds whatever the constructor may have left bound. Asking for the parameters of buffer 0
    // is a GL error, which validateBuffer turns into a false result and a printed location.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    zztest::CapturedStdout captured;
    EXPECT_FALSE(particles.validateBuffer(GL_ARRAY_BUFFER, 0));
    const std::string out = captured.text();
    EXPECT_NE(out.find("[GL_ERROR LOCATION = 'VBO::validateBuffer']"), std::string::npos) << out;
}

// Seeds the generator, records its first values, then seeds it again so that randomize draws the
// same ones. The order is part of the contract: changing it would give other particles for the
// same seed.
TEST_F(ParticleSystemTest, RandomizeFillsTheBuffersInDrawOrder)
{
    ParticleSystem particles(2, 1, true, true, false, true);
    std::srand(7);
    float r[10];
    for (float& value : r) {
        value = float(std::rand()) / float(RAND_MAX);
    }
    std::srand(7);
    particles.randomize();

    particles.mapVertices(GL_READ_ONLY);
    const float* p = particles.getVertices();
    ASSERT_NE(p, nullptr);
    // Each triple is drawn z first.
    EXPECT_FLOAT_EQ(p[0], r[2] * 0.01f - 0.005f);
    EXPECT_FLOAT_EQ(p[1], r[1] * 0.01f - 0.005f);
    EXPECT_FLOAT_EQ(p[2], r[0] * 0.01f - 0.005f);
    for (int k = 3; k < 6; ++k) {
        EXPECT_GE(p[k], -0.005f);
        EXPECT_LE(p[k], 0.005f);
    }
    particles.unmapVertices();
    particles.mapColors(GL_READ_ONLY);
    const float* c = particles.getColors();
    ASSERT_NE(c, nullptr);
    // The first particle's colour uses values 3 to 5, straight after its position. Had all
    // positions been filled first, those values would have gone to the second particle.
    EXPECT_FLOAT_EQ(c[0], r[5]);
    EXPECT_FLOAT_EQ(c[1], r[4]);
    EXPECT_FLOAT_EQ(c[2], r[3]);
    particles.unmapColors();
}
