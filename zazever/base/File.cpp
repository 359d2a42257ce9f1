/*
 * Works on a memory buffer, with the disk touched only at the ends. In mode 0, open loads the
 * whole file, and the read calls then walk m_cursor through it, noting overruns in m_readError. In
 * the writing modes the append calls fill the buffer and save writes it out in one go; closing
 * without save drops it. Numbers are stored low byte first in both directions.
 */
#include "zazever/base/File.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

File::File(const char* name, int mode)
    : File(std::string(name), mode)
{
}

File::File(const std::string& name, int mode)
    : m_name(name), m_mode(mode)
{
    // open reads m_mode, so the mode has to be set before this call.
    m_ok = open(name);
}

File::File(const std::string& name)
    : m_name(name)
{
}

File::~File()
{
    closeStream();
}

bool File::open(const std::string& name)
{
    closeStream();
    m_buffer.clear();
    // Modes 2 and 3 empty an existing file already at opening, before save is called. A mode
    // outside 0 to 3 opens for reading but loads nothing, and save refuses it.
    const char* how = "rb";
    if (m_mode == 1)
        how = "ab";
    else if (m_mode == 2 || m_mode == 3)
        how = "wb";
    m_stream = std::fopen(name.c_str(), how);
    if (!m_stream)
        return false;
    if (m_mode != 0)
        return true;

    // A folder opens for reading on some systems but has no bytes to give: only a file whose
    // every byte could be read counts as opened.
    struct stat status;
    // Asks about the open stream, not the name, so the size belongs to the very file being read.
    bool read = fstat(fileno(m_stream), &status) == 0 && S_ISREG(status.st_mode);
    if (read) {
        m_buffer.resize(size_t(status.st_size));
        read = m_buffer.empty() ||
               std::fread(m_buffer.data(), 1, m_buffer.size(), m_stream) == m_buffer.size();
    }
    if (!read) {
        m_buffer.clear();
        closeStream();
        return false;
    }
    return true;
}

std::vector<char> File::getData() const
{
    return std::vector<char>(m_buffer.begin(), m_buffer.end());
}

std::vector<unsigned char> File::getBytes() const
{
    return m_buffer;
}

std::vector<int> File::getInts() const
{
    // One to three bytes left over at the end are ignored: 10 bytes give 2 ints.
    std::vector<int> ints(m_buffer.size() / 4);
    for (size_t k = 0; k < ints.size(); ++k) {
        const unsigned char* b = &m_buffer[4 * k];
        // Bytes 1, 2, 0, 0 give 513. The casts keep the shift by 24 out of the sign bit of an int.
        ints[k] = int(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    return ints;
}

std::string File::toString() const
{
    return std::string(m_buffer.begin(), m_buffer.end());
}

// Both \n and \r\n end a line, while a lone \r stays in the text. The piece after the last break
// is always added, so "a\r\nb\n" gives "a", "b" and an empty line, and an empty buffer gives one
// empty line.
std::vector<std::string> File::getLines() const
{
    std::vector<std::string> lines;
    std::string line;
    const size_t n = m_buffer.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = char(m_buffer[i]);
        if (c == '\r' && i + 1 < n && m_buffer[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            ++i;
        } else if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

bool File::exists(const std::string& path)
{
    // True for folders as well as files.
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

bool File::bytesLeft(unsigned int count)
{
    if (m_cursor <= m_buffer.size() && m_buffer.size() - m_cursor >= count)
        return true;
    // Jumping to the end makes later reads fail too, instead of picking up misaligned values. With
    // 6 bytes, a second readInt finds 2 left, returns 0 and leaves the cursor at 6.
    m_cursor = getSize();
    m_readError = true;
    return false;
}

int File::readInt()
{
    if (!bytesLeft(4))
        return 0;
    const unsigned char* b = &m_buffer[m_cursor];
    m_cursor += 4;
    return int(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

float File::readFloat()
{
    const uint32_t bits = uint32_t(readInt());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads up to a NUL and steps past it. If the end comes first, the text gathered so far is
// returned and the error is flagged.
std::string File::readString()
{
    if (!bytesLeft(1))
        return std::string();
    if (m_buffer[m_cursor] == 0) {
        ++m_cursor;
        return "Object";
    }
    std::string text;
    while (m_cursor < m_buffer.size()) {
        const unsigned char c = m_buffer[m_cursor++];
        if (c == 0)
            return text;
        text += char(c);
    }
    m_readError = true;  // no NUL before the end
    return text;
}

// Takes n bytes as they are, NULs included. A short read still returns what there is: asking for 8
// with 5 left gives 5 characters and sets m_readError.
std::string File::readString(unsigned int n)
{
    const unsigned int available = m_cursor < getSize() ? getSize() - m_cursor : 0;
    const unsigned int count = n < available ? n : available;
    std::string text(m_buffer.begin() + m_cursor, m_buffer.begin() + m_cursor + count);
    m_cursor += count;
    if (count < n)
        m_readError = true;
    return text;
}

unsigned char File::readByte()
{
    if (!bytesLeft(1))
        return 0;
    return m_buffer[m_cursor++];
}

void File::setPos(unsigned int position)
{
    // The position just past the last byte is allowed; a read of a value from there then fails.
    if (position > m_buffer.size()) {
        m_cursor = getSize();
        m_readError = true;
        return;
    }
    m_cursor = position;
}

void File::appendByte(unsigned char byte)
{
    m_buffer.push_back(byte);
}

void File::appendInt(int value)
{
    appendUnsigned((unsigned int)value);
}

void File::appendUnsigned(unsigned int value)
{
    // The order readInt expects: 513 is stored as 1, 2, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        m_buffer.push_back((unsigned char)(value >> shift));
}

void File::appendFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendUnsigned(bits);
}

// Adds no NUL or length, so text meant for readString() needs a zero byte appended after it.
void File::appendString(const std::string& text)
{
    m_buffer.insert(m_buffer.end(), text.begin(), text.end());
}

bool File::writeAll(std::FILE* stream, const std::vector<unsigned char>& bytes)
{
    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    // Flushing must come before the sync, which only covers bytes that have left the C library's
    // buffer. Each step runs even after an earlier failure, and one failure makes the result
    // false.
    written = std::fflush(stream) == 0 && written;
    // A stream that cannot be synced (a pipe, a device) has nothing waiting in the system.
    written = (fsync(fileno(stream)) == 0 || errno == EINVAL) && written;
    return written;
}

// Works once per opening: the stream is closed even when writing failed, so a second call returns
// false.
bool File::save()
{
    const bool writable = m_mode == 1 || m_mode == 2 || m_mode == 3;
    if (!m_stream || !writable)
        return false;
    bool saved = writeAll(m_stream, m_buffer);
    saved = std::fclose(m_stream) == 0 && saved;
    m_stream = nullptr;
    return saved;
}

// Needs no open stream and ignores the mode. The buffer stays, so it can be saved again; the new
// name is kept even if opening fails.
bool File::saveAs(const std::string& name)
{
    m_name = name;
    std::FILE* stream = std::fopen(name.c_str(), "wb");
    if (!stream)
        return false;
    bool saved = writeAll(stream, m_buffer);
    saved = std::fclose(stream) == 0 && saved;
    return saved;
}

void File::closeStream()
{
    if (m_stream)
        std::fclose(m_stream);
    // Cleared so that the destructor or a later open cannot close the same stream twice.
    m_stream = nullptr;
}
