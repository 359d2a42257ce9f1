// Binary: sizes, the byte-to-float scale, the kept float view and bounds of both readers.
#include "zazever/base/Binary.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One short byte sequence is read back through both float readers and the single byte reader. It
// holds both extremes, and its values give exact fractions of 256. The tests separate the view
// that the Binary keeps and hands out again from the ranged array that belongs to the caller.
const std::vector<unsigned char> kRamp = {0, 64, 128, 192, 255};

TEST(Binary, EmptyHasSizeZeroAndAKeptEmptyFloatView)
{
    Binary b({});
    EXPECT_EQ(b.getSize(), 0);
    EXPECT_EQ(b.toString(), "Binary { size = 0 }\n");
    float* floats = b.getFloatData();
    // Even without bytes the view is a real pointer, so callers need no null check for empty data.
    EXPECT_NE(floats, nullptr);
    EXPECT_EQ(b.getFloatData(), floats);
}

TEST(Binary, FloatViewIsByteOver256AndKept)
{
    Binary b(kRamp);
    EXPECT_EQ(b.getSize(), 5);
    EXPECT_EQ(b.toString(), "Binary { size = 5 }\n");
    float* floats = b.getFloatData();
    // The divisor is 256, not 255: 64 gives 0.25, and the largest byte gives 0.99609375, so 1.0 is
    // not reached.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.99609375f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(floats[i], expected[i]) << i;
    EXPECT_EQ(b.getFloatData(), floats);
}

TEST(Binary, RangedFloatsAreANewArrayForTheCaller)
{
    Binary b(kRamp);
    // The caller must free this array with delete[], which the unique_ptr does.
    std::unique_ptr<float[]> floats(b.getFloatData(2, 3));
    ASSERT_NE(floats, nullptr);
    EXPECT_FLOAT_EQ(floats[0], 0.5f);
    EXPECT_FLOAT_EQ(floats[1], 0.75f);
    EXPECT_FLOAT_EQ(floats[2], 0.99609375f);
    EXPECT_NE(floats.get(), b.getFloatData());
}

TEST(Binary, PositionsOutsideTheBytesYieldZeroOrNull)
{
    Binary b(kRamp);
    struct Range {
        int start, count;
        bool valid;
    };
    // An empty range may start right at the end (5, 0) but not beyond it (6, 0). With 1 and
    // 0x7fffffff the sum overflows an int, so a plain start + count check could let it through.
    const Range ranges[] = {
        {0, 5, true},  {5, 0, true},  {4, 1, true},          {0, 0, true},
        {4, 2, false}, {5, 1, false}, {-1, 1, false},        {0, -1, false},
        {6, 0, false}, {1, 0x7fffffff, false}, {0x7fffffff, 1, false},
    };
    for (const Range& r : ranges) {
        std::unique_ptr<float[]> floats(b.getFloatData(r.start, r.count));
        EXPECT_EQ(floats != nullptr, r.valid) << r.start << "+" << r.count;
    }
    EXPECT_EQ(b.getByte(0), 0);
    EXPECT_EQ(b.getByte(4), 255);
    // Outside the bytes the answer is 0, the same as for the real zero at position 0, so a caller
    // can't tell the two apart by the value.
    EXPECT_EQ(b.getByte(5), 0);
    EXPECT_EQ(b.getByte(-1), 0);
    EXPECT_EQ(Binary({}).getByte(0), 0);
}

}  // namespace
