#pragma once
// A whole file held in memory: a byte buffer with a little-endian read cursor, appenders for
// writing records, a line splitter and saving back to disk.
//
// Created by whoever reads or writes a file (the loaders, the track reader and writers, the
// archive reader, which fills a name-only File from an archive entry); that caller owns it.
// The File owns its stream and buffer. Opening reads the whole file at once; reading never
// touches the stream again.
//
// Open modes: 0 read the whole file; 1 write, appending to an existing file; 2 and 3 write,
// discarding existing contents; any other value opens for reading but reads nothing. Numbers
// are little-endian, floats are their IEEE 754 bits.
//
// Cursor reads never look beyond the buffer. A read that finds too few bytes (an int at the
// last three bytes, a string with no NUL before the end, a position set past the end) takes
// what is left, moves the cursor to the end, returns 0 or the partial text, and sets a sticky
// read error that stays set for the File's life: a reader can check hasReadError() once after
// a whole record instead of after every field.
#include <cstdio>
#include <string>
#include <vector>

class File {
public:
    File(const char* name, int mode);
    File(const std::string& name, int mode);
    // Name only: no stream, empty buffer, not ok (filled by the archive reader).
    explicit File(const std::string& name);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool open(const std::string& name);
    bool isOk() const { return m_ok; }
    void setOk(bool ok) { m_ok = ok; }
    std::string getName() const { return m_name; }
    unsigned int getSize() const { return (unsigned int)m_buffer.size(); }
    unsigned int getLength() const { return (unsigned int)m_buffer.size(); }
    std::vector<char> getData() const;
    std::vector<unsigned char> getBytes() const;
    // size / 4 little-endian ints; trailing bytes of an incomplete group are ignored.
    std::vector<int> getInts() const;
    // The whole buffer, NUL bytes included.
    std::string toString() const;
    // Lines split at CR LF or LF, line ends dropped; a lone CR stays in its line. A buffer
    // ending in a line end yields an empty last line; an empty buffer yields one empty line.
    std::vector<std::string> getLines() const;
    // True for any path the file system knows (files and folders).
    static bool exists(const std::string& path);

    int readInt();
    float readFloat();
    // Bytes up to the next NUL (consumed, not returned); a NUL straight away gives "Object".
    std::string readString();
    // Exactly n bytes, NUL bytes included.
    std::string readString(unsigned int n);
    unsigned char readByte();
    unsigned int getPos() const { return m_cursor; }
    void setPos(unsigned int position);
    bool hasReadError() const { return m_readError; }

    void appendByte(unsigned char byte);
    void appendInt(int value);
    void appendUnsigned(unsigned int value);
    void appendFloat(float value);
    // The characters only: no NUL, no length.
    void appendString(const std::string& text);

    // Writes the buffer to the stream opened for writing and closes it. True only when every
    // byte was written and flushed to the disk; false for a File without a write stream (read
    // modes, name-only Files, a second save).
    bool save();
    // Writes the buffer to a new file of that name (contents discarded), and takes the name.
    // The File's own stream is not touched.
    bool saveAs(const std::string& name);

private:
    bool bytesLeft(unsigned int count);
    void closeStream();
    static bool writeAll(std::FILE* stream, const std::vector<unsigned char>& bytes);

    std::string m_name;
    std::vector<unsigned char> m_buffer;
    std::FILE* m_stream = nullptr;  // owned; kept open until save or destruction
    int m_mode = 0;
    unsigned int m_cursor = 0;
    bool m_ok = false;
    bool m_readError = false;  // sticky: a cursor read ran out of bytes
};
