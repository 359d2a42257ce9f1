// Playing a camera path on the registry's camera: the model-view matrix after each update is
// compared with the pose built from OpenGL's own rotations and translation.
#include "zazever/paths/Animation.h"
#include "zazever/paths/AnimationKeyframe.h"
#include "zazever/gl/Camera.h"
#include "zazever/paths/CameraAnimator.h"
#include "zazever/base/VLMZazever.h"
#include "tests/support/CameraView.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/GLMatrix.h"
#include "tests/support/GLTest.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using Matrix16 = std::array<float, 16>;

// Plays a three-key path through a CameraAnimator and compares the model-view matrix with one
// built separately from the expected pose. An unsigned argument to update is a time in
// milliseconds within the span, while a double is taken directly as the fraction of the path. The
// matrix is set to identity before each checked update, so what is read back comes from that call
// alone. The camera is global and keeps its pose between tests, so the fixture resets it on both
// sides.
Matrix16 identity()
{
    return Matrix16{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void expectMatrixNear(const Matrix16& actual, const Matrix16& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << "element " << i;
}

class CameraAnimatorTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        VLMZazever::camera.reset();
        // Three keys: along x while turning, pitching down on the way.
        m_path.addKeyframe(new AnimationKeyframe(Vector3f(0, 0, 0), 0, 0));
        m_path.addKeyframe(new AnimationKeyframe(Vector3f(10, 2, -4), -10, 45));
        m_path.addKeyframe(new AnimationKeyframe(Vector3f(20, 4, -8), -20, 90));
        m_animator.setAnimation(&m_path);
        // The span is 2000 ms long, so 11500 is fraction 0.75. Over two linear segments that is
        // 1.5, half way from key 1 to key 2: x = 15, heading = 67.5.
        m_animator.setStart(10000);
        m_animator.setEnd(12000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        VLMZazever::camera.reset();
        GLTest::TearDown();
    }

    Animation m_path;
    CameraAnimator m_animator;
};

}  // namespace

TEST_F(CameraAnimatorTest, PlaysThePathOverItsSpan)
{
    struct Case {
        unsigned int ms;
        float x, y, z, pitch, heading;
    } cases[] = {
        {10000, 0, 0, 0, 0, 0},              // the start: key 0
        {11000, 10, 2, -4, -10, 45},         // half way: key 1
        {11500, 15, 3, -6, -15, 67.5f},      // three quarters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        glLoadIdentity();
        m_animator.update(c.ms);
        expectMatrixNear(zztest::glMatrix(GL_MODELVIEW_MATRIX), zztest::cameraView(c.x, c.y, c.z, c.pitch, c.heading));
        EXPECT_NEAR(VLMZazever::camera.getHeading(), c.heading, 1e-4);
    }
}

TEST_F(CameraAnimatorTest, OutsideTheSpanTheCameraIsNotApplied)
{
    // The u suffix selects the millisecond overload. 9999 and 12001 are the nearest times outside,
    // as both ends belong to the span.
    for (unsigned int ms : {0u, 9999u, 12001u}) {
        SCOPED_TRACE(ms);
        glLoadIdentity();
        m_animator.update(ms);
        expectMatrixNear(zztest::glMatrix(GL_MODELVIEW_MATRIX), identity());
    }
}

TEST_F(CameraAnimatorTest, TheEndOfTheSpanKeepsTheLastPoseAndStillApplies)
{
    // Leaves a known pose in the path. The identity loaded next clears only the matrix, so the
    // pose can still be applied again.
    m_animator.update(11500u);
    glLoadIdentity();
    zztest::CapturedStdout captured;
    m_animator.update(12000u);  // fraction 1: out of range for the path
    EXPECT_EQ(captured.text(), "OUT OF RANGE 2\n");
    expectMatrixNear(zztest::glMatrix(GL_MODELVIEW_MATRIX), zztest::cameraView(15, 3, -6, -15, 67.5f));
}

TEST_F(CameraAnimatorTest, FractionsAreClampedAndNaNIsIgnored)
{
    // Moves away from the start first. Without the clamp, -0.5 would be out of range and the pose
    // of 0.75 would show up instead of the first key.
    m_animator.update(0.75);
    glLoadIdentity();
    m_animator.update(-0.5);  // evaluates at 0
    expectMatrixNear(zztest::glMatrix(GL_MODELVIEW_MATRIX), zztest::cameraView(0, 0, 0, 0, 0));

    glLoadIdentity();
    m_animator.update(std::numeric_limits<double>::quiet_NaN());
    // An untouched matrix means the camera was not applied, unlike at the end of the span, where
    // the old pose is applied again.
    expectMatrixNear(zztest::glMatrix(GL_MODELVIEW_MATRIX), identity());
    EXPECT_FALSE(std::isnan(VLMZazever::camera.getPitch()));
}

TEST_F(CameraAnimatorTest, ASpanOfOneInstantPlaysThePathStart)
{
    // A pose other than the start, so that the check below proves the path was evaluated anew.
    m_animator.update(0.75);
    m_animator.setStart(TimeCode(11000u));
    // Start and end are equal, so the span's length is 0 and dividing by it would give NaN. The
    // expected result is fraction 0.
    m_animator.setEnd(TimeCode(11000u));
    glLoadIdentity();
    m_animator.update(11000u);
    expectMatrixNear(zztest::glMatrix(GL_MODELVIEW_MATRIX), zztest::cameraView(0, 0, 0, 0, 0));
    EXPECT_FALSE(std::isnan(VLMZazever::camera.getPitch()));
}

TEST_F(CameraAnimatorTest, WithoutAnAnimationNothingHappens)
{
    // No animation is set, so both overloads must return without applying the camera.
    CameraAnimator empty;
    empty.update(0.5);
    empty.update(0u);
    expectMatrixNear(zztest::glMatrix(GL_MODELVIEW_MATRIX), identity());
}
