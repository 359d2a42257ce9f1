#include "zazever/base/CatmullRom.h"

#include <gtest/gtest.h>

TEST(CatmullRom, WeightsAtKnownPoints)
{
    struct Case {
        float x;
        CatmullRomWeights halved;  // the weights times 0.5, as they enter the result
    } cases[] = {
        {0.0f, {0.0f, 1.0f, 0.0f, 0.0f}},            // starts on p1
        {1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},            // would end on p2
        {0.5f, {-0.0625f, 0.5625f, 0.5625f, -0.0625f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const CatmullRomWeights w = catmullRomWeights(c.x);
        EXPECT_FLOAT_EQ(0.5f * w.w0, c.halved.w0);
        EXPECT_FLOAT_EQ(0.5f * w.w1, c.halved.w1);
        EXPECT_FLOAT_EQ(0.5f * w.w2, c.halved.w2);
        EXPECT_FLOAT_EQ(0.5f * w.w3, c.halved.w3);
    }
}

TEST(CatmullRom, RepeatedEndKeysGiveTheMidpoint)
{
    // The node animation repeats the end keys as their own neighbours.
    EXPECT_FLOAT_EQ(catmullRom(0.0f, 0.0f, 10.0f, 10.0f, 0.5f), 5.0f);
}

TEST(CatmullRom, EvenlySpacedKeysMoveLinearly)
{
    for (int i = 0; i <= 10; ++i) {
        const float x = i / 10.0f;
        EXPECT_NEAR(catmullRom(-10.0f, 0.0f, 10.0f, 20.0f, x), 10.0f * x, 1e-5f) << x;
    }
}

TEST(CatmullRom, ConstantStaysConstant)
{
    for (float x : {0.0f, 0.3f, 0.77f, 0.999f})
        EXPECT_NEAR(catmullRom(4.0f, 4.0f, 4.0f, 4.0f, x), 4.0f, 1e-5f) << x;
}
