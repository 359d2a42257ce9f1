/*
 * Checks the static state and helpers of VLMZazever: its starting values, the quit flag, the frame
 * rate, the include list and the report of OpenGL errors. That state is shared by the whole
 * process, so the starting values are checked first and the later tests put back what they change.
 * The error tests provoke a real error with an OpenGL call, let checkGLError collect it, and
 * compare the printed text and the glError flag. Their fixture lowers that flag before and after
 * the test, because checkGLError raises it and leaves it raised.
 */
#include "zazever/base/VLMZazever.h"
#include "zazever/gl/Camera.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/GLTest.h"

#include <string>

namespace {


// Runs before any test below touches the registry.
TEST(VLMZazeverTest, StaticsBeforeTheRun)
{
    // gtest runs the tests of a suite in the order they are defined unless shuffling is asked for,
    // and these checks depend on that order.
    EXPECT_EQ(VLMZazever::screenSettings, nullptr);
    EXPECT_EQ(VLMZazever::glExtensions, nullptr);
    EXPECT_EQ(VLMZazever::surface, nullptr);
    EXPECT_EQ(VLMZazever::effectClassDataPool, nullptr);
    EXPECT_EQ(VLMZazever::textureDataPool, nullptr);
    EXPECT_EQ(VLMZazever::progressBar, nullptr);
    EXPECT_EQ(VLMZazever::resources, nullptr);
    EXPECT_EQ(VLMZazever::shaderCache, nullptr);
    EXPECT_EQ(VLMZazever::timer, nullptr);
    EXPECT_EQ(VLMZazever::tracks, nullptr);
    EXPECT_FALSE(VLMZazever::glError);
    EXPECT_FALSE(VLMZazever::isQuit());
    EXPECT_EQ(VLMZazever::startTicks, 0u);
    EXPECT_EQ(VLMZazever::frameCount, 0u);
    EXPECT_EQ(VLMZazever::getLastError(), "");
    EXPECT_EQ(VLMZazever::musicFile, "");
    EXPECT_TRUE(VLMZazever::includeFiles.empty());
    EXPECT_TRUE(VLMZazever::textureDefinitions.empty());
    EXPECT_TRUE(VLMZazever::shaderDefinitions.empty());
    EXPECT_TRUE(VLMZazever::objectDefinitions.empty());
    EXPECT_TRUE(VLMZazever::binaryDefinitions.empty());
    EXPECT_TRUE(VLMZazever::animationDefinitions.empty());
    EXPECT_TRUE(VLMZazever::extraFileDefinitions.empty());
    // A production that never sets its end time runs for 99 minutes.
    EXPECT_EQ(VLMZazever::endTime.toString(), "(0005940000)-[99:00:000]");
    // The figure in the text above is 99 * 60 * 1000 = 5940000 milliseconds, followed by the same
    // time as minutes, seconds and milliseconds.
    EXPECT_TRUE(VLMZazever::endTime.isValid());
    EXPECT_EQ(VLMZazever::startTime.getTotalMilliseconds(), 0u);
    EXPECT_TRUE(VLMZazever::startTime.isValid());
    EXPECT_EQ(VLMZazever::camera.getPitch(), 0.0f);
}

TEST(VLMZazeverTest, TextureRecordDefaultsToAPlain2DTexture)
{
    const TextureDefinition record;
    EXPECT_EQ(record.target, GL_TEXTURE_2D);
    EXPECT_FALSE(record.mipmapped);
}

TEST(VLMZazeverTest, QuitFlag)
{
    VLMZazever::setQuit(true);
    EXPECT_TRUE(VLMZazever::isQuit());
    // Lowered again because the flag is static and would still be raised for later tests in this
    // process.
    VLMZazever::setQuit(false);
    EXPECT_FALSE(VLMZazever::isQuit());
}

TEST(VLMZazeverTest, FramesPerSecondOfElapsedMilliseconds)
{
    const struct {
        // Both times are unsigned 32-bit milliseconds, so their difference survives a wrap: 0x100
        // - 0xFFFFFF00 is 0x200, or 512 ms, and 512 frames in 512 ms make 1000 per second.
        uint32_t start, now, frames;
        float expected;
    } cases[] = {
        {1000, 3500, 125, 50.0f},    // 2.5 s, not the 2 whole seconds
        {0, 1000, 60, 60.0f},
        {0, 999, 999, 1000.0f},      // under a second is still a rate, not infinity
        {500, 500, 10, 0.0f},        // no time has passed
        {0xFFFFFF00u, 0x100u, 512, 1000.0f},  // the tick counter wrapped during the run
        {0, 60000, 0, 0.0f},
    };
    for (const auto& c : cases) {
        VLMZazever::startTicks = c.start;
        VLMZazever::frameCount = c.frames;
        EXPECT_FLOAT_EQ(VLMZazever::getFPS(c.now), c.expected) << c.start << " -> " << c.now;
    }
    // Back to the zeros that the first test expects, which matters when the suite is repeated in
    // one process.
    VLMZazever::startTicks = 0;
    VLMZazever::frameCount = 0;
}

TEST(VLMZazeverTest, IncludeFilesAreListedOnceInOrderOfFirstUse)
{
    VLMZazever::includeFiles.clear();
    VLMZazever::addIncludeFile("resources/shaders/common.glsl");
    VLMZazever::addIncludeFile("resources/shaders/noise.glsl");
    VLMZazever::addIncludeFile("resources/shaders/common.glsl");
    // Differs from a listed name only in case, and the next one is a listed name cut short by a
    // letter. Both must get entries of their own, so the comparison has to be exact over the whole
    // string.
    VLMZazever::addIncludeFile("resources/shaders/Common.glsl");
    VLMZazever::addIncludeFile("resources/shaders/common.gls");
    EXPECT_EQ(VLMZazever::includeFiles,
              (std::vector<std::string>{"resources/shaders/common.glsl", "resources/shaders/noise.glsl",
                                        "resources/shaders/Common.glsl", "resources/shaders/common.gls"}));
    VLMZazever::includeFiles.clear();
}

// Gives the tests below a GL context through GLTest, a lowered error flag, and the clean-up of a
// frame-buffer object if the test made one.
class CheckGLErrorTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        zztest::GLTest::SetUp();
        VLMZazever::glError = false;
    }
    void TearDown() override
    {
        // OpenGL does not hand out 0 as an object name, so 0 means that no object was made. The
        // clean-up comes before the base class's TearDown because it still makes GL calls.
        if (m_fbo) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &m_fbo);
        }
        VLMZazever::glError = false;
        zztest::GLTest::TearDown();
    }
    GLuint m_fbo = 0;
};

