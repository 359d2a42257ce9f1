/*
 * Checks how StringTokenizer cuts a text at any of a set of delimiter characters and how its
 * position moves over the resulting tokens. countTokens() gives the total regardless of how far
 * reading has gone, nextToken() advances, and currentToken() returns the token read last. skip()
 * and rewind() move the same position, which stays between the start and the end.
 */
#include "zazever/base/StringTokenizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Reads from the current position to the end and leaves the caller's tokenizer exhausted; rewind()
// is needed before reading again.
std::vector<std::string> allTokens(StringTokenizer& tokenizer)
{
    std::vector<std::string> tokens;
    while (tokenizer.hasMoreTokens())
        tokens.push_back(tokenizer.nextToken());
    return tokens;
}

TEST(StringTokenizerTest, Splits)
{
    using Tokens = std::vector<std::string>;
    // Pieces that are empty or hold only whitespace are dropped, even if that whitespace is no
    // delimiter: " \t " split at a space leaves a tab and yields nothing. Kept pieces are not
    // trimmed, so "a , b" gives "a " and " b". With keep set, every delimiter becomes a token of
    // its own.
    const struct {
        const char* source;
        const char* delimiters;
        bool keep;
        Tokens expected;
    } cases[] = {
        {"  a  b ", " ", false, {"a", "b"}},
        {"a,,b", ",", false, {"a", "b"}},
        {"a,,b", ",", true, {"a", ",", ",", "b"}},
        {"a , b", ",", false, {"a ", " b"}},
        {" \t ", " ", false, {}},
        {"", ",", false, {}},
        {"a:b;c", ":;", false, {"a", "b", "c"}},        // each character is a delimiter
        {"a::b", "::", false, {"a", "b"}},              // not a separator word
        {",  ,", ",", true, {",", ","}},                // delimiters beside dropped pieces
        {"line\r", " ", false, {"line\r"}},             // whitespace that is no delimiter stays
        {"#include x.glsl", " ", false, {"#include", "x.glsl"}},
    };
    for (const auto& c : cases) {
        StringTokenizer tokenizer(c.source, c.delimiters, c.keep);
        EXPECT_EQ(tokenizer.countTokens(), int(c.expected.size())) << "'" << c.source << "'";
        EXPECT_EQ(allTokens(tokenizer), c.expected) << "'" << c.source << "'";
    }
}

TEST(StringTokenizerTest, DefaultDelimiterIsOneSpace)
{
    StringTokenizer tokenizer("a\tb c");
    EXPECT_EQ(allTokens(tokenizer), (std::vector<std::string>{"a\tb", "c"}));
}

TEST(StringTokenizerTest, AfterLastTokenGivesEmptyTextAndKeepsCount)
{
    StringTokenizer tokenizer("x y", " ");
    EXPECT_EQ(tokenizer.nextToken(), "x");
    EXPECT_EQ(tokenizer.nextToken(), "y");
    EXPECT_FALSE(tokenizer.hasMoreTokens());
    // Reading past the end returns empty text and does not disturb the position, so currentToken()
    // is still "y" afterwards. An empty result alone is no error signal; hasMoreTokens() is the
    // test to use.
    EXPECT_EQ(tokenizer.nextToken(), "");
    EXPECT_EQ(tokenizer.countTokens(), 2);
    EXPECT_EQ(tokenizer.currentToken(), "y");
}

TEST(StringTokenizerTest, WhitespaceOnlySourceHasNoTokenAtOnce)
{
    StringTokenizer tokenizer("   ");
    EXPECT_FALSE(tokenizer.hasMoreTokens());
    EXPECT_EQ(tokenizer.countTokens(), 0);
    EXPECT_EQ(tokenizer.nextToken(), "");
    tokenizer.rewind();
    EXPECT_FALSE(tokenizer.hasMoreTokens());
}

TEST(StringTokenizerTest, RewindStartsAgain)
{
    StringTokenizer tokenizer("a b");
    allTokens(tokenizer);
    tokenizer.rewind();
    EXPECT_TRUE(tokenizer.hasMoreTokens());
    EXPECT_EQ(tokenizer.nextToken(), "a");
}

TEST(StringTokenizerTest, CurrentTokenBeforeFirstIsEmpty)
{
    StringTokenizer tokenizer("a b");
    EXPECT_EQ(tokenizer.currentToken(), "");
    tokenizer.nextToken();
    EXPECT_EQ(tokenizer.currentToken(), "a");
    StringTokenizer empty("");
    // With no tokens at all there is nothing to index, and the result is empty text again.
    EXPECT_EQ(empty.currentToken(), "");
}

TEST(StringTokenizerTest, SkipStaysWithinTokens)
{
    const struct {
        int first;   // tokens read before the skip
        // Added to the number of tokens read, then held within 0 and 3. After two reads, -1 leads
        // back to position 1, where "a" is current and "b" comes next; 10 ends at 3, behind "c".
        int skip;
        bool hasMore;
        const char* next;
        const char* current;
    } cases[] = {
        {0, 1, true, "b", "a"},
        {0, 2, true, "c", "b"},
        {0, 3, false, "", "c"},
        {0, 10, false, "", "c"},
        {0, INT_MAX, false, "", "c"},
        {2, -1, true, "b", "a"},
        {1, -5, true, "a", ""},
        {1, INT_MIN, true, "a", ""},
        {3, -1, true, "c", "b"},
        {0, 0, true, "a", ""},
    };
    for (const auto& c : cases) {
        StringTokenizer tokenizer("a b c");
        for (int i = 0; i < c.first; ++i)
            tokenizer.nextToken();
        tokenizer.skip(c.skip);
        SCOPED_TRACE(testing::Message() << "read " << c.first << ", skip " << c.skip);
        EXPECT_EQ(tokenizer.hasMoreTokens(), c.hasMore);
        // Has to come before the nextToken() check, which moves the position and changes the
        // current token.
        EXPECT_EQ(tokenizer.currentToken(), c.current);
        EXPECT_EQ(tokenizer.nextToken(), c.next);
    }
}

}  // namespace
