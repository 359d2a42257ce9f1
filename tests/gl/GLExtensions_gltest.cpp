// The capability report of the test window's context: the name list, the limit block and the
// check of required extensions.
#include "zazever/gl/GLExtensions.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/GLTest.h"
#include "zazever/base/StringHelpers.h"
#include "zazever/base/StringTokenizer.h"

#include <set>
#include <sstream>
#include <vector>

using zztest::GLTest;

namespace {

// The newline ending the text adds no empty last element, so a report can be compared with a plain
// list of its rows. Empty lines inside the text are kept.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        result.push_back(line);
    return result;
}

// glGetString returns null on an error, and building a std::string from null is undefined, so that
// case becomes an empty string.
std::string driverExtensions()
{
    const GLubyte* text = glGetString(GL_EXTENSIONS);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

TEST_F(GLTest, ReturnsEveryReportedNameOnceInByteOrderEachFollowedByASpace)
{
    // A set sorts by byte value and drops repeated names, which is exactly the order and
    // uniqueness expected of toString.
    std::set<std::string> expected;
    StringTokenizer tokens(driverExtensions(), " ");
    while (tokens.hasMoreTokens())
        expected.insert(tokens.nextToken());
    ASSERT_FALSE(expected.empty());

    GLExtensions extensions;
    zztest::CapturedStdout captured;
    const std::string names = extensions.toString();
    // toString also prints the limit report; this takes that text and drops it, as only the
    // returned names matter here.
    captured.text();

    std::string joined;
    for (const std::string& name : expected)
        joined += name + " ";
    EXPECT_EQ(names, joined + "\n");
}

TEST_F(GLTest, IsSupportedIsExactAndCaseSensitive)
{
    GLExtensions extensions;
    StringTokenizer tokens(driverExtensions(), " ");
    const std::string name = tokens.nextToken();
    EXPECT_TRUE(extensions.isSupported(name));
    // A search for the name as part of the whole extension string would wrongly accept this
    // shortened form.
    EXPECT_FALSE(extensions.isSupported(name.substr(0, name.size() - 1)));
    EXPECT_FALSE(extensions.isSupported(toLower(name)));
}

TEST_F(GLTest, ReportPrintsTenLimitRowsBetweenHeaderAndClosingLine)
{
    GLExtensions extensions;
    // Created after the extensions object, so only the output of toString is compared.
    zztest::CapturedStdout captured;
    extensions.toString();
    const std::vector<std::string> report = lines(captured.text());

    GLint textureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    GLint attribs = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attribs);
    // Dots pad the names so that the values start in one column. Texture size and attribute count
    // are compared with fresh GL queries, the next six with GLExtensions' own static values, and
    // the last two rows must read 0.
    const std::vector<std::string> expected = {
        "--- Implementation Independent API Values ---",
        "GL_MAX_VERTEX_ATTRIBS ................... " + std::to_string(attribs),
        "GL_MAX_VERTEX_UNIFORM_COMPONENTS_ARB .... " + std::to_string(GLExtensions::maxVertexUniformComponents),
        "GL_MAX_VARYING_FLOATS_ARB ............... " + std::to_string(GLExtensions::maxVaryingFloats),
        "GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS_ARB ... " + std::to_string(GLExtensions::maxVertexTextureImageUnits),
        "GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB . " + std::to_string(GLExtensions::maxCombinedTextureImageUnits),
        "GL_MAX_TEXTURE_COORDS_ARB ............... " + std::to_string(GLExtensions::maxTextureCoords),
        "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS_ARB .. " + std::to_string(GLExtensions::maxFragmentUniformComponents),
        "GL_MAX_TEXTURE_SIZE ..................... " + std::to_string(textureSize),
        "GL_MAX_VERTEX_SHADER_INSTRUCTIONS_EXT ... 0",
        "GL_MAX_FRAGMENT_LIGHTS_EXT .............. 0",
        "---------------------------------------------",
    };
    EXPECT_EQ(report, expected);
    EXPECT_GT(textureSize, 0);
    EXPECT_GT(GLExtensions::maxCombinedTextureImageUnits, 0);
}

TEST_F(GLTest, CheckRequiredWithNothingRequiredPasses)
{
    GLExtensions extensions;
    EXPECT_TRUE(extensions.checkRequired());
    // The header is there even when nothing is missing, so a caller must go by the result of
    // checkRequired, not by whether the message is empty.
    EXPECT_EQ(extensions.getMissingMessage(),
              "Error: Your OpenGL implementation is missing the following extensions :\n");
}

TEST_F(GLTest, CheckRequiredListsOnlyTheUnsupportedNameAndKeepsAddingIt)
{
    GLExtensions extensions;
    StringTokenizer tokens(driverExtensions(), " ");
    // A name the driver does report, so the message must leave it out.
    extensions.addRequired(tokens.nextToken());
    extensions.addRequired("GL_ZZ_no_such_extension");
    EXPECT_FALSE(extensions.checkRequired());
    const std::string header = "Error: Your OpenGL implementation is missing the following extensions :\n";
    EXPECT_EQ(extensions.getMissingMessage(), header + " - GL_ZZ_no_such_extension\n");
    // The message is not emptied between checks, so a second failing check lists the same name
    // twice.
    EXPECT_FALSE(extensions.checkRequired());
    EXPECT_EQ(extensions.getMissingMessage(),
              header + " - GL_ZZ_no_such_extension\n - GL_ZZ_no_such_extension\n");
}