TEST_F(CheckGLErrorTest, NoErrorPrintsNothingAndKeepsTheFlag)
{
    // Both starting values are needed: with false alone, a success that wrongly lowered the flag
    // would go unnoticed.
    for (bool before : {false, true}) {
        VLMZazever::glError = before;
        zztest::CapturedStdout captured;
        EXPECT_TRUE(VLMZazever::checkGLError("quiet"));
        EXPECT_EQ(captured.text(), "");
        EXPECT_EQ(VLMZazever::glError, before);
    }
}

TEST_F(CheckGLErrorTest, ReportsEachKnownErrorWithLocationCodeAndText)
{
    const struct {
        const char* name;
        // A lambda without captures converts to a plain function pointer, which lets each row
        // carry its own faulty call.
        void (*provoke)();
        const char* lines;
    } cases[] = {
        {"bad enum", [] { glEnable(0x7FFF); },
         "[GL_ERROR LOCATION = 'glow_effect:init()']\n[GL_ERROR CODE 1280] 'invalid enumerant'\n"},
        {"bad value", [] { glLineWidth(-1.0f); },
         "[GL_ERROR LOCATION = 'glow_effect:init()']\n[GL_ERROR CODE 1281] 'invalid value'\n"},
        {"bad operation", [] { glEnd(); },
         "[GL_ERROR LOCATION = 'glow_effect:init()']\n[GL_ERROR CODE 1282] 'invalid operation'\n"},
        {"stack underflow", [] { glPopMatrix(); },
         "[GL_ERROR LOCATION = 'glow_effect:init()']\n[GL_ERROR CODE 1284] 'stack underflow'\n"},
        {"stack overflow",
         [] {
             // The reported depth includes the matrix that is already on the stack, so as many
             // pushes as the depth are one too many. With a depth of 4, three pushes fill the
             // stack and the fourth raises the error.
             GLint depth = 0;
             glMatrixMode(GL_PROJECTION);
             glGetIntegerv(GL_MAX_PROJECTION_STACK_DEPTH, &depth);
             for (GLint i = 0; i < depth; ++i)
                 glPushMatrix();
             // The failed push left the stack as it was, so one pop fewer than pushes brings it
             // back to a single matrix. One more would be an underflow.
             for (GLint i = 1; i < depth; ++i)
                 glPopMatrix();
             glMatrixMode(GL_MODELVIEW);
         },
         "[GL_ERROR LOCATION = 'glow_effect:init()']\n[GL_ERROR CODE 1283] 'stack overflow'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before left the flag raised, so without this line the check that it gets raised
        // would prove nothing.
        VLMZazever::glError = false;
        // The error is raised before the capture begins, so the captured text holds just what
        // checkGLError prints.
        c.provoke();
        zztest::CapturedStdout captured;
        EXPECT_FALSE(VLMZazever::checkGLError("glow_effect:init()"));
        EXPECT_EQ(captured.text(), c.lines);
        EXPECT_TRUE(VLMZazever::glError);
        zztest::CapturedStdout again;
        EXPECT_TRUE(VLMZazever::checkGLError("again"));  // reporting drained it
        EXPECT_EQ(again.text(), "");
        EXPECT_TRUE(VLMZazever::glError);  // never cleared
    }
}

// An incomplete frame-buffer object refuses a clear with the frame-buffer error code.
TEST_F(CheckGLErrorTest, ReportsTheFrameBufferError)
{
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // A new object without attachments is incomplete by the rules of OpenGL. If it were complete,
    // the clear would succeed and there would be no error to report.
    ASSERT_NE(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glClear(GL_COLOR_BUFFER_BIT);
    zztest::CapturedStdout captured;
    EXPECT_FALSE(VLMZazever::checkGLError("fbo"));
    EXPECT_EQ(captured.text(), "[GL_ERROR LOCATION = 'fbo']\n[GL_ERROR CODE 1286] 'invalid framebuffer operation'\n");
    EXPECT_TRUE(VLMZazever::glError);
}

}  // namespace
