// The small vector types: arithmetic of Vector3f, the zero-vector normalize, and the float-array
// views that OpenGL reads.
#include "zazever/base/Vector2f.h"
#include "zazever/base/Vector3f.h"
#include "zazever/base/Vector4f.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// EXPECT_FLOAT_EQ allows a few units of rounding in the last place, so computed values such as 3 /
// 5 match 0.6f.
void expectVec(const Vector3f& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

}  // namespace

TEST(Vector3f, ConstructionAndIndexing)
{
    expectVec(Vector3f(), 0, 0, 0);
    Vector3f v(1, 2, 3);
    expectVec(v, 1, 2, 3);
    v[0] = 4;
    v[1] = 5;
    v[2] = 6;
    expectVec(v, 4, 5, 6);
    const Vector3f& c = v;
    // Equal addresses show that the const operator[] refers to the member itself and not to a
    // copy.
    EXPECT_EQ(&c[1], &v.y);
    const float* array = &v.x;  // OpenGL takes the vector as a float[3]
    EXPECT_EQ(array[2], 6.0f);
}

TEST(Vector3f, Arithmetic)
{
    const Vector3f a(1, 2, 3), b(-4, 0.5f, 2);
    expectVec(a + b, -3, 2.5f, 5);
    expectVec(a - b, 5, 1.5f, 1);
    expectVec(a * 2.0f, 2, 4, 6);
    expectVec(Vector3f(1, 0, 0).cross(Vector3f(0, 1, 0)), 0, 0, 1);
    // Worked out, the expected vector is (2.5, -14, 8.5); unequal components reveal a swapped term
    // or sign that the unit axes above could miss.
    expectVec(a.cross(b), 2 * 2 - 3 * 0.5f, 3 * -4 - 1 * 2, 1 * 0.5f - 2 * -4);
    Vector3f s = a;
    s += b;
    expectVec(s, -3, 2.5f, 5);
    EXPECT_FLOAT_EQ(Vector3f(3, 4, 12).length(), 13.0f);
    expectVec(Vector3f::lerp(a, b, 0.0f), 1, 2, 3);
    expectVec(Vector3f::lerp(a, b, 1.0f), -4, 0.5f, 2);
    // A quarter of b - a = (-5, -1.5, -1) is (-1.25, -0.375, -0.25), which is added to a.
    expectVec(Vector3f::lerp(a, b, 0.25f), 1 - 1.25f, 2 - 0.375f, 3 - 0.25f);
}

TEST(Vector3f, NormalizeGivesUnitLengthAndKeepsZeroAtZero)
{
    Vector3f v(0, 3, -4);
    v.normalize();
    // The length is 5, so each component is divided by 5 and keeps its sign.
    expectVec(v, 0, 0.6f, -0.8f);

    Vector3f zero;
    zero.normalize();
    // Dividing by the zero length would give 0 / 0, which is NaN, in every component.
    EXPECT_FALSE(std::isnan(zero.x) || std::isnan(zero.y) || std::isnan(zero.z));
    expectVec(zero, 0, 0, 0);
}

TEST(Vector2fAnd4f, SetAndArrayView)
{
    Vector2f t;
    EXPECT_EQ(t.u, 0.0f);
    EXPECT_EQ(t.v, 0.0f);
    t.set(0.25f, 0.75f);
    EXPECT_EQ(t.u, 0.25f);
    EXPECT_EQ(t.v, 0.75f);

    Vector4f c;
    EXPECT_EQ(c.getArray()[3], 0.0f);
    c.set(1, 2, 3, 4);
    const float* array = c.getArray();
    EXPECT_EQ(array[0], 1.0f);
    EXPECT_EQ(array[1], 2.0f);
    EXPECT_EQ(array[2], 3.0f);
    EXPECT_EQ(array[3], 4.0f);
    const Vector4f d(5, 6, 7, 8);
    EXPECT_EQ(d.getArray()[3], 8.0f);
}
