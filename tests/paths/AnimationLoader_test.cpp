// The animation reader over a table of file texts, read as loose files and as entries of a
// real 7z archive, and the round trip from Animation::print back through the reader.
#include "zazever/paths/Animation.h"
#include "zazever/paths/AnimationKeyframe.h"
#include "zazever/paths/AnimationLoader.h"
#include "zazever/files/FileSystem.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/TestArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Runs a table of keyframe file texts through AnimationLoader and checks the loaded flag, the
// error text, the key count and the last key. The table is written to disk and read either
// directly or after being packed into an archive, so both routes must give the same answers.
// Loader paths are relative, so the fixture makes its temporary folder the working one before
// anything is read. The last test sends print's output to a file and loads it again, comparing the
// numbers within a tolerance.
struct Pose {
    float x, y, z, pitch, heading;
};

struct Case {
    const char* name;  // also the file name under resources/misc/
    const char* text;  // null: no such file
    bool ok;
    // Expected keyframe count. Rows that fail hold 0 here, but it is not looked at, because
    // checkCases skips a null animation.
    int keys;
    Pose last;            // the last key, when there is one
    const char* message;  // "%" stands for the file's path
};

const char* kHeaderError = "Error while loading animation data\nFile : '%' have invalid header\n";

// Missing numbers read as 0, and surplus words on the count, pos and rot lines are ignored, as are
// lines after the counted keys. So "pos 1" followed by a bare "rot" gives {1, 0, 0, 0, 0}. The
// magic line is stricter: blanks around it are accepted, another word is not. A count of zero or
// less still loads, as an animation without keys.
const Case kCases[] = {
    {"lf", "VLMANI1\nkeyframes 2\npos 0 10 -50\nrot -15 90\npos 1.5 2 3\nrot 4 5\n", true, 2,
     {1.5f, 2, 3, 4, 5}, ""},
    {"crlf", "VLMANI1\r\nkeyframes 2\r\npos 0 10 -50\r\nrot -15 90\r\npos 1.5 2 3\r\nrot 4 5\r\n",
     true, 2, {1.5f, 2, 3, 4, 5}, ""},
    {"blank_lines", "\nVLMANI1\n\nkeyframes 1\n  \npos 0 10 -50\n\t\r\n\nrot -15 90\n\n", true, 1,
     {0, 10, -50, -15, 90}, ""},
    {"padded_magic", " \t VLMANI1 \t\r\nkeyframes  1\n  pos   7  8 9\nrot 1 2", true, 1,
     {7, 8, 9, 1, 2}, ""},
    {"extra_words", "VLMANI1\nkeyframes 1 more\npos 1 2 3 4\nrot 5 6 7\nsomething else\n", true, 1,
     {1, 2, 3, 5, 6}, ""},
    {"missing_numbers", "VLMANI1\nkeyframes 1\npos 1\nrot\n", true, 1, {1, 0, 0, 0, 0}, ""},
    {"no_keys", "VLMANI1\nkeyframes 0\npos 1 2 3\nrot 4 5\n", true, 0, {}, ""},
    {"negative_count", "VLMANI1\nkeyframes -3\n", true, 0, {}, ""},
    {"magic_only", "VLMANI1", true, 0, {}, ""},
    {"one_character_off", "VLMANI2\nkeyframes 1\npos 1 2 3\nrot 4 5\n", false, 0, {}, kHeaderError},
    {"lower_case", "vlmani1\nkeyframes 0\n", false, 0, {}, kHeaderError},
    {"magic_with_more", "VLMANI1 x\nkeyframes 0\n", false, 0, {}, kHeaderError},
    {"empty", "", false, 0, {}, kHeaderError},
    {"missing", nullptr, false, 0, {}, "Error while loading animation data\nFile '%' not found!\n"},
    {"short", "VLMANI1\nkeyframes 3\npos 1 2 3\nrot 4 5\npos 6 7 8\n", false, 0, {},
     "Error while loading animation data\nFile : '%' ends after 1 of 3 keyframes\n"},
    // The count is not trusted: no allocation or loop by it.
    {"huge_count", "VLMANI1\nkeyframes 2000000000\npos 1 2 3\nrot 4 5\n", false, 0, {},
     "Error while loading animation data\nFile : '%' ends after 1 of 2000000000 keyframes\n"},
};

// The result is relative and resolves only while m_root is the working folder. Error messages
// repeat this same relative form, which is why checkCases passes it to expand as well.
std::string pathOf(const Case& c)
{
    return std::string("resources/misc/") + c.name + ".ani";
}

// Copies character by character into a new string, so a '%' inside the path itself would not be
// expanded again. For the "missing" row the second line becomes File 'resources/misc/missing.ani'
// not found!
std::string expand(const std::string& pattern, const std::string& path)
{
    std::string out;
    for (char ch : pattern) {
        if (ch == '%')
            out += path;
        else
            out += ch;
    }
    return out;
}

