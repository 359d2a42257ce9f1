// FBO rendered for real: the show's formats keep what a shader writes (float targets included,
// also through a Texture::drawFullscreen copy), the bind cache agrees with OpenGL's binding and
// viewport, clearing, multiple render targets, status messages and the null (screen) forms.
#include "zazever/gl/FBO.h"

#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Texture.h"
#include "zazever/base/VLMZazever.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/Death.h"
#include "tests/support/GLTest.h"
#include "tests/support/ReadPixelFloat.h"
#include "tests/support/ShaderFromSource.h"

#include <array>
#include <memory>

using zztest::readPixel;
using zztest::readPixelFloat;
using zztest::RGBA;

namespace {

// Writes base + gl_FragCoord.xy * slope into red and green: every pixel gets its own value, so a
// copy that flips, shifts or clamps shows.
const char* const kGradientFragment =
    "uniform vec4 base;\n"
    "uniform vec2 slope;\n"
    "void main() { gl_FragColor = base + vec4(gl_FragCoord.xy * slope, 0.0, 0.0); }\n";

// Gives each target its own colour, so swapped attachments, or one colour sent to both, would
// show.
const char* const kTwoTargetsFragment =
    "void main() {\n"
    "    gl_FragData[0] = vec4(1.0, 0.0, 0.0, 1.0);\n"
    "    gl_FragData[1] = vec4(0.0, 0.0, 1.0, 1.0);\n"
    "}\n";

// Asks OpenGL itself, not the cached FBO::currentFBO, so tests can compare the two. The starting
// -1 is no framebuffer name, so a query that wrote nothing cannot pass for the screen, which is 0.
GLint framebufferBinding()
{
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    return bound;
}

// The starting -1 values match no viewport used here, so a query that wrote nothing would fail the
// comparison.
std::array<GLint, 4> viewport()
{
    std::array<GLint, 4> v{{-1, -1, -1, -1}};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

// Starts each test with the screen bound, both in OpenGL and in the bind cache, and with screen
// settings whose letterbox is known. The gradient shader is built on first use and kept for the
// rest of that test.
class FBOTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_screen.setSize(zztest::kWindowWidth, zztest::kWindowHeight);
        m_screen.computeViewport();  // 320 x 240: letterbox (0, 30, 320, 180)
        VLMZazever::screenSettings = &m_screen;
        // The binding and the cached id are set together. If they disagreed, a later FBO::bind
        // could be skipped although OpenGL has another framebuffer bound.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        FBO::currentFBO = 0;
        // The full window, deliberately different from the letterbox, so a test can tell whether
        // binding the screen really set the viewport.
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
    }

    void TearDown() override
    {
        FBO::bind(nullptr);
        glUseProgram(0);
        // The global points at a member of this fixture, so it is cleared before that member is
        // destroyed.
        VLMZazever::screenSettings = nullptr;
        GLTest::TearDown();
    }

    // Renders the gradient over the whole of fbo.
    void drawGradient(FBO* fbo, const std::array<float, 4>& base, float slopeX, float slopeY)
    {
        // The ASSERT leaves only this helper, not the calling test. The caller then goes on and
        // fails at its pixel checks. On success fbo stays bound, which expectGradient needs in
        // order to read from it.
        if (!m_gradient) {
            m_gradient = zztest::shaderFromSource(zztest::kPassThroughVertexShader,
                                                  kGradientFragment);
            ASSERT_TRUE(m_gradient);
        }
        FBO::bind(fbo);
        m_gradient->bind();
        m_gradient->setUniform4f("base", base[0], base[1], base[2], base[3]);
        m_gradient->setUniform2f("slope", slopeX, slopeY);
        drawFullscreenQuad();
        m_gradient->unbind();
    }

    ScreenSettings m_screen;
    std::unique_ptr<Shader> m_gradient;
};

