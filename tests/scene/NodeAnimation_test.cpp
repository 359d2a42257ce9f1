/*
 * Checks how NodeAnimation stores position and rotation keys and samples them between, before and
 * after those keys. Keys are added at whole milliseconds, while the getters take seconds. Sampling
 * needs no prepare() call; the tests call it before they read the start, end and duration. A short
 * check of ValueSource closes the file.
 */
#include "zazever/scene/NodeAnimation.h"
#include "zazever/scene/ValueSource.h"

#include <gtest/gtest.h>

namespace {

void expectVec(const Vector3f& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// Two keys one second apart, moving along x from 0 to 10, so in linear mode x is ten times the
// time in seconds.
NodeAnimation twoKeys(int mode)
{
    NodeAnimation a;
    a.setInterpolation(mode);
    a.addPositionKey(0, Vector3f(0, 0, 0));
    a.addPositionKey(1000, Vector3f(10, 0, 0));
    return a;
}

// With two keys the end keys stand in for the missing outer neighbours. At u = 0.25 Catmull-Rom
// then gives (10u + 30u² - 20u³) / 2 = (2.5 + 1.875 - 0.3125) / 2 = 2.03125. Past the last key
// both modes hold its value.
TEST(NodeAnimation, SamplesTwoKeysInBothModes)
{
    struct Case {
        int mode;
        float t;
        float x;
    } cases[] = {
        {NodeAnimation::LINEAR, 0.5f, 5.0f},      {NodeAnimation::CATMULL_ROM, 0.5f, 5.0f},
        {NodeAnimation::LINEAR, 0.25f, 2.5f},     {NodeAnimation::CATMULL_ROM, 0.25f, 2.03125f},
        {NodeAnimation::LINEAR, 2.0f, 10.0f},     {NodeAnimation::CATMULL_ROM, 2.0f, 10.0f},
        // A negative time wraps to a key time after every key.
        {NodeAnimation::LINEAR, -1.0f, 10.0f},    {NodeAnimation::CATMULL_ROM, -1.0f, 10.0f},
        // At a key's time, u = 0 gives that key.
        {NodeAnimation::LINEAR, 0.0f, 0.0f},      {NodeAnimation::CATMULL_ROM, 1.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " t " << c.t);
        expectVec(twoKeys(c.mode).getPosition(c.t), c.x, 0, 0);
    }
}

TEST(NodeAnimation, CatmullRomUsesTheOuterNeighbours)
{
    // No mode is set, so this also pins CATMULL_ROM as the default. The curve may overshoot its
    // keys: x = 0.5625 * 10 + 0.5625 * 10 = 11.25, while y = 0.5625 * 10 - 0.0625 * 10 = 5.
    NodeAnimation a;
    a.addPositionKey(0, Vector3f(0, 0, 0));
    a.addPositionKey(1000, Vector3f(10, 0, 0));
    a.addPositionKey(2000, Vector3f(10, 10, 0));
    a.addPositionKey(3000, Vector3f(0, 10, 0));
    // Segment 1..2 s at u = 0.5: weights -0.125, 1.125, 1.125, -0.125 of p0..p3.
    expectVec(a.getPosition(1.5f), 11.25f, 5.0f, 0.0f);
}

TEST(NodeAnimation, KeyTimeIsTruncatedMilliseconds)
{
    NodeAnimation a = twoKeys(NodeAnimation::LINEAR);
    // The extra key at 1 ms makes truncation visible: without it, 0.5 ms would interpolate to x =
    // 0.5.
    a.addPositionKey(1, Vector3f(1, 0, 0));
    expectVec(a.getPosition(0.0005f), 0, 0, 0);  // 0 ms
    expectVec(a.getPosition(0.0015f), 1, 0, 0);  // 1 ms
}

TEST(NodeAnimation, OtherModesAndNoKeysSampleZero)
{
    // Mode 2 is neither LINEAR nor CATMULL_ROM, so the sample is zero although keys exist.
    NodeAnimation a = twoKeys(2);
    expectVec(a.getPosition(0.5f), 0, 0, 0);
    NodeAnimation empty;
    expectVec(empty.getPosition(0.5f), 0, 0, 0);
    expectVec(empty.getRotation(0.5f), 0, 0, 0);
    EXPECT_FALSE(empty.hasPositionKeys());
    empty.prepare();
    EXPECT_EQ(empty.getEndTime(), 0);
}

TEST(NodeAnimation, RepeatedKeyTimeKeepsTheLaterValue)
{
    NodeAnimation a;
    a.addRotationKey(500, Vector3f(1, 2, 3));
    a.addRotationKey(500, Vector3f(4, 5, 6));
    // A lone key answers for times before it as well as after it.
    expectVec(a.getRotation(0.0f), 4, 5, 6);
    expectVec(a.getRotation(9.0f), 4, 5, 6);
    EXPECT_TRUE(a.hasRotationKeys());
    EXPECT_FALSE(a.hasPositionKeys());
}

TEST(NodeAnimation, PrepareTakesTheLastPositionKey)
{
    NodeAnimation a = twoKeys(NodeAnimation::LINEAR);
    a.addPositionKey(2500, Vector3f());
    // Rotation keys do not extend the animation: the end stays at 2500 ms despite this key at
    // 9000.
    a.addRotationKey(9000, Vector3f());
    a.prepare();
    EXPECT_EQ(a.getStartTime(), 0);
    EXPECT_EQ(a.getEndTime(), 2500);
    EXPECT_EQ(a.getDuration(), 2500);
}

TEST(ValueSource, HoldsItsValue)
{
    ValueSource v;
    EXPECT_EQ(v.getValue(), 0.0f);
    v.setValue(5.5f);
    // The integer value is held apart from the float one, so setting it leaves getValue()
    // unchanged.
    v.setIntValue(3);
    EXPECT_EQ(v.getValue(), 5.5f);
}

}  // namespace
