// PerlinPath: what the origin, seed, step and offset change, and the axes each coordinate
// follows.
#include "production/effects/PerlinPath.h"

#include "tests/support/Death.h"

#include <gtest/gtest.h>

namespace {

// Compares with exact float equality and no tolerance, so it suits values that come from the same
// arithmetic on both sides. The index i only labels a failure.
void expectSame(const Vector3f& a, const Vector3f& b, int i)
{
    EXPECT_EQ(a.x, b.x) << "point " << i;
    EXPECT_EQ(a.y, b.y) << "point " << i;
    EXPECT_EQ(a.z, b.z) << "point " << i;
}

}  // namespace

TEST(PerlinPathTest, OnePointIsJustTheOrigin)
{
    PerlinPath path(Vector3f(1, 2, 3), 0.1f, 1, 5);
    expectSame(path.getPoints()[0], Vector3f(1, 2, 3), 0);
    // A non-zero offset followed by a plain compute(): with one point neither has a noise point to
    // move, so the origin must come through both.
    path.recompute(Vector3f(4, 5, 6));
    path.compute();
    expectSame(path.getPoints()[0], Vector3f(1, 2, 3), 0);
}

TEST(PerlinPathTest, PointsSampleTheirOwnNoisePerAxis)
{
    const int seed = 11;
    const float step = 0.25f;
    PerlinPath path(Vector3f(), step, 4, seed);
    noise::module::Perlin reference;
    reference.SetSeed(seed);
    reference.SetFrequency(1.1);
    reference.SetOctaveCount(2);
    reference.SetPersistence(0.5);
    // Point 1 samples at these starting coordinates, and they advance after each point. Point 3
    // therefore reads x at about 0.3 + 2 * 0.25 = 0.8. Adding the step repeatedly in float keeps
    // the rounding equal to the path's, which the exact comparison needs.
    float cx = 0.3f, cy = 0.5f, cz = 0.0f;
    for (int i = 1; i < 4; ++i) {
        const Vector3f& p = path.getPoints()[i];
        EXPECT_EQ(p.x, float(2 * reference.GetValue(cx, 0.5, cz))) << i;
        EXPECT_EQ(p.y, float(2 * reference.GetValue(0.3, cy, 0.0))) << i;
        EXPECT_EQ(p.z, float(2 * reference.GetValue(0.0, 0.2, cz))) << i;
        cx += step;
        cy += step;
        cz += step;
    }
    // The noise moves along the path.
    EXPECT_NE(path.getPoints()[1].x, path.getPoints()[2].x);
}

TEST(PerlinPathTest, RecomputeAtZeroOffsetReproducesCompute)
{
    PerlinPath path(Vector3f(1, 1, 1), 0.05f, 30, 3);
    // A copy, because getPoints() shows the path's current points and the recompute below changes
    // them.
    std::vector<Vector3f> computed(path.getPoints(), path.getPoints() + 30);
    path.recompute(Vector3f(0.7f, -2.0f, 1.5f));
    // Without this check, a recompute() that ignored its offset would pass the comparison below.
    EXPECT_NE(path.getPoints()[5].x, computed[5].x);
    path.recompute(Vector3f(0, 0, 0));
    for (int i = 0; i < 30; ++i) {
        expectSame(path.getPoints()[i], computed[size_t(i)], i);
    }
}

TEST(PerlinPathTest, RecomputeKeepsPointZeroAtTheOrigin)
{
    PerlinPath path(Vector3f(-4, 0.5f, 9), 0.1f, 8, 1);
    path.recompute(Vector3f(10, 20, 30));
    expectSame(path.getPoints()[0], Vector3f(-4, 0.5f, 9), 0);
}

TEST(PerlinPathTest, OnlyPointZeroDependsOnTheOrigin)
{
    PerlinPath a(Vector3f(0, 0, 0), 0.1f, 16, 42);
    PerlinPath b(Vector3f(5, -3, 7), 0.1f, 16, 42);
    PerlinPath otherSeed(Vector3f(0, 0, 0), 0.1f, 16, 43);
    // Starts at 1 because point 0 is the origin itself and differs between a and b.
    for (int i = 1; i < 16; ++i) {
        expectSame(a.getPoints()[i], b.getPoints()[i], i);
    }
    EXPECT_NE(a.getPoints()[3].x, otherSeed.getPoints()[3].x);
}

TEST(PerlinPathDeathTest, NeedsAtLeastOnePoint)
{
    ZZ_EXPECT_DEATH_STDOUT(PerlinPath(Vector3f(), 0.1f, 0, 1), "Assertion failed: numPoints >= 1");
}