// 320 pixels at 16:9 are 180 rows high, and the 60 rows left of 240 are split into 30 below and 30
// above.
const std::array<GLint, 4> kLetterbox{{0, 30, 320, 180}};

struct FloatFormat {
    const char* name;
    GLint internalFormat;
    int size;
    int channels;  // channels the format stores: red only, or red, green and blue
};

const FloatFormat kFloatFormats[] = {
    {"GL_RGB16F 256x256", GL_RGB16F_ARB, 256, 3},
    {"GL_R16F 64x64", GL_R16F, 64, 1},
};

// What the gradient gives at pixel (x, y) with base (-100, 0.25, 7.5, 1) and slope (1, -1); every
// value is exact in half floats up to 256.
std::array<float, 4> expectedGradient(int x, int y, int channels)
{
    // gl_FragCoord lies at pixel centres, hence the 0.5. Pixel (0, 0) gives red -99.5 and green
    // -0.25; pixel (255, 255) gives 155.5 and -255.25. Half floats between 128 and 256 have steps
    // of 0.125, so these need no rounding.
    std::array<float, 4> v{{x + 0.5f - 100.0f, 0.25f - (y + 0.5f), 7.5f, 1.0f}};
    // A red-only format reads back with green and blue as 0.
    if (channels == 1) {
        v[1] = v[2] = 0.0f;
    }
    return v;
}

// Reads from the framebuffer that is bound at the time, so the caller must leave the FBO under
// test bound. Values are compared exactly, without a tolerance.
void expectGradient(const FloatFormat& f, const char* what)
{
    const int n = f.size;
    // Two opposite corners reveal a flip, and the two points off the diagonal reveal exchanged
    // axes. Alpha is left out because neither format stores it.
    const int points[][2] = {{0, 0}, {n - 1, n - 1}, {n / 2, 3}, {5, n - 2}};
    for (const auto& p : points) {
        const std::array<float, 4> got = readPixelFloat(p[0], p[1]);
        const std::array<float, 4> want = expectedGradient(p[0], p[1], f.channels);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(got[c], want[c]) << what << " at (" << p[0] << "," << p[1] << ") channel "
                                       << c;
        }
    }
}

}  // namespace

TEST_F(FBOTest, ColourWithDepthTextureIsCompleteAndDepthTests)
{
    FBO fbo(64, 32, true, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    EXPECT_TRUE(fbo.isComplete());
    EXPECT_EQ(fbo.getStatus(), "Framebuffer is complete.");
    ASSERT_NE(fbo.getDepthTexture(), nullptr);
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, fbo.getTexture(0)->getId());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_RGBA8);
    glBindTexture(GL_TEXTURE_2D, fbo.getDepthTexture()->getId());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &format);
    // A driver may choose more bits than requested, so 24 is a lower bound.
    EXPECT_GE(format, 24);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The near quad is drawn first: only a working depth attachment keeps it in front.
    fbo.bindAndClear();
    glEnable(GL_DEPTH_TEST);
    pushMatrices();
    glBegin(GL_QUADS);
    glColor3f(0, 1, 0);
    // Under identity matrices these become window depths 0.25 and 0.75. With the default GL_LESS
    // test the red quad fails against the green one; without a depth buffer it would be painted
    // over it.
    const float depths[2] = {-0.5f, 0.5f};
    for (int i = 0; i < 2; ++i) {
        // glColor is one of the few calls allowed between glBegin and glEnd, so both quads can
        // share one block.
        if (i == 1) {
            glColor3f(1, 0, 0);
        }
        glVertex3f(-1, -1, depths[i]);
        glVertex3f(1, -1, depths[i]);
        glVertex3f(1, 1, depths[i]);
        glVertex3f(-1, 1, depths[i]);
    }
    glEnd();
    popMatrices();
    glDisable(GL_DEPTH_TEST);
    // The current colour outlives the quads, and red would tint later fixed-function drawing.
    glColor3f(1, 1, 1);
    EXPECT_EQ(readPixel(10, 10), (RGBA{0, 255, 0, 255}));
}

