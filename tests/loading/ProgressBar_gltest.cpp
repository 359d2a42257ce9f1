// The loading bar: its step accounting and the pixels its base drawing leaves on screen.
#include "zazever/loading/ProgressBar.h"

#include "tests/support/GLTest.h"

#include <vector>

using zztest::GLTest;
using zztest::readPixel;
using zztest::RGBA;
using zztest::kBlack;
using zztest::kWhite;

namespace {

// Records the fraction of every draw instead of drawing.
class RecordingBar : public ProgressBar {
public:
    RecordingBar(int total) : ProgressBar(0.09f, 1.2f, 0.0f, total) {}
    void draw() override { fractions.push_back(m_fraction); }
    int current() const { return m_current; }
    std::vector<float> fractions;
};

// The bar swaps the window's buffers itself, after which their content is undefined; so it draws
// into an offscreen framebuffer of the window's size here, which the swap leaves alone.
class ProgressBarDraw : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glGenFramebuffersEXT(1, &m_framebuffer);
        glGenRenderbuffersEXT(2, m_renderbuffers);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, m_renderbuffers[0]);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, zztest::kWindowWidth, zztest::kWindowHeight);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                                     m_renderbuffers[0]);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, m_renderbuffers[1]);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, zztest::kWindowWidth,
                                 zztest::kWindowHeight);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                     m_renderbuffers[1]);
        ASSERT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
    }
    void TearDown() override
    {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glDeleteRenderbuffersEXT(2, m_renderbuffers);
        glDeleteFramebuffersEXT(1, &m_framebuffer);
        GLTest::TearDown();
    }

private:
    GLuint m_framebuffer = 0;
    GLuint m_renderbuffers[2] = {0, 0};
};

// The bar clears to black with alpha 0.
RGBA barPixel(int x, int y)
{
    RGBA c = readPixel(x, y);
    c.a = 255;
    return c;
}

}  // namespace

TEST(ProgressBarStep, DrawsEachFractionBeforeCountingAndStopsAtTheTotal)
{
    RecordingBar bar(3);
    for (int i = 0; i < 4; ++i)
        bar.step();
    ASSERT_EQ(bar.fractions.size(), 3u);
    EXPECT_FLOAT_EQ(bar.fractions[0], 0.0f);
    EXPECT_FLOAT_EQ(bar.fractions[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(bar.fractions[2], 2.0f / 3.0f);
    EXPECT_EQ(bar.current(), 3);
}

TEST(ProgressBarStep, SetTotalChangesWhereStepsStop)
{
    RecordingBar bar(1);
    bar.setTotal(2);
    bar.step();
    bar.step();
    bar.step();
    EXPECT_EQ(bar.fractions.size(), 2u);
    EXPECT_FLOAT_EQ(bar.fractions[1], 0.5f);
}

TEST(ProgressBarFiles, BaseBarNeedsNoFiles)
{
    ProgressBar bar;
    EXPECT_EQ(bar.getFileCount(), 0);
}

// The loader's plain bar (0.09, 1.2, 0.0) in the 320x240 window: frame x 64..256, y 114.6..125.4;
// inside x 65.6..254.4, y 116..124; the fill at one half ends at x 160.
TEST_F(ProgressBarDraw, PlainBarAtOneHalfFillsTheLeftHalfOfItsInside)
{
    class HalfBar : public ProgressBar {
    public:
        HalfBar() : ProgressBar(0.09f, 1.2f, 0.0f, 2) { m_current = 1; }
    } bar;
    bar.step();  // fraction 1/2, drawn and swapped

    EXPECT_EQ(barPixel(100, 120), kWhite) << "fill";
    EXPECT_EQ(barPixel(158, 120), kWhite) << "fill, just before its end";
    EXPECT_EQ(barPixel(162, 120), kBlack) << "inside, past the fill";
    EXPECT_EQ(barPixel(250, 120), kBlack) << "inside, right end";
    EXPECT_EQ(barPixel(64, 120), kWhite) << "frame, left edge";
    EXPECT_EQ(barPixel(255, 120), kWhite) << "frame, right edge";
    EXPECT_EQ(barPixel(200, 115), kWhite) << "frame, bottom edge";
    EXPECT_EQ(barPixel(62, 120), kBlack) << "cleared, left of the bar";
    EXPECT_EQ(barPixel(160, 128), kBlack) << "cleared, above the bar";
}

// The default bar is 1.8 wide and 0.125 high at y -0.9: frame y -0.9625..-0.8375, that is
// pixel rows 4.5..19.5, x 16..304.
TEST_F(ProgressBarDraw, DefaultBarSitsAtTheBottom)
{
    ProgressBar bar;
    bar.draw();
    EXPECT_EQ(barPixel(160, 5), kWhite) << "frame, bottom edge";
    EXPECT_EQ(barPixel(16, 12), kWhite) << "frame, left edge";
    EXPECT_EQ(barPixel(160, 3), kBlack) << "below the bar";
    EXPECT_EQ(barPixel(160, 21), kBlack) << "above the bar";
    EXPECT_EQ(barPixel(160, 12), kBlack) << "inside, nothing filled yet";
}

TEST_F(ProgressBarDraw, LeavesDepthStateAndMatricesAsItFoundThem)
{
    glEnable(GL_DEPTH_TEST);
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);  // a depth clear by the bar would now show as 1.0
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -3, 3, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    GLfloat projection[16];
    GLfloat modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);

    ProgressBar bar;
    bar.draw();

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat projectionAfter[16];
    GLfloat modelviewAfter[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(projectionAfter[i], projection[i]) << i;
        EXPECT_FLOAT_EQ(modelviewAfter[i], modelview[i]) << i;
    }
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    // Drawn at depth 0.5 behind the stored 0.25, the bar writes no depth; nor does it clear it.
    GLfloat depth = 0;
    glReadPixels(160, 12, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    EXPECT_NEAR(depth, 0.25f, 1e-4f);
}
