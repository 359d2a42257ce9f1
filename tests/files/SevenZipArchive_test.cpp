// The 7z wrapper against archives packed by the real archiver: exact-name lookup, whole-entry
// extraction in every block layout and method whatever the order entries are asked in, and
// damaged or oversized archives failing cleanly.
#include "zazever/files/SevenZipArchive.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/TestArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// Every entry of the fixture's tree, in no particular order.
struct Content {
    const char* name;
    std::string bytes;
};

std::string shaderText()
{
    std::string s;
    for (int i = 0; i < 100; ++i)
        s += "uniform vec4 colour" + std::to_string(i) + ";\n";
    return s;
}

const std::vector<Content> kContents = {
    {"resources/graphics/x.png", kPicture},
    {"resources/misc/empty.bin", ""},
    {"resources/misc/data.bin", kData},
    {"resources\\graphics\\back.png", "back"},
    {"resources/shaders/a.vert", shaderText()},
    {"resources/tracks/show.dat", noise(300)},
};

struct Packing {
    const char* what;
    ArchiveLayout layout;
};

const std::vector<Packing> kPackings = {
    {"one block per file", ArchiveLayout::OneBlockPerFile}, {"solid LZMA2", ArchiveLayout::Solid},
    {"solid PPMd", ArchiveLayout::SolidPPMd},               {"solid BZip2", ArchiveLayout::SolidBZip2},
    {"solid Deflate", ArchiveLayout::SolidDeflate},
};

class ArchiveFixture {
public:
    ArchiveFixture()
    {
        root = makeFolder();
        src = root + "/src";
        // On Linux a backslash is an ordinary file-name character: 7z stores the name as it is.
        for (const Content& c : kContents)
            EXPECT_TRUE(zztest::writeTestFile(src + "/" + c.name, c.bytes));
        for (const Packing& p : kPackings) {
            archives.push_back(root + "/" + std::to_string(archives.size()) + ".7z");
            EXPECT_TRUE(zztest::buildTestArchive(src, archives.back(), p.layout)) << p.what;
        }
        plain = archives[0];
        solid = archives[1];
    }
    ~ArchiveFixture() { fs::remove_all(root); }

    std::string root, src, plain, solid;
    std::vector<std::string> archives;  // one per packing of kPackings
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

TEST_F(SevenZipArchiveTest, FindsEntriesByExactNameInEveryPacking)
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
    for (size_t i = 0; i < kPackings.size(); ++i) {
        ASSERT_EQ(archiveOpen(g_fixture->archives[i]), 0) << kPackings[i].what;
        for (const NameCase& c : cases) {
            SCOPED_TRACE(std::string(kPackings[i].what) + " : '" + c.name + "'");
            EXPECT_EQ(archiveFind(c.name) >= 0, c.found);
            EXPECT_EQ(archiveFileSize(c.name), c.found ? int(c.bytes.size()) : -1);
            EXPECT_EQ(extract(c.name), c.found ? shown(c.bytes) : "<size -1>");
            if (!c.found) {
                EXPECT_EQ(archiveExtract(c.name, nullptr), 1);
            }
        }
        archiveClose();
    }
}

// Extractions share one decoding pass that keeps what it decodes: entries asked for behind
// the pass, ahead of it and again must all come out whole.
TEST_F(SevenZipArchiveTest, EveryPackingGivesEveryEntryInAnyOrder)
{
    std::vector<const Content*> order;
    for (const Content& c : kContents)
        order.push_back(&c);
    for (auto c = kContents.rbegin(); c != kContents.rend(); ++c)
        order.push_back(&*c);
    order.push_back(&kContents[2]);
    for (size_t i = 0; i < kPackings.size(); ++i) {
        ASSERT_EQ(archiveOpen(g_fixture->archives[i]), 0) << kPackings[i].what;
        zztest::CapturedStdout out;
        for (const Content* c : order)
            EXPECT_EQ(extract(c->name), shown(c->bytes)) << kPackings[i].what << " : " << c->name;
        EXPECT_EQ(out.text(), "") << kPackings[i].what;
        // A new archive starts with nothing kept from the old one.
        ASSERT_EQ(archiveOpen(g_fixture->archives[i]), 0);
        EXPECT_EQ(extract(kContents[2].name), shown(kContents[2].bytes)) << kPackings[i].what;
        archiveClose();
    }
}

