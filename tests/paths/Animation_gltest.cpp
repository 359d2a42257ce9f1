// The debug drawing of camera paths, rendered and read back.
#include "zazever/paths/Animation.h"
#include "zazever/paths/AnimationKeyframe.h"
#include "tests/support/GLTest.h"

using zztest::readPixel;
using zztest::RGBA;

namespace {

const RGBA kLit{255, 255, 255, 255};
const RGBA kDark{0, 0, 0, 255};

// Pixel column of an x in normalised device coordinates.
int column(float x)
{
    return static_cast<int>((x + 1.0f) * 0.5f * zztest::kWindowWidth);
}

class AnimationDrawTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        glReadBuffer(GL_BACK);
    }

    // Keys across the middle row of the window, at the given x positions.
    void addKeysOnTheMiddleRow(std::initializer_list<float> xs)
    {
        for (float x : xs)
            m_path.addKeyframe(new AnimationKeyframe(Vector3f(x, 0, 0), 0, 0));
    }

    // Draws and checks that the call restores what it changes.
    void draw(void (Animation::*drawing)())
    {
        GLint depthBefore = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        (m_path.*drawing)();
        GLint depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore);
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 1.0f);
    }

    Animation m_path;
};

}  // namespace

TEST_F(AnimationDrawTest, LinearPathJoinsNeighbouringKeys)
{
    addKeysOnTheMiddleRow({-0.8f, -0.2f, 0.4f});
    draw(&Animation::drawLinearPath);
    const int row = zztest::kWindowHeight / 2;
    EXPECT_EQ(readPixel(column(-0.5f), row), kLit);
    EXPECT_EQ(readPixel(column(0.1f), row), kLit);
    EXPECT_EQ(readPixel(column(0.7f), row), kDark);        // past the last key
    EXPECT_EQ(readPixel(column(0.1f), row + 20), kDark);  // off the path
}

TEST_F(AnimationDrawTest, SplinePathFollowsItsSegmentsAndLeavesTheLastPoint)
{
    // Five keys: one segment (keys 0..3), drawn from key 0, then along the curve from key 1
    // towards key 2.
    addKeysOnTheMiddleRow({-0.8f, -0.4f, 0.0f, 0.4f, 0.8f});
    draw(&Animation::drawSplinePath);
    const int row = zztest::kWindowHeight / 2;
    EXPECT_EQ(readPixel(column(-0.6f), row), kLit);
    EXPECT_EQ(readPixel(column(-0.2f), row), kLit);
    EXPECT_EQ(readPixel(column(0.2f), row), kDark);
    // The last point drawn is step 0.9 of the segment.
    EXPECT_NEAR(m_path.getPosition().x, -0.04f, 1e-5);
}

TEST_F(AnimationDrawTest, SplinePathNeedsFiveKeys)
{
    addKeysOnTheMiddleRow({-0.8f, -0.4f, 0.0f, 0.4f});
    draw(&Animation::drawSplinePath);
    for (float x : {-0.6f, -0.2f, 0.2f})
        EXPECT_EQ(readPixel(column(x), zztest::kWindowHeight / 2), kDark) << x;
}
