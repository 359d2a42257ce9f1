// The 7z wrapper against archives packed by the real archiver: exact-name lookup, whole-entry
// extraction in both block layouts, and damaged or oversized archives failing cleanly.
#include "zazever/files/SevenZipArchive.h"

#include "tests/support/TestArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using zztest::ArchiveLayout;

namespace {

std::string makeFolder()
{
    char pattern[] = "/tmp/zz-7z-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir != nullptr ? dir : "";
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes that do not compress away, so the packed stream of the entry is large enough to damage.
std::string noise(size_t n)
{
    std::string s(n, '\0');
    unsigned x = 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return s;
}

const std::string kPicture = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const std::string kData = noise(40000);

// Long byte strings print as their size and a checksum, so a failure stays readable.
std::string shown(const std::string& bytes)
{
    if (bytes.size() <= 32)
        return bytes;
    unsigned sum = 0;
    for (char c : bytes)
        sum = sum * 31 + static_cast<unsigned char>(c);
    return "<" + std::to_string(bytes.size()) + " bytes, sum " + std::to_string(sum) + ">";
}

// The bytes of the named entry (shown), or "<size -1>" / "<extract failed>".
std::string extract(const std::string& name)
{
    int size = archiveFileSize(name);
    if (size < 0)
        return "<size -1>";
    std::vector<unsigned char> buffer(size + 1, 0xEE);  // one guard byte past the entry
    if (archiveExtract(name, buffer.data()) != 0)
        return "<extract failed>";
    EXPECT_EQ(buffer[size], 0xEE) << "wrote past the entry's size";
    return shown(std::string(buffer.begin(), buffer.begin() + size));
}

class ArchiveFixture {
public:
    ArchiveFixture()
    {
        root = makeFolder();
        src = root + "/src";
        EXPECT_TRUE(zztest::writeTestFile(src + "/resources/graphics/x.png", kPicture));
        EXPECT_TRUE(zztest::writeTestFile(src + "/resources/misc/empty.bin", ""));
        EXPECT_TRUE(zztest::writeTestFile(src + "/resources/misc/data.bin", kData));
        // On Linux a backslash is an ordinary file-name character: 7z stores the name as it is.
        EXPECT_TRUE(zztest::writeTestFile(src + "/resources\\graphics\\back.png", "back"));
        plain = root + "/plain.7z";
        solid = root + "/solid.7z";
        EXPECT_TRUE(zztest::buildTestArchive(src, plain, ArchiveLayout::OneBlockPerFile));
        EXPECT_TRUE(zztest::buildTestArchive(src, solid, ArchiveLayout::Solid));
    }
    ~ArchiveFixture() { fs::remove_all(root); }

    std::string root, src, plain, solid;
};

ArchiveFixture* g_fixture = nullptr;

class SevenZipArchiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_fixture = new ArchiveFixture; }
    static void TearDownTestSuite()
    {
        delete g_fixture;
        g_fixture = nullptr;
    }
    void TearDown() override { archiveClose(); }
};

struct NameCase {
    const char* name;
    bool found;
    std::string bytes;
};

TEST_F(SevenZipArchiveTest, FindsEntriesByExactNameInBothLayouts)
{
    const std::vector<NameCase> cases = {
        {"resources/graphics/x.png", true, kPicture},
        {"resources/misc/data.bin", true, kData},
        {"resources/misc/empty.bin", true, ""},
        {"resources\\graphics\\back.png", true, "back"},
        {"resources/graphics/X.png", false, ""},      // case counts
        {"Resources/graphics/x.png", false, ""},
        {"resources\\graphics\\x.png", false, ""},    // separators are not turned around
        {"resources/graphics/back.png", false, ""},
        {"resources/graphics/x.png ", false, ""},
        {"resources/graphics", false, ""},            // folders are not entries
        {"resources/graphics/", false, ""},
        {"resources/graphics/missing.png", false, ""},
        {"", false, ""},
    };
    for (const std::string& path : {g_fixture->plain, g_fixture->solid}) {
        ASSERT_EQ(archiveOpen(path), 0) << path;
        for (const NameCase& c : cases) {
            SCOPED_TRACE(path + " : '" + c.name + "'");
            EXPECT_EQ(archiveFind(c.name) >= 0, c.found);
            EXPECT_EQ(archiveFileSize(c.name), c.found ? int(c.bytes.size()) : -1);
            EXPECT_EQ(extract(c.name), c.found ? shown(c.bytes) : "<size -1>");
            if (!c.found) {
                EXPECT_EQ(archiveExtract(c.name, nullptr), 1);
            }
        }
        // Extraction keeps nothing between calls: the same entry twice, out of archive order.
        EXPECT_EQ(extract("resources/misc/data.bin"), shown(kData));
        EXPECT_EQ(extract("resources/graphics/x.png"), shown(kPicture));
        EXPECT_EQ(extract("resources/misc/data.bin"), shown(kData));
        archiveClose();
    }
}

