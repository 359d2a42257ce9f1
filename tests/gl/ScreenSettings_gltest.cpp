/*
 * Checks the arithmetic of ScreenSettings without a window first, then its effect on OpenGL. A
 * size goes in through setSize or resize, computeViewport turns it into a 16:9 viewport and resets
 * the field of view, and buildProjection derives the matrix from the aspect, field of view and
 * planes. The later tests call apply, which hands viewport and projection to OpenGL, and read the
 * state and the pixels back. One table of window sizes serves both the viewport test and the
 * finite-projection test.
 */
#include "zazever/gl/ScreenSettings.h"

#include "tests/support/GLTest.h"

#include <cmath>

namespace {

using zztest::GLTest;

TEST(ScreenSettingsTest, Defaults)
{
    ScreenSettings s;
    EXPECT_EQ(s.m_quality, 2);
    EXPECT_EQ(s.getWidth(), 0);
    EXPECT_EQ(s.getHeight(), 0);
    EXPECT_TRUE(s.isFullscreen());
    EXPECT_EQ(s.getAntialiasing(), 0);
    EXPECT_TRUE(s.getVSync());
    EXPECT_EQ(s.getNear(), 1.0f);
    EXPECT_EQ(s.getFar(), 800.0f);
    // Indices 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix, so it starts as the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(s.m_projection[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}

// A window size, followed by the viewport and aspect expected for it.
struct Letterbox {
    int width, height;
    int x, y, viewportWidth, viewportHeight;
    float aspect;
};

// The width is kept and the height is width * 9 / 16, truncated, each at least 1. y is half of the
// height left over, truncated toward zero: for 1280 x 1024 the height is 720 and y is (1024 - 720)
// / 2 = 152; for 500 x 0 they are 281 and -140.5, which becomes -140.
const Letterbox kLetterboxes[] = {
    {1920, 1080, 0, 0, 1920, 1080, 1920.0f / 1080.0f},
    {1280, 1024, 0, 152, 1280, 720, 1280.0f / 720.0f},
    {1024, 768, 0, 96, 1024, 576, 1024.0f / 576.0f},
    {800, 600, 0, 75, 800, 450, 800.0f / 450.0f},
    {1366, 768, 0, 0, 1366, 768, 1366.0f / 768.0f},  // 768.375 truncated
    {1280, 600, 0, -60, 1280, 720, 1280.0f / 720.0f},  // wider than 16:9: cut top and bottom
    {1280, 1025, 0, 152, 1280, 720, 1280.0f / 720.0f},  // 0.5 * 305 truncated, not rounded
    {320, 240, 0, 30, 320, 180, 320.0f / 180.0f},
    // Degenerate windows, as a resize can give: never a zero-high viewport.
    {1, 1, 0, 0, 1, 1, 1.0f},
    {0, 0, 0, 0, 1, 1, 1.0f},
    {1, 500, 0, 249, 1, 1, 1.0f},
    {3, 1, 0, 0, 3, 1, 3.0f},
    {500, 0, 0, -140, 500, 281, 500.0f / 281.0f},
    {-5, -5, 0, -3, 1, 1, 1.0f},
};

TEST(ScreenSettingsTest, ComputeViewportLetterboxes)
{
    for (const Letterbox& c : kLetterboxes) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ScreenSettings s;
        s.setSize(c.width, c.height);
        // Any value other than 50 will do: it shows that computeViewport puts the field of view
        // back.
        s.m_fov = 12.0f;
        s.computeViewport();
        EXPECT_EQ(s.m_viewportX, c.x);
        EXPECT_EQ(s.m_viewportY, c.y);
        EXPECT_EQ(s.m_viewportWidth, c.viewportWidth);
        EXPECT_EQ(s.m_viewportHeight, c.viewportHeight);
        EXPECT_FLOAT_EQ(s.m_aspect, c.aspect);
        EXPECT_EQ(s.m_fov, 50.0f);
    }
}

TEST(ScreenSettingsTest, ProjectionOfTheProductionsPlanes)
{
    ScreenSettings s;
    s.setSize(1920, 1080);
    s.computeViewport();
    s.setNear(1.0f);
    s.setFar(200.0f);
    s.buildProjection();
    // Column by column: 1 / tan(25 degrees) = 2.1445 is the vertical scale, and dividing it by
    // 16/9 gives 1.2063. With planes at 1 and 200 the depth terms are -(200 + 1) / (200 - 1) and
    // -2 * 200 * 1 / (200 - 1).
    const float expected[16] = {1.2062851f, 0, 0, 0, 0, 2.1445069f, 0, 0,
                                0, 0, -201.0f / 199.0f, -1, 0, 0, -400.0f / 199.0f, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(s.m_projection[i], expected[i]) << i;
}

// A viewport with zero height would put a division by zero into the aspect and spread infinities
// through the matrix. The minimum of 1 prevents this even for empty and negative windows.
TEST(ScreenSettingsTest, TinyWindowsGiveAFiniteProjection)
{
    for (const Letterbox& c : kLetterboxes) {
        ScreenSettings s;
        s.resize(c.width, c.height);
        s.buildProjection();
        for (float entry : s.m_projection)
            EXPECT_TRUE(std::isfinite(entry)) << c.width << " x " << c.height;
    }
}

TEST(ScreenSettingsTest, ResizeResetsTheFieldOfView)
{
    ScreenSettings s;
    s.resize(1920, 1080);
    s.m_fov = 80.0f;  // as the camera lens effect sets it
    s.resize(800, 600);
    EXPECT_EQ(s.getWidth(), 800);
    EXPECT_EQ(s.getHeight(), 600);
    EXPECT_EQ(s.m_viewportHeight, 450);
    EXPECT_EQ(s.m_fov, 50.0f);
}

TEST(ScreenSettingsTest, Accessors)
{
    ScreenSettings s;
    s.setFullscreen(false);
    s.setAntialiasing(6);
    s.setVSync(false);
    EXPECT_FALSE(s.isFullscreen());
    EXPECT_EQ(s.getAntialiasing(), 6);
    EXPECT_FALSE(s.getVSync());
}

class ScreenSettingsGLTest : public GLTest {
protected:
    // Viewport and matrices outlive the test in the context, so they go back to the full window
    // and to identities.
    void TearDown() override
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
        GLTest::TearDown();
    }
};

TEST_F(ScreenSettingsGLTest, ApplySetsViewportAndProjectionAndLeavesModelViewCurrent)
{
    // Unlike the identity and with differing entries, so a model-view matrix that apply reset or
    // overwrote would show.
    const float marker[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(marker);

    ScreenSettings s;
    s.resize(1280, 1024);
    // The far plane is changed after resize, with no call to buildProjection: apply has to build
    // the matrix itself.
    s.setFar(200.0f);
    s.apply();

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 152);
    EXPECT_EQ(viewport[2], 1280);
    EXPECT_EQ(viewport[3], 720);

    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projection[i], s.m_projection[i]) << i;
    EXPECT_FLOAT_EQ(projection[5], 2.1445069f);
    EXPECT_FLOAT_EQ(projection[10], -201.0f / 199.0f);