// Runs in a fresh folder under /tmp that holds resources/misc/ and, once packed, resources.7z.
class AnimationLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/AnimationLoader_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_root);
    }
    void TearDown() override
    {
        closeFileSystem();
        // loadMode is global and outlives the fixture, so a test that used the archive must not
        // leave its mode to the next one.
        loadMode = FILE_MODE_DISK;
        // Leave the folder before deleting it, or the process would be left with a removed working
        // directory.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
    }

    void writeCases()
    {
        for (const Case& c : kCases) {
            // An empty text is not null, so the "empty" row does get a file and must fail on its
            // header, while "missing" gets none and must be reported as not found.
            if (c.text) {
                ASSERT_TRUE(zztest::writeTestFile(m_root + "/" + pathOf(c), c.text));
            }
        }
    }

    // Needs the files or the archive in place and initFileSystem already called, since the same
    // checks serve both modes.
    void checkCases()
    {
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            AnimationLoader loader(pathOf(c));
            // The pointer from load belongs to the caller; the unique_ptr frees it at the end of
            // each row.
            std::unique_ptr<Animation> animation(loader.load());
            EXPECT_EQ(loader.isLoaded(), c.ok);
            EXPECT_EQ(animation != nullptr, c.ok);
            // Compared for successful rows too, where the message must be empty.
            EXPECT_EQ(loader.getErrorMessage(), expand(c.message, pathOf(c)));
            if (!animation)
                continue;
            EXPECT_EQ(animation->getKeyframeCount(), c.keys);
            EXPECT_EQ(animation->getMode(), 0);
            // With no keys the index below would be -1.
            if (c.keys == 0)
                continue;
            const AnimationKeyframe* last = animation->getKeyframe(c.keys - 1);
            EXPECT_FLOAT_EQ(last->getPosition().x, c.last.x);
            EXPECT_FLOAT_EQ(last->getPosition().y, c.last.y);
            EXPECT_FLOAT_EQ(last->getPosition().z, c.last.z);
            EXPECT_FLOAT_EQ(last->getPitch(), c.last.pitch);
            EXPECT_FLOAT_EQ(last->getHeading(), c.last.heading);
        }
    }

    std::string m_root;
    std::filesystem::path m_previous;
};

}  // namespace

TEST_F(AnimationLoaderTest, ReadsLooseFiles)
{
    writeCases();
    initFileSystem(FILE_MODE_DISK);
    checkCases();
}

TEST_F(AnimationLoaderTest, ReadsArchiveEntries)
{
    writeCases();
    // The archive is packed from the loose files, so it must be built before they are removed and
    // before the file system opens it.
    ASSERT_TRUE(zztest::buildTestArchive(m_root, m_root + "/resources.7z"));
    std::filesystem::remove_all(m_root + "/resources");  // only the archive can answer now
    initFileSystem(FILE_MODE_ARCHIVE);  // opens resources.7z in the working folder
    checkCases();
}

TEST_F(AnimationLoaderTest, PrintedAnimationLoadsBack)
{
    Animation original;
    // Thirds, very small and very large values make print round and use exponents, so the reader
    // has to cope with both.
    const Pose poses[] = {{0, 10, -50, -15, 90},
                          {1.0f / 3.0f, -2.5e-5f, 123456.7f, 359.99f, -0.1f},
                          {1e7f, -1e-7f, 3.14159265f, 0, 2.0f / 3.0f}};
    for (const Pose& p : poses)
        original.addKeyframe(new AnimationKeyframe(Vector3f(p.x, p.y, p.z), p.pitch, p.heading));

    zztest::CapturedStdout captured;
    original.print();
    const std::string text = captured.text();
    ASSERT_TRUE(zztest::writeTestFile(m_root + "/resources/misc/printed.ani", text));

    AnimationLoader loader("resources/misc/printed.ani");
    std::unique_ptr<Animation> loaded(loader.load());
    // Stops the test here on failure, because the lines below dereference the pointer.
    ASSERT_TRUE(loaded) << loader.getErrorMessage();
    ASSERT_EQ(loaded->getKeyframeCount(), 3);
    // Six significant digits survive the text.
    auto near = [](float actual, float expected) {
        // The margin scales with the value, plus a tiny constant so that an expected 0 does not
        // get a zero margin. For example, 123456.7 is printed as 123457, which is about 0.3 off,
        // and about 1.23 is allowed.
        EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-5f + 1e-12f);
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AnimationKeyframe* key = loaded->getKeyframe(i);
        near(key->getPosition().x, poses[i].x);
        near(key->getPosition().y, poses[i].y);
        near(key->getPosition().z, poses[i].z);
        near(key->getPitch(), poses[i].pitch);
        near(key->getHeading(), poses[i].heading);
    }
}
