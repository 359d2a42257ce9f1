/*
 * Exercises File both as a byte buffer in memory and as a file on disk. The buffer tests build a
 * File from a name alone, append bytes and read them back through the cursor; the FileTest fixture
 * gives the disk tests a temporary folder and raw byte helpers that bypass File. Appending adds at
 * the end without moving the cursor, while reading advances it and a short read sets an error that
 * stays. Opening with a mode decides what is loaded and whether save() may write.
 */
#include "zazever/base/File.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A fresh folder under /tmp for the files of one test, removed afterwards.
class FileTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal. If it fails, the fatal assertion keeps the test body from
    // running with an empty m_dir.
    void SetUp() override
    {
        char pattern[] = "/tmp/zz_file_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::string path(const std::string& name) const { return m_dir + "/" + name; }

    void writeBytes(const std::string& name, const Bytes& bytes) const
    {
        // Opening this way truncates, so a test can reset the same file for each of its cases. The
        // stream closes on return, which puts the bytes in place before a File opens the path.
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    Bytes readBytes(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        // istreambuf_iterator hands over raw bytes; formatted extraction would skip whitespace
        // such as the newline in some test data. A file that cannot be opened reads as an empty
        // vector.
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Has no trailing slash; path() adds it. Some tests also pass the folder itself as a target.
    std::string m_dir;
};

// A name-only File holding the given bytes, as the archive reader builds them.
void fill(File& file, const Bytes& bytes)
{
    // Appending leaves the cursor at 0, so a read after fill() starts at the first byte.
    for (unsigned char b : bytes)
        file.appendByte(b);
}

TEST(FileLinesTest, SplitsAtCrLfAndLf)
{
    using Lines = std::vector<std::string>;
    // Only the one CR directly before an LF belongs to the line break: "a\r\r\nb" keeps its first
    // CR and gives "a\r" and "b". Whatever follows the last LF is a line too, even if empty, so
    // there is one more line than there are LFs. The NUL row needs the explicit length 4, because
    // a plain literal would end at the NUL.
    const struct {
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"a\r\nb\n", {"a", "b", ""}},
        {"", {""}},
        {"x\ry", {"x\ry"}},
        {"one", {"one"}},
        {"\n\n", {"", "", ""}},
        {"a\r", {"a\r"}},  // a CR at the very end has no LF after it
        {"a\r\r\nb", {"a\r", "b"}},
        {std::string("n\0l\n", 4), {std::string("n\0l", 3), ""}},
    };
    for (const auto& c : cases) {
        File file("lines");
        fill(file, Bytes(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(file.getLines(), c.expected);
    }
}

TEST(FileReadTest, Ints)
{
    // The lowest byte comes first: 78 56 34 12 is read as 0x12345678. In the last row 0x80 lands
    // in the top byte and sets only the sign bit, which gives INT32_MIN.
    const struct {
        Bytes bytes;
        int expected;
    } cases[] = {
        {{0x01, 0x00, 0x00, 0x00}, 1},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{0x78, 0x56, 0x34, 0x12}, 0x12345678},
        {{0x00, 0x00, 0x00, 0x80}, INT32_MIN},
    };
    for (const auto& c : cases) {
        File file("ints");
        fill(file, c.bytes);
        EXPECT_EQ(file.readInt(), c.expected);
        EXPECT_EQ(file.getPos(), 4u);
        EXPECT_FALSE(file.hasReadError());
    }
}

TEST(FileReadTest, AppendersWriteLittleEndian)
{
    const struct {
        // Lambdas without captures convert to plain function pointers, so one table can hold calls
        // to different appenders.
        void (*append)(File&);
        Bytes expected;
    } cases[] = {
        {[](File& f) { f.appendInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {[](File& f) { f.appendUnsigned(0x01020304u); }, {0x04, 0x03, 0x02, 0x01}},
        {[](File& f) { f.appendFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {[](File& f) { f.appendString("ab"); }, {'a', 'b'}},
        {[](File& f) { f.appendByte(0xAB); }, {0xAB}},
    };
    for (const auto& c : cases) {
        File file("out");
        c.append(file);
        EXPECT_EQ(file.getBytes(), c.expected);
        // Writing must not move the read cursor, or a record could not be appended and then read
        // from its start.
        EXPECT_EQ(file.getPos(), 0u);
    }
}

TEST(FileReadTest, RecordsRoundTrip)
{
    File file("record");
    file.appendInt(-123456);
    // -0.375 has an exact binary form, so the value read back can be compared without a tolerance.
    file.appendFloat(-0.375f);
    file.appendString("name");
    // appendString writes no terminator, so the zero bytes are appended by hand. The first ends
    // "name"; the second is an empty string of its own.
    file.appendByte(0);
    file.appendByte(0);
    file.appendUnsigned(7);
    EXPECT_EQ(file.readInt(), -123456);
    EXPECT_EQ(file.readFloat(), -0.375f);
    EXPECT_EQ(file.readString(), "name");
    EXPECT_EQ(file.readString(), "Object");  // an empty name reads as "Object"
    EXPECT_EQ(file.readInt(), 7);
    EXPECT_EQ(file.getPos(), file.getSize());
    EXPECT_FALSE(file.hasReadError());
}

TEST(FileReadTest, NulTerminatedStrings)
{
    File file("strings");
    fill(file, {0x61, 0x62, 0x63, 0x00, 0x64, 0x00});
    EXPECT_EQ(file.readString(), "abc");
    // Three characters and the NUL are consumed, so the cursor stands on the next string.
    EXPECT_EQ(file.getPos(), 4u);
    EXPECT_EQ(file.readString(), "d");
    EXPECT_EQ(file.getPos(), 6u);
    EXPECT_FALSE(file.hasReadError());
}

TEST(FileReadTest, CountedStringKeepsNulBytes)
{
    File file("counted");
    fill(file, {'a', 0, 'b', 'c'});
    // Exactly three bytes are taken, with no terminator expected or skipped; the next read
    // therefore gets 'c'.
    EXPECT_EQ(file.readString(3), std::string("a\0b", 3));
    EXPECT_EQ(file.readByte(), 'c');
    EXPECT_FALSE(file.hasReadError());
}

// Reads that run out of bytes: nothing beyond the buffer is read, the cursor stops at the end
// and the error stays set for later reads to be tested once.
TEST(FileReadTest, ShortReadsStopAtTheEndAndStayFailed)
{
    const struct {
        const char* name;
        Bytes bytes;
        // The cursor position before the read. In the float row, starting at 1 leaves three of the
        // four bytes needed, so the result is 0 and not a value built from part of the data.
        unsigned int start;
        std::string (*read)(File&);
        std::string expected;
    } cases[] = {
        {"int on three bytes", {1, 2, 3}, 0, [](File& f) { return std::to_string(f.readInt()); }, "0"},
        {"float past the end", {0, 0, 0x80, 0x3F}, 1, [](File& f) { return std::to_string(f.readFloat()); }, "0.000000"},
        {"string without NUL", {'a', 'b'}, 0, [](File& f) { return f.readString(); }, "ab"},
        {"string at the end", {'a', 0}, 2, [](File& f) { return f.readString(); }, ""},
        {"counted string too long", {'x', 'y'}, 0, [](File& f) { return f.readString(5); }, "xy"},
        {"byte at the end", {9}, 1, [](File& f) { return std::to_string(f.readByte()); }, "0"},
        {"int on empty buffer", {}, 0, [](File& f) { return std::to_string(f.readInt()); }, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file("short");
        fill(file, c.bytes);
        file.setPos(c.start);
        // Starting right at the end is still no error; only the read that follows may cause it.
        ASSERT_FALSE(file.hasReadError());
        EXPECT_EQ(c.read(file), c.expected);
        EXPECT_TRUE(file.hasReadError());
        // A failed read uses up what is left: an int on three bytes yields 0 and still moves the
        // cursor to 3. Strings return the bytes they did find.
        EXPECT_EQ(file.getPos(), file.getSize());
        file.appendInt(5);  // more bytes later do not clear the error
        EXPECT_TRUE(file.hasReadError());
    }
}

TEST(FileReadTest, PositionPastTheEndFails)
{
    File file("pos");
    fill(file, {1, 0, 0, 0});
    file.setPos(4);
    EXPECT_FALSE(file.hasReadError());  // the end itself is a valid position
    file.setPos(0xFFFFFFF0u);
    EXPECT_TRUE(file.hasReadError());
    EXPECT_EQ(file.getPos(), 4u);
    // The cursor is at the end, so no bytes remain and the read falls back to 0.
    EXPECT_EQ(file.readInt(), 0);
}

TEST(FileReadTest, ViewsOfTheBuffer)
{
    File file("views");
    fill(file, {0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0x41});
    EXPECT_EQ(file.getInts(), (std::vector<int>{1, -2}));  // the last three bytes make no int
    // The same byte is seen through two element types: getData() holds char, where 0xFE may be
    // negative, and getBytes() holds unsigned char. Hence the cast on this line only.
    EXPECT_EQ(file.getData().at(4), char(0xFE));
    EXPECT_EQ(file.getBytes().at(4), 0xFE);
    EXPECT_EQ(file.toString().size(), 11u);
    EXPECT_EQ(file.getSize(), 11u);
    EXPECT_EQ(file.getLength(), 11u);
}

TEST_F(FileTest, ReadModeLoadsTheWholeFile)
{
    const Bytes bytes = {'h', 'i', 0, '\n', 0xFF};
    writeBytes("in.bin", bytes);
    File file(path("in.bin"), 0);
    EXPECT_TRUE(file.isOk());
    EXPECT_EQ(file.getBytes(), bytes);
    EXPECT_EQ(file.getName(), path("in.bin"));
    EXPECT_FALSE(file.save());  // a read stream cannot write
    EXPECT_EQ(readBytes("in.bin"), bytes);
}

TEST_F(FileTest, OpenFailures)
{
    // Linux lets a folder be opened for reading and fails only at the read itself, so a successful
    // open is not enough to make isOk() true.
    const struct {
        const char* name;
        std::string target;
        int mode;
    } cases[] = {
        {"missing file", path("missing"), 0},
        {"missing folder for writing", path("no/such/file"), 2},
        {"folder read as a file", m_dir, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file(c.target.c_str(), c.mode);
        EXPECT_FALSE(file.isOk());
        EXPECT_EQ(file.getSize(), 0u);
        EXPECT_FALSE(file.save());
    }
}

TEST_F(FileTest, UnknownModeReadsNothing)
{
    writeBytes("in.bin", {1, 2, 3});
    // Mode 7 is none of the modes 0 to 3 used by the other tests. isOk() is true here although
    // nothing was loaded, so it does not prove that there is content.
    File file(path("in.bin"), 7);
    EXPECT_TRUE(file.isOk());
    EXPECT_EQ(file.getSize(), 0u);
}

TEST_F(FileTest, WriteModes)
{
    // Mode 1 adds to the existing content, while modes 2 and 3 replace it.
    const struct {
        int mode;
        Bytes expected;
    } cases[] = {
        {1, {'o', 'l', 'd', 'n', 'e', 'w'}},
        {2, {'n', 'e', 'w'}},
        {3, {'n', 'e', 'w'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        writeBytes("out.bin", {'o', 'l', 'd'});
        File file(path("out.bin"), c.mode);
        ASSERT_TRUE(file.isOk());
        // The old content is not loaded, even in mode 1. If it were, save() would write it a
        // second time and leave "oldoldnew".
        EXPECT_EQ(file.getSize(), 0u);
        file.appendString("new");
        EXPECT_TRUE(file.save());
        EXPECT_FALSE(file.save());  // the stream was closed by the first
        EXPECT_EQ(readBytes("out.bin"), c.expected);
    }
}

TEST_F(FileTest, SaveReportsAFullDisk)
{
    // /dev/full accepts the open and refuses every byte.
    File file("/dev/full", 2);
    ASSERT_TRUE(file.isOk());
    file.appendString("lost");
    // A few bytes can sit in the stream's buffer without an error, so the failure shows only once
    // they are flushed. save() has to take its result from after that point.
    EXPECT_FALSE(file.save());
    File other("out");
    other.appendString("lost");
    EXPECT_FALSE(other.saveAs("/dev/full"));
}

TEST_F(FileTest, NameOnlyFileCannotSave)
{
    // Without a mode the name is just a label: no stream is opened, nothing is created on disk,
    // and save() has nothing to write to.
    File file(path("archived"));
    EXPECT_FALSE(file.isOk());
    file.appendString("x");
    EXPECT_FALSE(file.save());
    EXPECT_FALSE(File::exists(path("archived")));
}

TEST_F(FileTest, SaveAsWritesANewFileAndTakesItsName)
{
    File file(path("first"));
    file.appendString("data");
    // saveAs() needs no stream from the constructor, so it is the way to store a File that was
    // built in memory.
    EXPECT_TRUE(file.saveAs(path("second")));
    EXPECT_EQ(file.getName(), path("second"));
    EXPECT_EQ(readBytes("second"), (Bytes{'d', 'a', 't', 'a'}));
    // Missing parent folders are not created; the call fails.
    EXPECT_FALSE(file.saveAs(path("no/such/folder")));
}

TEST_F(FileTest, ExistsForFilesAndFolders)
{
    writeBytes("here", {});
    EXPECT_TRUE(File::exists(path("here")));
    EXPECT_TRUE(File::exists(m_dir));
    EXPECT_FALSE(File::exists(path("gone")));
}

TEST_F(FileTest, EmptyFileOpens)
{
    writeBytes("empty", {});
    File file(path("empty"), 0);
    // Zero bytes loaded is not a failure; isOk() tells an empty file from one that could not be
    // read.
    EXPECT_TRUE(file.isOk());
    EXPECT_EQ(file.getSize(), 0u);
    EXPECT_EQ(file.getLines(), std::vector<std::string>{""});
}

}  // namespace
