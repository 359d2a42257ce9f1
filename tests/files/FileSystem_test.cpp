// The file loaders over loose files and resources.7z: the same names give the same result in
// both load modes, loose names cannot leave the resources folder, and a missing or closed
// archive only makes every lookup fail.
#include "zazever/files/FileSystem.h"
#include "zazever/gl/TextureLoader.h"

#include "zazever/base/Binary.h"
#include "zazever/base/File.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/RunFolder.h"
#include "tests/support/TestArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The explicit length keeps all 8 bytes: built from the bare literal, the string would stop at the
// embedded zero after "bin". The final 0xFF shows up any loader that treats bytes as signed.
const std::string kData("bin\0ary\xff", 8);
// The CR LF ending must survive loadTextFile unchanged, since the cases expect the same bytes from
// the text and the plain loader.
const std::string kShader = "void main() {}\r\n";

// Runs in a fresh folder laid out like the program's: resources/ and resources.7z built from
// it; outside.txt sits one folder up, beside the program folder.
class FileSystemTest : public ::testing::Test {
protected:
    // The loose files must exist before pack(), which builds the archive from them, and enter()
    // comes last because the tests use names relative to the run folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.create("zz-files"));
        ASSERT_TRUE(zztest::writeTestFile(m_folder.run + "/resources/misc/data.bin", kData));
        ASSERT_TRUE(zztest::writeTestFile(m_folder.run + "/resources/misc/empty.bin", ""));
        ASSERT_TRUE(zztest::writeTestFile(m_folder.run + "/resources/shaders/a.vert", kShader));
        ASSERT_TRUE(zztest::writeTestFile(m_folder.root + "/outside.txt", "outside"));
        ASSERT_TRUE(m_folder.pack());
        m_folder.enter();
    }
    // The open archive, loadMode and verboseLoading are global state, so they are put back here;
    // otherwise one test's mode would carry over into the next.
    void TearDown() override
    {
        closeFileSystem();
        loadMode = FILE_MODE_DISK;
        verboseLoading = false;
        m_folder.leave();
    }

    zztest::RunFolder m_folder;
};

// One name with its expected outcome in either mode; bytes stays empty when ok is false, because a
// failed File reports size 0 and no contents.
struct NameCase {
    std::string name;
    bool ok;
    std::string bytes;
};

// An empty file and a missing one both have size 0, so only isOk() and a non-null Binary tell them
// apart.
TEST_F(FileSystemTest, SameNamesGiveTheSameResultInBothLoadModes)
{
    const std::vector<NameCase> cases = {
        {"resources/misc/data.bin", true, kData},
        {"resources/misc/empty.bin", true, ""},
        {"resources/shaders/a.vert", true, kShader},
        {"resources/misc/Data.bin", false, ""},
        {"Resources/misc/data.bin", false, ""},
        {"resources\\misc\\data.bin", false, ""},
        {"resources/misc/missing.bin", false, ""},
        {"resources/misc", false, ""},
        {"resources/misc/", false, ""},
        {"", false, ""},
        {"../outside.txt", false, ""},
        {"resources/../../outside.txt", false, ""},
        {m_folder.root + "/outside.txt", false, ""},
    };
    for (int mode : {FILE_MODE_DISK, FILE_MODE_ARCHIVE}) {
        initFileSystem(mode);
        for (const NameCase& c : cases) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " : '" + c.name + "'");
            // A failed lookup still yields a File that carries the requested name, hence the null
            // check before isOk(). The third call passes the mode explicitly and must agree with
            // the two that take it from initFileSystem(). The caller owns each result.
            for (File* raw : {loadFile(c.name), loadTextFile(c.name), loadFile(c.name, mode)}) {
                std::unique_ptr<File> file(raw);
                ASSERT_NE(file, nullptr);
                EXPECT_EQ(file->isOk(), c.ok);
                EXPECT_EQ(file->getSize(), c.bytes.size());
                EXPECT_EQ(file->toString(), c.bytes);
                EXPECT_EQ(file->getName(), c.name);
            }
            // Unlike loadFile(), the binary loader reports a failed lookup by returning null.
            std::unique_ptr<Binary> binary(loadBinaryFile(c.name));
            EXPECT_EQ(binary != nullptr, c.ok);
            if (binary) {
                EXPECT_EQ(binary->getSize(), int(c.bytes.size()));
                // The cast matters for the last byte of kData: where char is signed, 0xFF would
                // compare as -1 instead of 255.
                for (int i = 0; i < binary->getSize(); ++i)
                    EXPECT_EQ(binary->getByte(i), static_cast<unsigned char>(c.bytes[i]));
            }
        }
        closeFileSystem();
    }
}

