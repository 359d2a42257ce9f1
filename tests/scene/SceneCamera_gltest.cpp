// The scene camera's view transforms, read back from the model-view matrix.
#include "zazever/scene/NodeAnimation.h"
#include "zazever/scene/SceneCamera.h"
#include "zazever/scene/SceneObject.h"

#include "tests/support/GLTest.h"

namespace {

// Every test here starts from an identity model-view matrix, so what it reads back is the product
// of the camera's own GL calls.
class SceneCameraTest : public zztest::GLTest {
protected:
    // The base set-up runs first because the GL calls after it need its context.
    void SetUp() override
    {
        zztest::GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    static Matrix modelView()
    {
        // GL returns the matrix column by column, so elements 12 to 14 hold the translation.
        Matrix m;
        glGetFloatv(GL_MODELVIEW_MATRIX, m.m);
        return m;
    }
};

void expectMatrix(const Matrix& a, const float (&e)[16])
{
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(a.m[k], e[k], 1e-5f) << "element " << k;
    }
}

TEST_F(SceneCameraTest, WithoutAnimationLooksDownTheYAxis)
{
    SceneCamera camera("cam");
    // A translation in the stored matrix would show up in elements 12 to 14 if apply used it; the
    // expected matrix has zeros there.
    camera.getMatrix()->m[12] = 9;  // stored only
    camera.apply(3.0f);
    // glRotatef(90, 1, 0, 0): y turns to z.
    const float e[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    expectMatrix(modelView(), e);
}

TEST_F(SceneCameraTest, AnimationMovesTheEye)
{
    NodeAnimation anim;
    anim.addPositionKey(0, Vector3f(1, 2, 3));
    anim.addRotationKey(0, Vector3f(90, 0, 0));  // cancels the 90 degrees about X
    SceneCamera camera("cam");
    camera.setAnimation(&anim);
    camera.apply(0.0f);
    // With the rotation cancelled, only the move by the negated eye position is left: the eye (1,
    // 2, 3) gives (-1, -2, -3).
    const float e[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
    expectMatrix(modelView(), e);
}

TEST_F(SceneCameraTest, ObjectViewInvertsTheWorldMatrix)
{
    SceneObject object;
    object.getWorldMatrix()->m[12] = 5;
    SceneCamera camera("cam");
    camera.applyObjectView(&object, 0, 0, 0, 0, 0, 0);
    // The object stands at x = 5, so its inverse moves the world by -5.
    const float e[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, 0, 0, 1};
    expectMatrix(modelView(), e);

    // A turned and moved object: view * world is the offset transform alone.
    glLoadIdentity();
    // The rotation is set before the position because setWorldRotation drops the translation; in
    // the other order the object would end up at the origin.
    object.setWorldRotation(0, 0, 90, false);
    object.setWorldPosition(1, 2, 3, false);
    camera.applyObjectView(&object, 0, 0, -4, 0, 0, 0);
    // glMultMatrixf multiplies on the right, which gives offset * inverse(world) * world, and the
    // last two factors cancel.
    glMultMatrixf(object.getWorldMatrix()->m);
    const float offset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -4, 1};
    expectMatrix(modelView(), offset);
}

}  // namespace