TEST_F(FBOTest, FloatFormatsKeepNegativeAndAboveOneValues)
{
    for (const FloatFormat& f : kFloatFormats) {
        SCOPED_TRACE(f.name);
        FBO fbo(f.size, f.size, false, false, f.internalFormat, GL_RGBA, GL_FLOAT);
        // An incomplete format ends the whole test here, since reading pixels from it would say
        // nothing about precision.
        ASSERT_TRUE(fbo.isComplete()) << fbo.getStatus();
        drawGradient(&fbo, {{-100.0f, 0.25f, 7.5f, 1.0f}}, 1.0f, -1.0f);
        expectGradient(f, "rendered");
    }
}

// The fluid solver copies a scratch field into its destination this way every pass.
TEST_F(FBOTest, DrawFullscreenCopiesOneFloatFBOIntoAnotherExactly)
{
    for (const FloatFormat& f : kFloatFormats) {
        SCOPED_TRACE(f.name);
        FBO scratch(f.size, f.size, false, false, f.internalFormat, GL_RGBA, GL_FLOAT);
        FBO destination(f.size, f.size, false, false, f.internalFormat, GL_RGBA, GL_FLOAT);
        drawGradient(&scratch, {{-100.0f, 0.25f, 7.5f, 1.0f}}, 1.0f, -1.0f);
        FBO::bind(&destination);
        // Clearing removes whatever the new texture held, so the gradient found later can only
        // come from the copy. The source is scratch's texture while destination is bound, so no
        // texture is read and written at once.
        destination.bindAndClear();
        scratch.getTexture(0)->drawFullscreen();
        expectGradient(f, "copied");
    }
}

TEST_F(FBOTest, BindCacheMatchesFramebufferBindingAndViewport)
{
    FBO a(64, 32, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    FBO b(16, 8, true, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    // Attaching textures needs a bound framebuffer, so construction has to put the earlier binding
    // back.
    EXPECT_EQ(framebufferBinding(), 0) << "construction leaves the screen bound";
    EXPECT_EQ(FBO::currentFBO, 0u);

    FBO::bind(&a);
    EXPECT_EQ(framebufferBinding(), GLint(a.getId()));
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{{0, 0, 64, 32}}));
    EXPECT_TRUE(a.isBound());
    EXPECT_FALSE(b.isBound());

    // A second bind of the same FBO is skipped: a viewport set in between survives it.
    glViewport(1, 2, 3, 4);
    FBO::bind(&a);
    EXPECT_EQ(framebufferBinding(), GLint(a.getId()));
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{{1, 2, 3, 4}}));

    // A different FBO is a real bind, which replaces the hand-set viewport with the full size of
    // b.
    FBO::bind(&b);
    EXPECT_EQ(framebufferBinding(), GLint(b.getId()));
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{{0, 0, 16, 8}}));

    // Binding null selects framebuffer 0 and sets the letterbox of the screen settings, not the
    // full window from SetUp.
    FBO::bind(nullptr);
    EXPECT_EQ(framebufferBinding(), 0);
    EXPECT_EQ(viewport(), kLetterbox);
    EXPECT_EQ(FBO::currentFBO, 0u);

    glViewport(1, 2, 3, 4);
    FBO::bind(nullptr);
    EXPECT_EQ(framebufferBinding(), 0);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{{1, 2, 3, 4}})) << "screen twice: no call";
}