TEST_F(FileSystemTest, LooseNamesLeavingTheResourcesFolderAreRefusedWithAMessage)
{
    struct Case {
        std::string name;
        bool refused;
    };
    // Refusal depends on the name alone: backslashes count as separators here, and a leading
    // slash, a leading backslash or a drive prefix is refused too. The accepted names with ".."
    // inside a longer component belong to no existing file, so they fail to load but print
    // nothing.
    const std::vector<Case> cases = {
        {"../outside.txt", true},
        {"resources/../../outside.txt", true},
        {"resources/misc/../../../outside.txt", true},
        {"resources\\..\\..\\outside.txt", true},
        {"..", true},
        {m_folder.root + "/outside.txt", true},
        {"\\tmp\\outside.txt", true},
        {"C:/outside.txt", true},
        {"resources/misc/..data.bin", false},  // only a whole ".." component climbs
        {"resources/misc/data.bin..", false},
        {"resources/./misc/data.bin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zztest::CapturedStdout out;
        std::unique_ptr<File> file(loadFile(c.name, FILE_MODE_DISK));
        std::unique_ptr<Binary> binary(loadBinaryFile(c.name, FILE_MODE_DISK));
        std::string log = out.text();
        const std::string line = "Refused to load '" + c.name + "': the name leads outside the resources folder\n";
        if (c.refused) {
            EXPECT_FALSE(file->isOk());
            EXPECT_EQ(binary, nullptr);
            // The message appears twice because both loadFile() and loadBinaryFile() refuse the
            // name.
            EXPECT_EQ(log, line + line);
        } else {
            EXPECT_EQ(log, "");
        }
    }
    // The table only checks that this name prints no message; here it must also reach the file.
    std::unique_ptr<File> inside(loadFile("resources/./misc/data.bin", FILE_MODE_DISK));
    EXPECT_TRUE(inside->isOk());
}

TEST_F(FileSystemTest, MissingOrClosedArchiveMakesEveryLookupFail)
{
    fs::remove(m_folder.run + "/resources.7z");
    zztest::CapturedStdout out;
    initFileSystem(FILE_MODE_ARCHIVE);
    std::string log = out.text();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the system's reason open.
    EXPECT_EQ(log.rfind("Archive 'resources.7z' cannot be opened: ", 0), 0u) << log;
    // The mode stays on the archive after the failed open. The loose data.bin still exists, so the
    // failing lookups below also show that there is no fallback to disk.
    EXPECT_EQ(loadMode, FILE_MODE_ARCHIVE);
    std::unique_ptr<File> file(loadFile("resources/misc/data.bin"));
    EXPECT_FALSE(file->isOk());
    EXPECT_EQ(loadBinaryFile("resources/misc/data.bin"), nullptr);
    closeFileSystem();
    // Closing again with nothing open must be harmless.
    closeFileSystem();

    ASSERT_TRUE(m_folder.pack());
    initFileSystem(FILE_MODE_ARCHIVE);
    std::unique_ptr<File> before(loadFile("resources/misc/data.bin"));
    closeFileSystem();
    // The archive is back on disk but closed, and a lookup does not reopen it. The File loaded
    // earlier stays valid after the close.
    std::unique_ptr<File> after(loadFile("resources/misc/data.bin"));
    EXPECT_TRUE(before->isOk());
    EXPECT_FALSE(after->isOk());
}

// Null from loadFile() is reserved for a bad mode; a missing file in a known mode gives a File
// that is not ok.
TEST_F(FileSystemTest, UnknownModesYieldNull)
{
    for (int mode : {-1, 2, 7}) {
        EXPECT_EQ(loadFile("resources/misc/data.bin", mode), nullptr);
        EXPECT_EQ(loadTextFile("resources/misc/data.bin", mode), nullptr);
        EXPECT_EQ(loadBinaryFile("resources/misc/data.bin", mode), nullptr);
        EXPECT_EQ(loadTexture("resources/graphics/x.png", GL_TEXTURE_2D, false, mode), nullptr);
    }
}

TEST_F(FileSystemTest, VerboseLoadingPrintsOneLinePerFileUntilTheFileSystemIsSetUp)
{
    // The flag has to be set after any initFileSystem() call, since that call clears it, as the
    // end of this test checks.
    verboseLoading = true;
    zztest::CapturedStdout out;
    delete loadFile("resources/misc/data.bin");
    delete loadTextFile("resources/shaders/a.vert");
    delete loadBinaryFile("resources/misc/empty.bin");
    EXPECT_EQ(out.text(),
              "Loading file : resources/misc/data.bin\n"
              "Loading text file : resources/shaders/a.vert\n"
              "Loading binary file : resources/misc/empty.bin\n");
    initFileSystem(FILE_MODE_DISK);
    EXPECT_FALSE(verboseLoading);
}

}  // namespace
