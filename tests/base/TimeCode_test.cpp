/*
 * Checks TimeCode, which holds minutes, seconds and milliseconds with a validity flag and derives
 * an unsigned 32-bit total from the parts. Parts come from text, from a total or from the setters,
 * and expectTimeCode compares all of them with the total and the flag. Bad text or a negative part
 * zeroes everything and marks the value invalid. Parsing good text makes it valid again, whereas
 * clear() and fromMilliseconds() leave the flag as it was.
 */
#include "zazever/base/TimeCode.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Expected {
    int minutes, seconds, milliseconds;
    uint32_t total;
    bool valid;
};

void expectTimeCode(const TimeCode& t, const Expected& e)
{
    EXPECT_EQ(t.getMinutes(), e.minutes);
    EXPECT_EQ(t.getSeconds(), e.seconds);
    EXPECT_EQ(t.getMilliseconds(), e.milliseconds);
    EXPECT_EQ(t.getTotalMilliseconds(), e.total);
    EXPECT_EQ(t.isValid(), e.valid);
}

TEST(TimeCodeTest, Parse)
{
    const struct {
        // Exactly three integer parts are required. The total is minutes * 60000 + seconds * 1000
        // + milliseconds: 02:30:850 gives 120000 + 30000 + 850 = 150850, and 1:75:2000 gives 60000
        // + 75000 + 2000 = 137000.
        const char* text;
        Expected expected;
    } cases[] = {
        {"02:30:850", {2, 30, 850, 150850, true}},
        {"99:00:00", {99, 0, 0, 5940000, true}},
        {"00:00:00", {0, 0, 0, 0, true}},
        {"1:75:2000", {1, 75, 2000, 137000, true}},  // stored as given, not normalised
        {"02:30", {0, 0, 0, 0, false}},
        {"aa:00:00", {0, 0, 0, 0, false}},
        {"02:30:850:1", {0, 0, 0, 0, false}},
        {"02:3x:850", {0, 0, 0, 0, false}},
        {"", {0, 0, 0, 0, false}},
        {"-:00:01", {0, 0, 1, 1, true}},  // a lone "-" counts as the integer 0
        // A negative part would wrap the unsigned total to thousands of minutes.
        {"-1:00:00", {0, 0, 0, 0, false}},
        {"00:-1:00", {0, 0, 0, 0, false}},
        {"00:00:-5", {0, 0, 0, 0, false}},
        // The total wraps in unsigned 32-bit arithmetic, never in signed.
        {"71583:00:000", {71583, 0, 0, 12704u, true}},  // 4294980000 mod 2^32
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TimeCode t;
        // Non-zero parts beforehand show that a failed parse clears them and does not just leave
        // them alone.
        t.set(5, 5, 5);
        t.parse(c.text);
        expectTimeCode(t, c.expected);
    }
}

TEST(TimeCodeTest, ParseAfterFailureIsValidAgain)
{
    TimeCode t("bad");
    EXPECT_FALSE(t.isValid());
    t.parse("00:01:000");
    expectTimeCode(t, {0, 1, 0, 1000, true});
}

TEST(TimeCodeTest, Constructors)
{
    expectTimeCode(TimeCode(), {0, 0, 0, 0, true});
    // 3723456 = 62 * 60000 + 3 * 1000 + 456; minutes are the largest unit and run past 59.
    expectTimeCode(TimeCode(3723456u), {62, 3, 456, 3723456, true});
    expectTimeCode(TimeCode(std::string("01:02:003")), {1, 2, 3, 62003, true});
}

TEST(TimeCodeTest, FromMillisecondsNormalisesAndKeepsValidity)
{
    const struct {
        uint32_t total;
        Expected expected;
    } cases[] = {
        {3723456, {62, 3, 456, 3723456, false}},
        {59999, {0, 59, 999, 59999, false}},
        {60000, {1, 0, 0, 60000, false}},
        {4294967295u, {71582, 47, 295, 4294967295u, false}},
    };
    for (const auto& c : cases) {
        // Starts out invalid, so every row expects false even though the parts are filled
        // correctly.
        TimeCode t("invalid");
        t.fromMilliseconds(c.total);
        SCOPED_TRACE(c.total);
        expectTimeCode(t, c.expected);
    }
}

