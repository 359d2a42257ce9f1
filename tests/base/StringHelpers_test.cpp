/*
 * Checks the free string helpers, mostly with tables of inputs that print the offending text on
 * failure. The recognisers isInteger, isFloat and isBool judge the whole text, whereas stringToInt
 * and stringToFloat read a leading number and fall back to 0. The two groups therefore disagree on
 * some input: "12abc" is no integer but converts to 12, and "-" passes isInteger but converts to
 * 0.
 */
#include "zazever/base/StringHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <climits>

namespace {

struct TextCase {
    const char* text;
    bool expected;
};

TEST(StringHelpersTest, WhitespaceIsExactlySpaceTabLineFeedAndCarriageReturn)
{
    for (char c : {' ', '\t', '\n', '\r'})
        EXPECT_TRUE(isWhitespace(c)) << int(c);
    // std::isspace would accept '\v' and '\f', so it cannot stand in for isWhitespace.
    for (char c : {'\v', '\f', '\0', 'a', '_'})
        EXPECT_FALSE(isWhitespace(c)) << int(c);
}

TEST(StringHelpersTest, TrimRemovesOnlyOuterWhitespace)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {" \t a b \r\n", "a b"},
        {" \t\r\n ", ""},
        {"", ""},
        {"x", "x"},
        {"\vx\f", "\vx\f"},  // vertical tab and form feed are not whitespace here
    };
    for (const auto& c : cases)
        EXPECT_EQ(trim(c.text), c.expected) << "'" << c.text << "'";
}

TEST(StringHelpersTest, IsInteger)
{
    // One leading minus is allowed, a plus is not, and the rest must be digits. A lone "-" passes,
    // so a true result does not guarantee a digit.
    const TextCase cases[] = {
        {"", false}, {"-", true},    {"-12", true}, {"+12", false}, {"1 2", false},
        {"007", true}, {"12a", false}, {"--1", false}, {" 1", false}, {"1-", false},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(isInteger(c.text), c.expected) << "'" << c.text << "'";
}

TEST(StringHelpersTest, IsFloat)
{
    // The rows fit a split at the dots with empty pieces dropped: "1..5" still has two integer
    // pieces and passes, "1." and ".5" have only one, and "1.5.3" has three. "1.-5" passes because
    // "-5" is an integer by itself.
    const TextCase cases[] = {
        {"1.5", true},  {"-1.5", true},   {"1.", false},  {"1..5", true}, {"1.5.3", false},
        {"1.-5", true}, {"", false},      {"15", false},  {".5", false},  {"a.5", false},
        {"-", false},   {"--1.5", true},  // the second "-" is the whole part's own sign
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(isFloat(c.text), c.expected) << "'" << c.text << "'";
}

TEST(StringHelpersTest, IsBoolAcceptsOnlyLowerCaseWords)
{
    const TextCase cases[] = {{"true", true}, {"false", true}, {"True", false}, {"1", false}, {" true", false}};
    for (const TextCase& c : cases)
        EXPECT_EQ(isBool(c.text), c.expected) << "'" << c.text << "'";
}

TEST(StringHelpersTest, CaseChangesTouchOnlyAsciiLetters)
{
    // The characters @ [ ` { sit directly beside the ASCII letter ranges and catch a bound that is
    // off by one. The last byte lies outside ASCII and must come through unchanged.
    EXPECT_EQ(toLower("AbZ@[`{09\xC4"), "abz@[`{09\xC4");
    EXPECT_EQ(toUpper("aBz@[`{09\xE4"), "ABZ@[`{09\xE4");
}

TEST(StringHelpersTest, StringToIntReadsLeadingNumber)
{
    // Values beyond the range of int are clamped to the nearest limit instead of wrapping.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},   {"  -7", -7}, {"+3", 3},  {"12abc", 12}, {"abc", 0},
        {"", 0},      {"-", 0},     {"99999999999", INT_MAX},  {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringToInt(c.text), c.expected) << "'" << c.text << "'";
}

TEST(StringHelpersTest, StringToFloatReadsLeadingNumber)
{
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"1.5", 1.5f}, {" -0.25", -0.25f}, {"2e3", 2000.0f}, {"3.5x", 3.5f}, {"x", 0.0f}, {"", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringToFloat(c.text), c.expected) << "'" << c.text << "'";
}

TEST(StringHelpersTest, ToStringOfIntegers)
{
    EXPECT_EQ(toString(0), "0");
    EXPECT_EQ(toString(-15), "-15");
    // INT_MIN has no positive counterpart in int, so a conversion that negates first would
    // overflow.
    EXPECT_EQ(toString(INT_MIN), "-2147483648");
    EXPECT_EQ(toString(4294967295u), "4294967295");
}

TEST(StringHelpersTest, ToStringOfFloatUsesSixSignificantDigits)
{
    // Exponent form starts below 0.0001 and from 1000000 up: 0.00001 becomes 1e-05, while 999999
    // still prints in full.
    const struct {
        float value;
        const char* expected;
    } cases[] = {
        {0.25f, "0.25"},    {3.0f, "3"},          {2.0f / 3.0f, "0.666667"}, {0.0001f, "0.0001"},
        {0.00001f, "1e-05"}, {1500000.0f, "1.5e+06"}, {-2.5f, "-2.5"},       {999999.0f, "999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toString(c.value), c.expected);
}

}  // namespace
