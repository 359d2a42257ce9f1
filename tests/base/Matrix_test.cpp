// Matrix: column-major layout, the per-axis rotation conventions and transform.
#include "zazever/base/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kPi = 3.1415927f;

void expectIdentity(const Matrix& m)
{
    // In a 4x4 array of 16 the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(m.m[k], (k % 5 == 0) ? 1.0f : 0.0f) << "element " << k;
    }
}

void expectNear(const Vector3f& got, float x, float y, float z)
{
    // A tolerance is needed because kPi / 2 is rounded, so its cosine is tiny but not exactly 0.
    EXPECT_NEAR(got.x, x, 1e-6f);
    EXPECT_NEAR(got.y, y, 1e-6f);
    EXPECT_NEAR(got.z, z, 1e-6f);
}

}  // namespace

TEST(Matrix, ConstructedAsIdentityAndZeroRotationKeepsIt)
{
    Matrix m;
    expectIdentity(m);
    // The setters store -sin(0), which is -0.0f; it compares equal to 0.0f, so the exact check
    // still holds.
    m.setRotationX(0.0f);
    m.setRotationY(0.0f);
    m.setRotationZ(0.0f);
    expectIdentity(m);
}

TEST(Matrix, RotationSettersWriteOnlyTheirFourElements)
{
    struct Case {
        const char* axis;
        void (Matrix::*set)(float);
        // Indices into m, column by column: element 6 is column 1, row 2. Each axis swaps in its
        // own four and leaves the other twelve.
        int cos1, cos2, sin, minusSin;
    };
    const Case cases[] = {
        {"X", &Matrix::setRotationX, 5, 10, 6, 9},
        {"Y", &Matrix::setRotationY, 0, 10, 2, 8},
        {"Z", &Matrix::setRotationZ, 0, 5, 1, 4},
    };
    const float a = 0.3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        Matrix m;
        for (int k = 0; k < 16; ++k) {
            m.m[k] = 100.0f + k;  // marks every element the setter must leave alone
        }
        (m.*c.set)(a);
        for (int k = 0; k < 16; ++k) {
            if (k == c.cos1 || k == c.cos2) {
                EXPECT_EQ(m.m[k], std::cos(a)) << k;
            } else if (k == c.sin) {
                EXPECT_EQ(m.m[k], std::sin(a)) << k;
            } else if (k == c.minusSin) {
                EXPECT_EQ(m.m[k], -std::sin(a)) << k;
            } else {
                EXPECT_EQ(m.m[k], 100.0f + k) << k;
            }
        }
    }
}

TEST(Matrix, XOverYKeepsTheYElementsOutsideTheXBlock)
{
    const float a = 0.4f, b = 1.1f;
    Matrix m;
    // The second setter overwrites instead of multiplying: m[10] changes from cos(b) to cos(a),
    // while 0, 2 and 8 keep the Y values. The result depends on call order and is not the product
    // of the two rotations.
    m.setRotationY(b);
    m.setRotationX(a);
    EXPECT_EQ(m.m[0], std::cos(b));
    EXPECT_EQ(m.m[2], std::sin(b));
    EXPECT_EQ(m.m[8], -std::sin(b));
    EXPECT_EQ(m.m[5], std::cos(a));
    EXPECT_EQ(m.m[6], std::sin(a));
    EXPECT_EQ(m.m[9], -std::sin(a));
    EXPECT_EQ(m.m[10], std::cos(a));
}

// X and Z turn right-handed; Y turns the other way (x towards +z), which the callers rely on.
TEST(Matrix, QuarterTurnsFollowEachAxisConvention)
{
    Matrix x, y, z;
    x.setRotationX(kPi / 2);
    y.setRotationY(kPi / 2);
    z.setRotationZ(kPi / 2);
    expectNear(x.transform(Vector3f(0, 1, 0)), 0, 0, 1);
    expectNear(z.transform(Vector3f(1, 0, 0)), 0, 1, 0);
    expectNear(y.transform(Vector3f(1, 0, 0)), 0, 0, 1);
    expectNear(y.transform(Vector3f(0, 0, 1)), -1, 0, 0);
}

TEST(Matrix, TransformIgnoresTranslationAndTheBottomRow)
{
    Matrix m;
    // Elements 3, 7 and 11 are the bottom row and 12 to 14 the translation. Had the translation
    // been applied, x would come out as 6, not 1.
    m.m[3] = m.m[7] = m.m[11] = 9.0f;
    m.m[12] = 5.0f;
    m.m[13] = -6.0f;
    m.m[14] = 7.0f;
    m.m[15] = 3.0f;
    expectNear(m.transform(Vector3f(1, 2, 3)), 1, 2, 3);
}

TEST(Matrix, TransformIsMatrixTimesColumnVector)
{
    Matrix m;
    for (int k = 0; k < 16; ++k) {
        // Distinct values expose a swapped layout: row 0 is (1, 5, 9) and gives 951, whereas
        // reading by rows would use (1, 2, 3) and give 321.
        m.m[k] = float(k + 1);
    }
    // row i = (m[i], m[i+4], m[i+8]) applied to (1, 10, 100)
    expectNear(m.transform(Vector3f(1, 10, 100)), 1 + 50 + 900, 2 + 60 + 1000, 3 + 70 + 1100);
}