TEST(TimeCodeTest, Setters)
{
    TimeCode t;
    t.set(1, 0, 0);
    // Seconds carry into the minutes already set: 125 s is 2 min 5 s, which makes 1 min into 3 min
    // 5 s, or 185000 ms.
    t.setSeconds(125);
    expectTimeCode(t, {3, 5, 0, 185000, true});

    t.clear();
    t.setMilliseconds(150850);
    expectTimeCode(t, {0, 150, 850, 150850, true});  // no carry into minutes
    EXPECT_EQ(t.toString(), "(0000150850)-[00:150:850]");

    // Replaces only the minutes; the 150 seconds stay unnormalised, so the total is 120000 +
    // 150000 + 850.
    t.setMinutes(2);
    expectTimeCode(t, {2, 150, 850, 270850, true});
}

TEST(TimeCodeTest, NegativePartInvalidates)
{
    const struct {
        const char* name;
        void (*apply)(TimeCode&);
    } cases[] = {
        {"set", [](TimeCode& t) { t.set(1, -1, 0); }},
        {"setMinutes", [](TimeCode& t) { t.setMinutes(-1); }},
        {"setSeconds", [](TimeCode& t) { t.setSeconds(-60); }},
        {"setMilliseconds", [](TimeCode& t) { t.setMilliseconds(-1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimeCode t;
        // Valid, non-zero parts first, so the check sees them wiped. A negative value is not
        // borrowed from a larger unit: -60 seconds does not take one minute off.
        t.set(1, 2, 3);
        c.apply(t);
        expectTimeCode(t, {0, 0, 0, 0, false});
    }
}

TEST(TimeCodeTest, CarryThatWouldOverflowMinutesInvalidates)
{
    TimeCode t;
    t.set(INT_MAX, 0, 0);
    // 60 seconds would carry one minute onto INT_MAX, which signed int cannot hold.
    t.setSeconds(60);
    expectTimeCode(t, {0, 0, 0, 0, false});
}

TEST(TimeCodeTest, ClearKeepsValidity)
{
    TimeCode t("x");
    t.clear();
    EXPECT_FALSE(t.isValid());
}

TEST(TimeCodeTest, ToString)
{
    const struct {
        // Only the three parts are used here; the total and the flag in these rows are not
        // compared.
        Expected parts;
        const char* expected;
    } cases[] = {
        {{0, 0, 0, 0, true}, "(0000000000)-[00:00:000]"},
        {{2, 30, 850, 0, true}, "(0000150850)-[02:30:850]"},
        {{123, 5, 7, 0, true}, "(0007385007)-[123:05:007]"},
        // The total is printed as a signed int, as the log has always shown it.
        {{40000, 0, 0, 0, true}, "(-1894967296)-[40000:00:000]"},
    };
    for (const auto& c : cases) {
        TimeCode t;
        // The first field is the total padded to ten digits. For 40000 minutes it is 2400000000,
        // above INT_MAX, and as a signed int that prints as 2400000000 - 4294967296 = -1894967296.
        t.set(c.parts.minutes, c.parts.seconds, c.parts.milliseconds);
        EXPECT_EQ(t.toString(), c.expected);
    }
}

TEST(TimeCodeTest, PadLeftOnlyAdds)
{
    EXPECT_EQ(TimeCode::padLeft("7", 3), "007");
    // The width is a minimum and nothing is cut off, which is how 123 minutes can appear in full
    // in a two-digit field.
    EXPECT_EQ(TimeCode::padLeft("1234", 2), "1234");
    EXPECT_EQ(TimeCode::padLeft("", 2), "00");
    EXPECT_EQ(TimeCode::getZeroString(), "00:00:000");
}

TEST(TimeCodeTest, FloatTotalIsExact)
{
    TimeCode t(4294967295u);
    // 4294967295 needs 32 significant bits and a float has 24, so the value would round to
    // 4294967296 if it passed through a float on the way.
    EXPECT_EQ(t.getTotalMillisecondsFloat(), 4294967295.0);
}

}  // namespace
