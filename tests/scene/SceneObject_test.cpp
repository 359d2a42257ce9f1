// Matrices of scene objects, computed without GL: local matrix, spin, keyframes, value source,
// parent products, bounds and clones.
#include "zazever/scene/NodeAnimation.h"
#include "zazever/scene/SceneMesh.h"
#include "zazever/scene/SceneObject.h"
#include "zazever/scene/ValueSource.h"

#include "tests/support/CapturedStdout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kPi = 3.1415927f;

// Matrices are column-major, so the translation sits in elements 12 to 14. The helper relies on a
// new Matrix being the identity.
Matrix translation(float x, float y, float z)
{
    Matrix m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// Right-handed rotation by degrees about axis 0 (X), 1 (Y) or 2 (Z), written out element by
// element so that the test does not share the code's helper.
Matrix rotation(int axis, float degrees)
{
    const float a = degrees * kPi / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    Matrix m;
    // For axis 2 this gives i = 0 and j = 1, so the sine lands in element 1 and its negative in
    // element 4: x turns towards y. For axis 1 the pair is z and x, which puts the sine in element
    // 8.
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;  // the plane that turns: i towards j
    m.m[i * 4 + i] = c;
    m.m[i * 4 + j] = s;
    m.m[j * 4 + i] = -s;
    m.m[j * 4 + j] = c;
    return m;
}

// Computes a * b for column-major matrices: row of a times column of b. Applied to a point, b acts
// first and a second.
Matrix mul(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    return r;
}

void expectMatrix(const Matrix& actual, const Matrix& expected)
{
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(actual.m[k], expected.m[k], 1e-5f) << "element " << k;
    }
}

// Turned as well as moved, so that a product taken in the wrong order gives a different matrix and
// the test notices.
Matrix someLocal()
{
    return mul(translation(1, 2, 3), rotation(2, 30));
}

// The expected matrices below are built from this helper, so its direction of rotation is pinned
// down first; a sign error here would make the other tests agree with a wrong result.
TEST(SceneObject, RotationHelperTurnsTheRightWay)
{
    // Rx turns y towards z, Ry turns z towards x, Rz turns x towards y.
    const Matrix rx = rotation(0, 90), ry = rotation(1, 90), rz = rotation(2, 90);
    EXPECT_NEAR(rx.m[6], 1.0f, 1e-6f);  // column y, row z
    EXPECT_NEAR(ry.m[8], 1.0f, 1e-6f);  // column z, row x
    EXPECT_NEAR(rz.m[1], 1.0f, 1e-6f);  // column x, row y
}

