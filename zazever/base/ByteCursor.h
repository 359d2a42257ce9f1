#pragma once
// ByteCursor: a bounds-checked little-endian read cursor over bytes that someone else owns, for
// the readers of outside binary files (ObjectFile, KeyframeFile). Every read first checks that
// its bytes are there; a read that would pass the end returns false and leaves the cursor where
// it was, so a short or damaged file is reported instead of read beyond its buffer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class ByteCursor {
public:
    ByteCursor(const unsigned char* data, size_t size) : data(data), size(size), pos(0) {}

    size_t remaining() const { return size - pos; }

    bool readInt(int32_t& out)
    {
        uint32_t u;
        if (!readUnsigned(u)) {
            return false;
        }
        out = static_cast<int32_t>(u);
        return true;
    }

    bool readUnsigned(uint32_t& out)
    {
        if (remaining() < 4) {
            return false;
        }
        out = static_cast<uint32_t>(data[pos]) | (static_cast<uint32_t>(data[pos + 1]) << 8) |
              (static_cast<uint32_t>(data[pos + 2]) << 16) |
              (static_cast<uint32_t>(data[pos + 3]) << 24);
        pos += 4;
        return true;
    }

    bool readFloat(float& out)
    {
        uint32_t bits;
        if (!readUnsigned(bits)) {
            return false;
        }
        std::memcpy(&out, &bits, sizeof out);
        return true;
    }

    bool readFloats(float* out, size_t n)
    {
        if (remaining() / 4 < n) {
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            readFloat(out[i]);
        }
        return true;
    }

    // A NUL-terminated string; an empty one reads as "Object", the format's name for no name.
    bool readString(std::string& out)
    {
        if (remaining() == 0) {
            return false;
        }
        const void* nul = std::memchr(data + pos, 0, remaining());
        if (!nul) {
            return false;
        }
        const size_t len = static_cast<const unsigned char*>(nul) - (data + pos);
        out = len == 0 ? std::string("Object")
                       : std::string(reinterpret_cast<const char*>(data + pos), len);
        pos += len + 1;
        return true;
    }

private:
    const unsigned char* data;
    size_t size;
    size_t pos;
};
