/*
 * Pins down which texts the command-line readers accept and which they refuse, with one table of
 * texts per reader. A row gives the text and what must be in the output after the call. The output
 * starts from a sentinel, or from a new TimeCode, so a reader that refuses a text but still writes
 * a value fails the second expectation. The refused rows print their reasons to standard error, so
 * a passing run is not silent.
 */
#include "tools/arguments/Arguments.h"

#include "zazever/base/TimeCode.h"

#include <gtest/gtest.h>

namespace {

const zztools::Arguments kArguments("Arguments_test");
// Lies outside every range used below, so finding it after a call shows that the reader did not
// write.
const int kUntouched = -7;

TEST(ArgumentsTest, ReadInt)
{
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"1", true, 1},   {"100", true, 100},  // both ends of the range count
        {"-5", true, -5}, {"-0", true, 0},     {"0", true, 0},
        {"101", false, kUntouched}, {"-6", false, kUntouched},
        {"99999999999999999999", false, kUntouched},  // too long for any integer: out of range
        {"", false, kUntouched},    {"-", false, kUntouched},   {"+5", false, kUntouched},
        {" 5", false, kUntouched},  {"5 ", false, kUntouched},  {"20ms", false, kUntouched},
        {"1e2", false, kUntouched}, {"1.0", false, kUntouched}, {"0x10", false, kUntouched},
    };
    for (const auto& c : cases) {
        int value = kUntouched;
        // With the range -5 to 100, "-6" and "101" are the nearest misses on either side.
        EXPECT_EQ(kArguments.readInt("--n", c.text, -5, 100, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ArgumentsTest, ReadNumber)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"3", true, 3.0},      {"0.5", true, 0.5},    {".5", true, 0.5},     {"5.", true, 5.0},
        {"2.5e1", true, 25.0}, {"1E-1", true, 0.1},   {"-1", true, -1.0},    {"255", true, 255.0},
        {"255.001", false, kUntouched}, {"1e400", false, kUntouched},  // past the range, or any double
        {"", false, kUntouched},        {".", false, kUntouched},      {"1e", false, kUntouched},
        {"1e+", false, kUntouched},     {"nan", false, kUntouched},    {"inf", false, kUntouched},
        {"0x1p3", false, kUntouched},   {" 1", false, kUntouched},     {"1,5", false, kUntouched},
    };
    for (const auto& c : cases) {
        double value = kUntouched;
        EXPECT_EQ(kArguments.readNumber("--t", c.text, -1.0, 255.0, value), c.ok) << c.text;
        // Equal up to the last few bits, so 0.1 read from "1E-1" need not match to the bit. The
        // sentinel -7 is exact as a double.
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(ArgumentsTest, ReadQualityTakesTheLauncherNamesAndTheirNumbers)
{
    const struct {
        const char* text;
        // Also stands for the verdict: kUntouched means that the text must be refused.
        int quality;
    } cases[] = {
        {"Low", 0},    {"Medium", 1}, {"High", 2},        {"Ultra", 3}, {"0", 0},  {"3", 3},
        {"high", kUntouched}, {"HIGH", kUntouched}, {"4", kUntouched}, {"-1", kUntouched},
        {"", kUntouched},     {"High ", kUntouched},
    };
    for (const auto& c : cases) {
        int quality = kUntouched;
        EXPECT_EQ(kArguments.readQuality("--quality", c.text, quality), c.quality != kUntouched) << c.text;
        EXPECT_EQ(quality, c.quality) << c.text;
    }
    // The round trip keeps qualityName and readQuality on the same table: each name must read back
    // as the number it came from.
    for (int quality = 0; quality < zztools::kQualityCount; ++quality) {
        int read = kUntouched;
        EXPECT_TRUE(kArguments.readQuality("--quality", zztools::qualityName(quality), read));
        EXPECT_EQ(read, quality);
    }
}

TEST(ArgumentsTest, ReadTime)
{
    const struct {
        const char* text;
        bool ok;
        // In milliseconds: "2:30:850" is 2 * 60000 + 30 * 1000 + 850 = 150850.
        unsigned total;
    } cases[] = {
        {"00:51:240", true, 51240},  {"2:30:850", true, 150850}, {"00:59:999", true, 59999},
        {"00:60:000", false, 0},     {"00:00:1000", false, 0},   {"00:-1:000", false, 0},
        {"00:51", false, 0},         {"00:51:240:1", false, 0},  {"00::51:240", false, 0},
        {"00:51:240x", false, 0},    {"1000:00:000", false, 0},  {"", false, 0},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so a total left by an accepted row cannot reach a refused one,
        // which expects 0.
        TimeCode time;
        EXPECT_EQ(kArguments.readTime("TIME", c.text, time), c.ok) << c.text;
        EXPECT_EQ(time.getTotalMilliseconds(), c.total) << c.text;
    }
}

TEST(ArgumentsTest, ReadSize)
{
    const struct {
        const char* text;
        bool ok;
        int width, height;
    } cases[] = {
        {"320x180", true, 320, 180},   {"16x8192", true, 16, 8192},
        {"15x180", false, kUntouched, kUntouched}, {"320x8193", false, kUntouched, kUntouched},
        {"320x", false, kUntouched, kUntouched},   {"x180", false, kUntouched, kUntouched},
        {"320X180", false, kUntouched, kUntouched}, {"320x180x2", false, kUntouched, kUntouched},
        {"320", false, kUntouched, kUntouched},    {"-320x180", false, kUntouched, kUntouched},
    };
    for (const auto& c : cases) {
        int width = kUntouched;
        int height = kUntouched;
        // The accepted rows touch both limits, 16 and 8192. A single bad side, as in "15x180",
        // must leave both outputs alone.
        EXPECT_EQ(kArguments.readSize("--size", c.text, 16, 8192, width, height), c.ok) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

}  // namespace