// The angle is speed * time in degrees about each axis with a non-zero spin component: speed 2 at
// time 3 gives 6 degrees. Rotation about Y has the opposite sign, and a negative speed gives no
// rotation at all instead of turning backwards.
TEST(SceneObject, UpdateWithoutAnimation)
{
    struct Case {
        const char* what;
        float sx, sy, sz, speed, t;
        Matrix spin;
    } cases[] = {
        {"no spin", 0, 0, 0, 0, 7, Matrix()},
        {"negative speed: no spin", 1, 0, 0, -90, 1, Matrix()},
        {"spin x", 1, 0, 0, 90, 1, rotation(0, 90)},
        {"spin y turns the other way", 0, 1, 0, 90, 1, rotation(1, -90)},
        {"spin about all axes", 1, 1, 1, 2, 3,
         mul(mul(rotation(0, 6), rotation(1, -6)), rotation(2, 6))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject o;
        *o.getLocalMatrix() = someLocal();
        o.setSpin(c.sx, c.sy, c.sz, c.speed);
        o.update(c.t);
        // The spin stands to the right of the local matrix, so the object turns about its own axes
        // and its position stays where the local matrix put it.
        expectMatrix(*o.getWorldMatrix(), mul(someLocal(), c.spin));
    }
}

TEST(SceneObject, UpdateWithAnimation)
{
    NodeAnimation anim;
    anim.addPositionKey(0, Vector3f(1, 2, 3));
    anim.addRotationKey(0, Vector3f(10, 20, 30));
    SceneObject o;
    *o.getLocalMatrix() = translation(100, 0, 0);  // ignored while animated
    o.setAnimation(&anim);
    // With a single key the value holds at any time, so the time of 0.5 plays no part in the
    // result.
    o.update(0.5f);
    // The components of a rotation key do not map straight to axes: x turns about X, y about Z
    // with its sign reversed, and z about Y. The key (10, 20, 30) gives translation * Rz(-20) *
    // Ry(30) * Rx(10), with the X turn acting first on a point.
    expectMatrix(*o.getWorldMatrix(),
                 mul(mul(mul(translation(1, 2, 3), rotation(2, -20)), rotation(1, 30)), rotation(0, 10)));
}

// Without position keys, update replaces only the rotation and takes the translation from the
// world matrix as it stood before the call. The result therefore depends on earlier calls, not on
// the animation and time alone.
TEST(SceneObject, RotationOnlyAnimationKeepsItsTranslation)
{
    NodeAnimation anim;
    anim.addRotationKey(0, Vector3f(0, 0, 90));
    SceneObject o;
    o.setAnimation(&anim);
    o.update(0);
    EXPECT_EQ(o.getWorldPosition().x, 0.0f);  // a new object stays at the origin
    o.setWorldPosition(4, 5, 6, false);
    o.update(0);
    const Vector3f p = o.getWorldPosition();
    // Compared exactly, because the translation is carried over and not recomputed.
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.y, 5.0f);
    EXPECT_EQ(p.z, 6.0f);
}

// Key times are in milliseconds and update takes seconds. The source's value 5.5 stands in for the
// time and is read as 5500 ms, so x = 10 * 5500 / 10000 = 5.5; the time passed in would give 1.
TEST(SceneObject, ValueSourceReplacesTheTime)
{
    NodeAnimation anim;
    anim.setInterpolation(NodeAnimation::LINEAR);
    anim.addPositionKey(0, Vector3f(0, 0, 0));
    anim.addPositionKey(10000, Vector3f(10, 0, 0));
    ValueSource source;
    source.setValue(5.5f);
    SceneObject o;
    o.setAnimation(&anim);
    o.setValueSource(&source);
    o.update(1.0f);
    EXPECT_NEAR(o.getWorldPosition().x, 5.5f, 1e-5f);
}

TEST(SceneObject, UpdateWorldMultipliesTheParentFirst)
{
    SceneObject o;
    *o.getLocalMatrix() = someLocal();
    // The parent both moves and turns, so parent * local and local * parent differ and the order
    // is really tested.
    const Matrix parent = mul(translation(0, 5, 0), rotation(0, 45));
    o.updateWorld(0, parent);
    expectMatrix(*o.getWorldMatrix(), mul(parent, someLocal()));
}

// Setting the rotation rebuilds the world matrix from the angles, so a position set earlier is
// lost. Code that wants both must set the rotation first and the position after it.
TEST(SceneObject, SetWorldRotationDropsTheTranslation)
{
    SceneObject parent, child;
    parent.addChild(&child);
    child.setParent(&parent);
    // The last argument passes the call on to the children, which take the same absolute values.
    parent.setWorldPosition(1, 2, 3, true);
    EXPECT_EQ(child.getWorldPosition().z, 3.0f);  // the same values, not offsets
    parent.setWorldRotation(0, 90, 0, true);
    // The angle about Y is applied with the opposite sign, as it is for the spin.
    expectMatrix(*parent.getWorldMatrix(), rotation(1, -90));
    expectMatrix(*child.getWorldMatrix(), rotation(1, -90));
}