TEST_F(FBOTest, DeletingTheBoundFBOLetsTheNextScreenBindThrough)
{
    FBO* fbo = new FBO(64, 32, true, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    // The ids are copied out now because fbo cannot be asked for them after the delete.
    const GLuint framebuffer = fbo->getId();
    const GLuint color = fbo->getTexture(0)->getId();
    const GLuint depth = fbo->getDepthTexture()->getId();
    FBO::bind(fbo);
    delete fbo;
    EXPECT_FALSE(glIsFramebufferEXT(framebuffer));
    EXPECT_FALSE(glIsTexture(color));
    EXPECT_FALSE(glIsTexture(depth));

    // Deleting a bound framebuffer makes OpenGL fall back to 0 by itself, so the binding check
    // alone would pass even if this call were skipped. The letterbox shows that it went through: a
    // skipped bind would leave the viewport at 64 x 32.
    FBO::bind(nullptr);
    EXPECT_EQ(framebufferBinding(), 0);
    EXPECT_EQ(viewport(), kLetterbox);
    EXPECT_EQ(FBO::currentFBO, 0u);
}

TEST_F(FBOTest, ConstructionWhileAnotherFBOIsBoundKeepsItBound)
{
    FBO a(64, 32, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    FBO::bind(&a);
    FBO b(16, 16, true, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    // Adding a texture later is held to the same rule as construction: b may be bound for the
    // work, but a must be bound again afterwards. The checks cover both OpenGL's binding and the
    // cache.
    b.addColorTexture(GL_RGBA8, GL_RGBA);
    EXPECT_EQ(framebufferBinding(), GLint(a.getId()));
    EXPECT_TRUE(a.isBound());
}

TEST_F(FBOTest, BindAndClearClearsColourAndDepthAndTheDirtyFlag)
{
    FBO fbo(32, 32, true, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    FBO::bind(&fbo);
    // Fills the FBO with red and depth 0 through plain GL calls, so the clear under test has
    // different contents to replace.
    glClearColor(1, 0, 0, 1);
    glClearDepth(0.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The flag is set by hand, as the plain glClear above does not go through the FBO.
    FBO::setDirty(&fbo);
    EXPECT_TRUE(FBO::isDirty(&fbo));

    glClearColor(0, 0, 1, 1);
    // 0.75 differs from the depth 0 written before and from OpenGL's default of 1, so only a clear
    // with the current value can give it.
    glClearDepth(0.75);
    FBO::bindAndClear(&fbo);
    EXPECT_FALSE(fbo.isDirty());
    EXPECT_EQ(readPixel(3, 3), (RGBA{0, 0, 255, 255}));
    float depth = -1.0f;
    glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.75f, 1e-6f);

    // Without a depth texture the call must still clear the colour and the flag. The clear colour
    // is still blue from above.
    FBO noDepth(32, 32, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    noDepth.setDirty();
    noDepth.bindAndClear();
    EXPECT_FALSE(noDepth.isDirty());
    EXPECT_EQ(readPixel(3, 3), (RGBA{0, 0, 255, 255}));
    // Both values are OpenGL's defaults. They are context state, not FBO state, and would carry
    // over into later clears.
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
}

TEST_F(FBOTest, TwoColourTexturesAreBothDrawBuffersOnEveryRealBind)
{
    // This constructor attaches nothing, so the FBO starts incomplete and becomes usable only
    // after colour textures are added and the status is checked again.
    FBO fbo(16, 16);
    EXPECT_FALSE(fbo.isComplete());
    fbo.addColorTexture(GL_RGBA8, GL_RGBA);
    fbo.addColorTexture(GL_RGBA8, GL_RGBA);
    FBO::bind(&fbo);
    // Called with the FBO bound and both textures added, so the stored status describes the
    // finished framebuffer.
    fbo.checkStatus();
    ASSERT_TRUE(fbo.isComplete()) << fbo.getStatus();
    // With only the first attachment as a draw buffer, the shader's second output would be dropped
    // and the second texture would never be written.
    GLint drawBuffer[2] = {0, 0};
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer[0]);
    glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer[1]);
    EXPECT_EQ(drawBuffer[0], GL_COLOR_ATTACHMENT0_EXT);
    EXPECT_EQ(drawBuffer[1], GL_COLOR_ATTACHMENT1_EXT);

    std::unique_ptr<Shader> shader =
        zztest::shaderFromSource(zztest::kPassThroughVertexShader, kTwoTargetsFragment);
    ASSERT_TRUE(shader);
    shader->bind();
    drawFullscreenQuad();
    shader->unbind();
    FBO::bind(nullptr);

    const int expected[2][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 2; ++i) {
        // The texture is read directly, without the framebuffer, so each attachment is checked by
        // itself. The index below picks column 7 of row 5: (5 * 16 + 7) * 4 = 348 is its red byte,
        // and c steps on to alpha.
        std::array<unsigned char, 16 * 16 * 4> pixels{};
        glBindTexture(GL_TEXTURE_2D, fbo.getTexture(i)->getId());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(int(pixels[(5 * 16 + 7) * 4 + c]), expected[i][c])
                << "texture " << i << " channel " << c;
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(FBOTest, IncompleteFramebuffersPrintTheirStatus)
{
    // The expected line holds the message, OpenGL's numeric status code and the result, while
    // getStatus returns the message alone.
    struct Case {
        const char* name;
        bool depthAsColour;  // else no attachment at all
        const char* message;
        const char* line;
    };
    const Case cases[] = {
        {"no attachment", false, "Framebuffer missing attachment",
         "FBO Framebuffer missing attachment(36055) = false\n"},
        {"depth format on a colour attachment", true, "Framebuffer incomplete attachment",
         "FBO Framebuffer incomplete attachment(36054) = false\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FBO fbo(16, 16);
        if (c.depthAsColour) {
            // A depth format cannot be rendered to as colour, so the attachment exists but is
            // unusable. That is a different status from having none.
            fbo.addColorTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT);
        }
        FBO::bind(&fbo);
        // Capturing starts after the bind, so the text compared is what checkStatus alone prints.
        zztest::CapturedStdout captured;
        fbo.checkStatus();
        EXPECT_EQ(captured.text(), c.line);
        EXPECT_FALSE(fbo.isComplete());
        EXPECT_EQ(fbo.getStatus(), c.message);
        FBO::bind(nullptr);
    }

    zztest::CapturedStdout captured;
    // The constructor runs inside the capture, so its own status check is covered too.
    FBO complete(16, 16, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    EXPECT_EQ(captured.text(), "") << "a complete FBO prints nothing";
}

TEST_F(FBOTest, DrawShowsColourTextureAndRestoresMatrices)
{
    FBO fbo(8, 8, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    glClearColor(1, 0, 0, 1);
    fbo.bindAndClear();
    FBO::bind(nullptr);
    // Binding the screen has just set the letterbox. With the full window, the quad from -0.5 to
    // 0.5 covers columns 80 to 240 and rows 60 to 180.
    glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // Projection mode is left on during the draw, so the mode has to be restored as well as the
    // matrix.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(0.1f, 0.1f, 0.1f);  // would shrink the quad if draw did not load the identity
    GLfloat before[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    FBO::draw(&fbo, 0.5f);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(before[k], after[k]) << k;
    }
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    glReadBuffer(GL_BACK);
    EXPECT_EQ(readPixel(160, 120), (RGBA{255, 0, 0, 255}));  // inside -0.5..0.5
    EXPECT_EQ(readPixel(200, 150), (RGBA{255, 0, 0, 255}));
    // Column 250 lies just past the right edge at 240, and row 20 in the next check lies below the
    // bottom edge at 60.
    EXPECT_EQ(readPixel(250, 120), (RGBA{0, 0, 0, 255}));  // outside
    EXPECT_EQ(readPixel(160, 20), (RGBA{0, 0, 0, 255}));

    // An incomplete FBO draws nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    FBO empty(8, 8);
    // An FBO without textures has nothing to draw or bind. The window must stay black, and the
    // texture binding must be 0 after both calls.
    empty.draw();
    empty.bindTexture();
    EXPECT_EQ(readPixel(160, 120), (RGBA{0, 0, 0, 255}));
    GLint boundTexture = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    EXPECT_EQ(boundTexture, 0);
}

TEST_F(FBOTest, NullStandsForTheScreen)
{
    // The static forms accept null and answer with neutral values. The screen's width and height
    // are reported as 0, not as the window size, so callers cannot take the screen size from here.
    EXPECT_EQ(FBO::getWidth(nullptr), 0);
    EXPECT_EQ(FBO::getHeight(nullptr), 0);
    EXPECT_EQ(FBO::getId(nullptr), 0u);
    EXPECT_FALSE(FBO::isDirty(nullptr));
    EXPECT_FALSE(FBO::isComplete(nullptr));
    EXPECT_EQ(FBO::getStatus(nullptr), "unknown");
    EXPECT_EQ(FBO::toString(nullptr), "** screen or nullpointer**");
    EXPECT_EQ(FBO::getTexture(nullptr, 0), nullptr);
    EXPECT_EQ(FBO::getDepthTexture(nullptr), nullptr);
    // These do nothing for the screen, so they leave neither output nor GL state behind.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The screen is already green, so a clear carried out by mistake would turn it red and show in
    // the pixel check.
    glClearColor(1, 0, 0, 1);
    zztest::CapturedStdout captured;
    FBO::setDirty(nullptr);
    FBO::bindAndClear(nullptr);
    FBO::bindTexture(nullptr);
    FBO::draw(nullptr);
    FBO::draw(nullptr, 0.5f);
    FBO::checkStatus(nullptr);
    EXPECT_EQ(captured.text(), "");
    glReadBuffer(GL_BACK);
    EXPECT_EQ(readPixel(10, 10), (RGBA{0, 255, 0, 255})) << "the screen was not cleared";
    glClearColor(0, 0, 0, 0);
}

TEST_F(FBOTest, ToStringAndAccessors)
{
    struct Case {
        int width, height;
        bool depth, stencil;
        const char* text;
    };
    const Case cases[] = {
        {512, 256, true, false, "FBO(512,256,COLOR_BUFFER,DEPTH_BUFFER)"},
        {64, 32, false, true, "FBO(64,32,COLOR_BUFFER,STENCIL_BUFFER)"},
        {16, 8, false, false, "FBO(16,8,COLOR_BUFFER)"},
        {8, 8, true, true, "FBO(8,8,COLOR_BUFFER,DEPTH_BUFFER,STENCIL_BUFFER)"},
    };
    for (const Case& c : cases) {
        // The colour buffer is named in each case; depth and stencil are added in that order when
        // requested.
        FBO fbo(c.width, c.height, c.depth, c.stencil, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
        EXPECT_EQ(fbo.toString(), c.text);
        EXPECT_EQ(FBO::toString(&fbo), c.text);
        EXPECT_EQ(FBO::getWidth(&fbo), c.width);
        EXPECT_EQ(FBO::getHeight(&fbo), c.height);
        EXPECT_EQ(FBO::getId(&fbo), fbo.getId());
        EXPECT_NE(fbo.getId(), 0u);
        // Stencil alone creates no depth texture: the 64 x 32 row expects null, while the row with
        // both expects one.
        EXPECT_EQ(fbo.getDepthTexture() != nullptr, c.depth);
        EXPECT_EQ(fbo.getTexture(0)->getWidth(), c.width);
        EXPECT_EQ(fbo.getTexture(0)->getHeight(), c.height);
    }
}

TEST_F(FBOTest, ColourTextureIndexPastTheListIsABrokenInvariant)
{
    FBO fbo(8, 8, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    // With one colour texture, 0 is the only valid index and 1 is the first past the end. The
    // expected text is a pattern, so the closing bracket is escaped to match literally.
    ZZ_EXPECT_DEATH_STDOUT(fbo.getTexture(1), "Assertion failed: .*i\\) < m_colorTextures");
}
