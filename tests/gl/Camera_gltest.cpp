/*
 * Compares the camera's view matrix with one built from OpenGL's own rotation and translation
 * calls, and checks its position, speed, orientation and printed text. The tests that call apply
 * use a fixture that starts and ends with an identity model-view matrix, because apply multiplies
 * into the current matrix instead of replacing it. Tests that only change angles or print use no
 * GL fixture.
 */
#include "zazever/gl/Camera.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/GLTest.h"

#include <cmath>

namespace {


// Wrapping the array in a struct lets a helper return all 16 elements by value. They are in
// OpenGL's column-major order.
struct Matrix16 {
    GLfloat m[16];
};

Matrix16 modelView()
{
    Matrix16 r;
    glGetFloatv(GL_MODELVIEW_MATRIX, r.m);
    return r;
}

void expectNear(const Matrix16& actual, const Matrix16& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

class CameraTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        zztest::GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        zztest::GLTest::TearDown();
    }
};

// The view OpenGL's own rotations and translation give for a camera at that position.
Matrix16 referenceView(float pitch, float heading, float x, float y, float z)
{
    // Model-view must already be the current matrix mode, since these calls act on the current
    // stack while modelView reads the model-view one. Push and pop leave the caller's matrix as it
    // was, so the order in which expectNear's arguments are evaluated does not matter.
    glPushMatrix();
    glLoadIdentity();
    glRotatef(pitch, 1, 0, 0);
    glRotatef(heading, 0, 1, 0);
    glTranslatef(-x, -y, -z);
    // Read before the pop, which discards this matrix.
    const Matrix16 r = modelView();
    glPopMatrix();
    return r;
}

TEST_F(CameraTest, ApplySetsTheViewAndMovesAlongTheViewingDirection)
{
    const struct {
        float pitch, heading, speed;
        float start[3];
        float moved[3];  // the position after one apply
    } cases[] = {
        {0, 0, 0, {0, 0, 0}, {0, 0, 0}},
        {0, 0, 0, {1, 2, 3}, {1, 2, 3}},
        {0, 0, 1, {0, 0, 0}, {0, 0, -1}},  // looks along -z
        {0, 90, 1, {0, 0, 0}, {1, 0, 0}},
        {90, 0, 1, {0, 0, 0}, {0, -1, 0}},
        {0, 180, 2, {5, 0, 0}, {5, 0, 2}},
        {30, 60, 10, {1, 1, 1},
         {1 + 10 * std::sin(60 * 3.1415927f / 180) * std::cos(30 * 3.1415927f / 180),
          1 - 10 * std::sin(30 * 3.1415927f / 180),
          1 - 10 * std::cos(60 * 3.1415927f / 180) * std::cos(30 * 3.1415927f / 180)}},
        {-45, -120, 0, {4, -5, 6}, {4, -5, 6}},
    };
    // The view is expected at the moved position, so apply has to step first and build the matrix
    // afterwards. For pitch 30, heading 60 and speed 10 from (1, 1, 1), the step ends at about
    // (8.5, -4, -3.33): a positive pitch looks down, a positive heading turns towards +x.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", heading " << c.heading << ", speed " << c.speed);
        Camera camera;
        camera.setPosition(c.start[0], c.start[1], c.start[2]);
        camera.setPitch(c.pitch);
        camera.setHeading(c.heading);
        camera.changeSpeed(c.speed);
        glLoadIdentity();
        camera.apply();
        expectNear(modelView(), referenceView(c.pitch, c.heading, c.moved[0], c.moved[1], c.moved[2]));
        const Vector3f position = camera.getPosition();
        EXPECT_NEAR(position.x, c.moved[0], 1e-5f);
        EXPECT_NEAR(position.y, c.moved[1], 1e-5f);
        EXPECT_NEAR(position.z, c.moved[2], 1e-5f);
    }
}

TEST_F(CameraTest, ApplyMultipliesTheCurrentMatrixInModelViewMode)
{
    Camera camera;
    camera.setPosition(1, 2, 3);
    camera.setHeading(30);
    glLoadIdentity();
    glTranslatef(0, 0, -5);
    glMatrixMode(GL_PROJECTION);  // apply switches to the model-view matrix itself
    camera.apply();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    const Matrix16 applied = modelView();
    // This relies on apply having left model-view mode on; otherwise the reference would be built
    // on the projection stack. The speed is 0, so the position stays (1, 2, 3).
    glLoadIdentity();
    glTranslatef(0, 0, -5);
    glRotatef(30, 0, 1, 0);
    glTranslatef(-1, -2, -3);
    expectNear(applied, modelView());
}