// The pass keeps at most 128 MiB; an entry that did not fit is decoded again by a new pass
// when asked for after the pass went by it.
TEST_F(SevenZipArchiveTest, EntriesBeyondWhatThePassKeepsStillExtractInAnyOrder)
{
    struct Big {
        const char* name;
        const char* tag;  // the first bytes, which tell the entries apart
        size_t size;
        char fill;
    };
    const std::vector<Big> bigs = {
        {"resources/misc/big1.bin", "big1", size_t(100) << 20, 'a'},
        {"resources/misc/big2.bin", "big2", size_t(40) << 20, 'b'},
        {"resources/misc/small.txt", "sm", 5, 's'},
    };
    auto bytesOf = [](const Big& b) { return std::string(b.tag) + std::string(b.size - std::strlen(b.tag), b.fill); };
    const std::string tree = g_fixture->root + "/big";
    for (const Big& b : bigs)
        ASSERT_TRUE(zztest::writeTestFile(tree + "/" + b.name, bytesOf(b)));
    const std::string path = g_fixture->root + "/big.7z";
    const std::string command = "cd '" + tree + "' && 7z a -ms=on -mx=1 -bd -y -r '" + path + "' '*' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::remove_all(tree);
    ASSERT_EQ(archiveOpen(path), 0);
    for (int round = 0; round < 2; ++round) {
        for (auto b = bigs.rbegin(); b != bigs.rend(); ++b) {
            SCOPED_TRACE(std::string(b->name) + ", round " + std::to_string(round));
            ASSERT_EQ(archiveFileSize(b->name), int(b->size));
            std::vector<unsigned char> buffer(b->size, 0);
            ASSERT_EQ(archiveExtract(b->name, buffer.data()), 0);
            const std::string expected = bytesOf(*b);
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), expected.begin()));
        }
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
        zztest::CapturedStdout out;
        int opened = archiveOpen(path);
        std::string data = extract("resources/misc/data.bin");
        std::string log = out.text();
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

// One damaged entry: in an archive of one block per file it fails alone and only when asked
// for, although the pass meets it on its way to the others; in a solid block the entries
// decoded after the damage fail too, each with a message naming it. No entry ever comes out
// with other bytes than were packed.
TEST_F(SevenZipArchiveTest, ADamagedEntryFailsWhenAskedForAndSparesWhatItCan)
{
    struct Case {
        const char* what;
        std::string archive;
        bool othersIntact;
    };
    const std::vector<Case> cases = {
        {"one block per file", g_fixture->plain, true},
        {"solid", g_fixture->solid, false},
    };
    const std::string damagedName = "resources/misc/data.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string good = readAll(c.archive);
        ASSERT_GT(good.size(), 32u + 20000u);
        const std::string path = g_fixture->root + "/damaged.7z";
        ASSERT_TRUE(zztest::writeTestFile(path, flipByteAt(good, 32 + 20000)));
        ASSERT_EQ(archiveOpen(path), 0);
        // In a solid block, what is decoded after the damage is every entry with data that the
        // archive lists after the damaged one (empty entries have no data in any block).
        const int damagedAt = archiveFind(damagedName);
        ASSERT_GE(damagedAt, 0);
        std::vector<std::string> lost;
        for (const Content& e : kContents) {
            if (!c.othersIntact && !e.bytes.empty() && archiveFind(e.name) > damagedAt)
                lost.push_back(e.name);
        }
        if (!c.othersIntact) {
            ASSERT_FALSE(lost.empty()) << "no entry with data follows the damaged one: the case checks nothing";
        }
        zztest::CapturedStdout out;
        std::vector<std::string> failed;
        std::vector<std::string> wrong;  // reported after the capture, which would swallow them
        for (int round = 0; round < 2; ++round) {
            for (const Content& e : kContents) {
                if (e.name == damagedName)
                    continue;
                const bool isLost = std::find(lost.begin(), lost.end(), e.name) != lost.end();
                const std::string got = extract(e.name);
                if (got == "<extract failed>")
                    failed.push_back(e.name);
                // The decoder reads ahead, so in a solid block an entry just before the damage may
                // fail with it; none comes out with other bytes, and none after it comes out.
                else if (isLost || got != shown(e.bytes))
                    wrong.push_back(std::string(e.name) + " gave " + got);
            }
        }
        const std::string log = out.text();
        EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
        if (c.othersIntact) {
            EXPECT_EQ(log, "");
            EXPECT_TRUE(failed.empty()) << ::testing::PrintToString(failed);
        }
        for (const std::string& name : failed) {
            EXPECT_NE(log.find("Archive entry '" + name + "' cannot be extracted: "), std::string::npos) << log;
        }
        zztest::CapturedStdout damaged;
        EXPECT_EQ(extract(damagedName), "<extract failed>");
        EXPECT_EQ(damaged.text().rfind("Archive entry '" + damagedName + "' cannot be extracted: ", 0), 0u);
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
        zztest::CapturedStdout out;
        EXPECT_EQ(archiveOpen(c.path), 1);
        std::string log = out.text();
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
    zztest::CapturedStdout out;
    int size = archiveFileSize("resources/misc/huge.bin");
    unsigned char byte = 0;
    int extracted = archiveExtract("resources/misc/huge.bin", &byte);
    std::string log = out.text();
    EXPECT_EQ(size, -1);
    EXPECT_EQ(extracted, 1);
    EXPECT_NE(log.find("Archive entry 'resources/misc/huge.bin' is too large to load (2147483664 bytes)"),
              std::string::npos)
        << log;
}

}  // namespace