    GLint mode;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(modelView[i], marker[i]) << i;
}

TEST_F(ScreenSettingsGLTest, ApplyRebuildsTheProjectionEachTime)
{
    ScreenSettings s;
    s.resize(1920, 1080);
    s.apply();
    // Set directly, as an effect may do between frames. The next apply must use it and not reset
    // it to 50, as resize would.
    s.m_fov = 90.0f;
    s.apply();
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[5], 1.0f);  // 1 / tan(45 degrees)
}

// The letterbox of the shared window: a quad over the whole viewport colours the middle band
// and leaves the bars above and below it alone.
TEST_F(ScreenSettingsGLTest, DrawingFillsOnlyTheLetterbox)
{
    glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    ScreenSettings s;
    s.resize(zztest::kWindowWidth, zztest::kWindowHeight);  // viewport (0, 30, 320, 180)
    s.apply();
    // Replaces the projection that apply loaded. With identity matrices the corners at -1 and 1
    // are exactly the edges of the viewport.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glColor3f(1, 1, 1);

    glReadBuffer(GL_BACK);
    const zztest::RGBA blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    // The band starts at row 30 and is 180 rows high, so its last row is 209. Rows 29 and 210 are
    // the nearest ones in the bars.
    EXPECT_EQ(zztest::readPixel(160, 29), black);
    EXPECT_EQ(zztest::readPixel(160, 30), blue);
    EXPECT_EQ(zztest::readPixel(160, 209), blue);
    EXPECT_EQ(zztest::readPixel(160, 210), black);
}

}  // namespace