TEST_F(CameraTest, EveryApplyMovesBySpeedAgain)
{
    Camera camera;
    camera.changeSpeed(2);
    camera.apply();
    // Removes the view of the first apply, which would otherwise be multiplied with the second.
    // The position goes from z = 0 to -2 and then to -4.
    glLoadIdentity();
    camera.apply();
    expectNear(modelView(), referenceView(0, 0, 0, 0, -4));
}

// After apply the camera keeps the heading-then-pitch rotation, not the pitch-then-heading one
// that went into OpenGL.
TEST_F(CameraTest, OrientationAndMatrixAreHeadingThenPitch)
{
    const float pitch = 30, heading = 60;
    Camera camera;
    camera.setPitch(pitch);
    camera.setHeading(heading);
    camera.apply();

    // Dividing by 360 instead of 180 gives the half angles a quaternion needs, here 15 and 30
    // degrees. The order is w, x, y, z, and the negative last element marks heading-then-pitch;
    // the opposite order would make it positive.
    const float a = pitch * 3.1415927f / 360, b = heading * 3.1415927f / 360;
    const float expected[4] = {std::cos(b) * std::cos(a), std::cos(b) * std::sin(a),
                               std::sin(b) * std::cos(a), -std::sin(b) * std::sin(a)};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(camera.getOrientation()[i], expected[i], 1e-6f) << i;

    glLoadIdentity();
    glRotatef(heading, 0, 1, 0);
    glRotatef(pitch, 1, 0, 0);
    Matrix16 stored;
    for (int i = 0; i < 16; ++i)
        stored.m[i] = camera.getMatrix()[i];
    expectNear(stored, modelView());
}

TEST(CameraChangeTest, ChangesAreLimitedPerCall)
{
    const struct {
        const char* name;
        void (*change)(Camera&, float);
        float (*value)(Camera&);
        float delta, expected;
    } cases[] = {
        {"heading -20", [](Camera& c, float d) { c.changeHeading(d); }, [](Camera& c) { return c.getHeading(); }, -20, -5},
        {"heading 5", [](Camera& c, float d) { c.changeHeading(d); }, [](Camera& c) { return c.getHeading(); }, 5, 5},
        {"pitch 3", [](Camera& c, float d) { c.changePitch(d); }, [](Camera& c) { return c.getPitch(); }, 3, 3},
        {"pitch -4.5", [](Camera& c, float d) { c.changePitch(d); }, [](Camera& c) { return c.getPitch(); }, -4.5f, -4.5f},
        {"pitch 50", [](Camera& c, float d) { c.changePitch(d); }, [](Camera& c) { return c.getPitch(); }, 50, 5},
    };
    // A fresh camera for each row keeps one change from adding to the next. The limit is 5 either
    // way: -20 becomes -5 and 50 becomes 5, while 5 itself passes unchanged.
    for (const auto& c : cases) {
        Camera camera;
        c.change(camera, c.delta);
        EXPECT_EQ(c.value(camera), c.expected) << c.name;
    }
}

TEST_F(CameraTest, SpeedChangeIsLimitedToOneHundred)
{
    Camera camera;
    camera.changeSpeed(-500);  // -100
    // The camera looks along -z, so a speed of -100 carries it backwards to z = 100.
    camera.apply();
    expectNear(modelView(), referenceView(0, 0, 0, 0, 100));
}

TEST(CameraChangeTest, AnglesAreNotBounded)
{
    Camera camera;
    // Each step equals the per-call limit, so nothing is cut off: 80 * 5 = 400, with no wrap at
    // 360.
    for (int i = 0; i < 80; ++i)
        camera.changeHeading(5);
    EXPECT_EQ(camera.getHeading(), 400.0f);
}

TEST_F(CameraTest, ResetKeepsTheLastOrientation)
{
    Camera camera;
    camera.setPosition(1, 2, 3);
    camera.setPitch(90);
    camera.changeSpeed(7);
    camera.apply();
    // About 0.707, the cosine of half of 90 degrees. An orientation put back to identity would
    // have 1 here, so the later comparison can tell the two apart.
    const float w = camera.getOrientation()[0];
    camera.reset();
    EXPECT_EQ(camera.getPitch(), 0.0f);
    EXPECT_EQ(camera.getHeading(), 0.0f);
    EXPECT_EQ(camera.getOrientation()[0], w);
    glLoadIdentity();
    camera.apply();  // speed and position are 0 again
    expectNear(modelView(), referenceView(0, 0, 0, 0, 0));
}

TEST(CameraPrintTest, PrintsPositionAndAngles)
{
    Camera camera;
    camera.setPosition(1, 2.5f, -3);
    camera.setPitch(10);
    camera.setHeading(20);
    zztest::CapturedStdout captured;
    camera.print();
    EXPECT_EQ(captured.text(), "Camera : [1,2.5,-3], pitch = 10, heading = 20\n");
}

}  // namespace