TEST_F(SevenZipArchiveTest, CloseIsSafeAndForgetsTheEntries)
{
    archiveClose();  // nothing open
    ASSERT_EQ(archiveOpen(g_fixture->plain), 0);
    archiveClose();
    archiveClose();
    EXPECT_EQ(archiveFileSize("resources/graphics/x.png"), -1);
    unsigned char byte = 0;
    EXPECT_EQ(archiveExtract("resources/graphics/x.png", &byte), 1);
}

TEST_F(SevenZipArchiveTest, OpeningAnotherArchiveReplacesTheFirst)
{
    std::string other = g_fixture->root + "/other";
    ASSERT_TRUE(zztest::writeTestFile(other + "/resources/misc/o.txt", "other"));
    ASSERT_TRUE(zztest::buildTestArchive(other, g_fixture->root + "/other.7z"));
    ASSERT_EQ(archiveOpen(g_fixture->plain), 0);
    ASSERT_EQ(archiveOpen(g_fixture->root + "/other.7z"), 0);
    EXPECT_EQ(archiveFileSize("resources/graphics/x.png"), -1);
    EXPECT_EQ(extract("resources/misc/o.txt"), "other");
}

// Damaged archives: either the open fails (and then nothing is found), or the damaged entry
// fails to extract; never a crash, never bytes that differ from what was packed.
struct DamageCase {
    const char* what;
    std::string (*damage)(const std::string& good);
    bool opens;
};

std::string flipByteAt(std::string s, size_t at)
{
    s[at] = static_cast<char>(s[at] ^ 0x5A);
    return s;
}

TEST_F(SevenZipArchiveTest, DamagedArchivesFailWithAMessage)
{
    const std::vector<DamageCase> cases = {
        {"empty file", [](const std::string&) { return std::string(); }, false},
        {"not an archive", [](const std::string&) { return std::string("just some text\n"); }, false},
        {"signature only", [](const std::string& g) { return g.substr(0, 6); }, false},
        {"start header only", [](const std::string& g) { return g.substr(0, 32); }, false},
        {"cut in half", [](const std::string& g) { return g.substr(0, g.size() / 2); }, false},
        {"last byte cut", [](const std::string& g) { return g.substr(0, g.size() - 1); }, false},
        {"next header offset damaged", [](const std::string& g) { return flipByteAt(g, 12); }, false},
        {"end header damaged", [](const std::string& g) { return flipByteAt(g, g.size() - 8); }, false},
        {"packed data damaged", [](const std::string& g) { return flipByteAt(g, 32 + 20000); }, true},
    };
    const std::string good = readAll(g_fixture->plain);
    ASSERT_GT(good.size(), 32u + 20000u);
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = g_fixture->root + "/damaged.7z";
        ASSERT_TRUE(zztest::writeTestFile(path, c.damage(good)));
        testing::internal::CaptureStdout();
        int opened = archiveOpen(path);
        std::string data = extract("resources/misc/data.bin");
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(opened == 0, c.opens);
        EXPECT_EQ(data, c.opens ? "<extract failed>" : "<size -1>");
        EXPECT_NE(log.find(c.opens ? "Archive entry 'resources/misc/data.bin' cannot be extracted: "
                                   : "Archive '" + path + "' cannot be read: "),
                  std::string::npos)
            << log;
        archiveClose();
        archiveClose();
    }
}

TEST_F(SevenZipArchiveTest, MissingOrUnreadableArchiveFailsWithAMessage)
{
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {g_fixture->root + "/nothing.7z", "cannot be opened: No such file or directory"},
        {g_fixture->root, "cannot be read: "},  // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStdout();
        EXPECT_EQ(archiveOpen(c.path), 1);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.rfind("Archive '" + c.path + "' " + c.message, 0), 0u) << log;
        EXPECT_EQ(archiveFileSize("resources/graphics/x.png"), -1);
        archiveClose();
    }
}

TEST_F(SevenZipArchiveTest, EntryTooLargeForAnIntIsRefusedWithoutDecoding)
{
    // 2^31 + 16 zero bytes pack into a few hundred KiB; its size does not fit the int sizes
    // of the loaders, so the entry must be refused rather than cut to its low 32 bits.
    const std::string path = g_fixture->root + "/huge.7z";
    const std::string command = "head -c 2147483664 /dev/zero | 7z a -mx=1 -bd -y -si'resources/misc/huge.bin' '" +
                                path + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(archiveOpen(path), 0);
    EXPECT_GE(archiveFind("resources/misc/huge.bin"), 0);
    testing::internal::CaptureStdout();
    int size = archiveFileSize("resources/misc/huge.bin");
    unsigned char byte = 0;
    int extracted = archiveExtract("resources/misc/huge.bin", &byte);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(size, -1);
    EXPECT_EQ(extracted, 1);
    EXPECT_NE(log.find("Archive entry 'resources/misc/huge.bin' is too large to load (2147483664 bytes)"),
              std::string::npos)
        << log;
}

}  // namespace