// Bounds come from the mesh box plus the local translations up the parent chain: x is -1 + 5 = 4
// to 1 + 5 = 6, and y is -1 + 2 = 1 to 1 + 2 = 3. No update is called, so the world matrices play
// no part.
TEST(SceneObject, BoundsAddTheAncestorsTranslations)
{
    SceneMesh mesh;
    mesh.setBoundsMin(-1, -1, -1);
    mesh.setBoundsMax(1, 1, 1);
    SceneObject parent, child;
    parent.setLocalPosition(0, 2, 0);
    child.setLocalPosition(5, 0, 0);
    child.setMesh(&mesh);
    // The parent link alone is enough for the bounds; the parent's child list is left empty here.
    child.setParent(&parent);
    const Vector3f lo = child.getBoundsMin(), hi = child.getBoundsMax();
    EXPECT_EQ(lo.x, 4.0f);
    EXPECT_EQ(lo.y, 1.0f);
    EXPECT_EQ(lo.z, -1.0f);
    EXPECT_EQ(hi.x, 6.0f);
    EXPECT_EQ(hi.y, 3.0f);
    EXPECT_EQ(parent.getBoundsMax().x, 0.0f);  // no mesh
}

// A clone points to the same mesh, material, animation and children as its source and copies the
// visibility, but the id and the local position start at their defaults.
TEST(SceneObject, CloneSharesChildrenAndReferences)
{
    SceneMesh mesh;
    Material material;
    NodeAnimation anim;
    SceneObject source, a, b, other;
    source.setMesh(&mesh);
    source.setMaterial(&material);
    source.setAnimation(&anim);
    source.setId(4);
    source.setLocalPosition(1, 1, 1);
    source.setVisible(false, false);
    source.addChild(&a);
    source.addChild(&b);
    SceneObject* copy = source.clone("copy");
    EXPECT_EQ(copy->getName(), "copy");
    EXPECT_EQ(copy->getMesh(), &mesh);
    EXPECT_EQ(copy->getMaterial(), &material);
    EXPECT_EQ(copy->getAnimation(), &anim);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->getId(), 0);
    EXPECT_EQ(copy->getLocalPosition().x, 0.0f);
    ASSERT_EQ(copy->getChildCount(), 2);
    EXPECT_EQ(copy->getChild(0), &a);
    // The list of children is the clone's own even though its entries are shared, so replacing one
    // there leaves the source's list alone.
    copy->setChild(&other, 0);
    EXPECT_EQ(copy->getChild(0), &other);
    EXPECT_EQ(source.getChild(0), &a);
    // The children, mesh, material and animation are local variables of the test, so deleting the
    // clone must not delete what it points to.
    delete copy;
}

TEST(SceneObject, VisibilityRecursesOnlyWhenAsked)
{
    SceneObject parent, child;
    parent.addChild(&child);
    parent.setVisible(false, false);
    // The child keeps its own flag when only the parent is hidden, so isVisible does not tell
    // whether an ancestor is hidden.
    EXPECT_TRUE(child.isVisible());
    parent.setVisibleRecursive(false);
    EXPECT_FALSE(child.isVisible());
}

TEST(SceneObject, PrintMatrixRowByRow)
{
    SceneObject o;
    o.setLocalPosition(1.5f, 0, 0);
    // The capture has to begin before printMatrix writes.
    zztest::CapturedStdout captured;
    o.printMatrix();
    // Storage is column-major but the text is by rows, so the x translation in element 12 ends the
    // first line.
    EXPECT_EQ(captured.text(),
              "Matrix {\n  [1, 0, 0, 1.5]\n  [0, 1, 0, 0]\n  [0, 0, 1, 0]\n  [0, 0, 0, 1]\n}\n\n");
}

TEST(SceneObject, DefaultMaterialIsRed)
{
    const Vector3f d = SceneObject::defaultMaterial.getDiffuse();
    EXPECT_EQ(d.x, 1.0f);
    EXPECT_EQ(d.y, 0.0f);
}

}  // namespace
