/*
 * Turns an array of samples into the bytes of a PNG file. Rows are first packed into one raw
 * buffer, each led by a filter byte; that buffer is wrapped in a zlib stream without compression
 * and placed in a single IDAT chunk. Two checksums are involved: a CRC-32 for each chunk and an
 * Adler-32 over the raw rows.
 */
#include "TestPng.h"

#include <cstdint>

namespace zztest {

namespace {

// Table-driven CRC-32 in the bit-reversed form, with the register inverted before and after. The
// table is filled on the first call and kept for later ones.
uint32_t crc32(const std::string& bytes)
{
    static uint32_t table[256];
    static bool built = false;
    if (!built) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        built = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so these two are joined first.
    std::string typed = std::string(type) + data;
    out += typed;
    putBigEndian(out, crc32(typed));
}

int channels(PngColour colour)
{
    switch (colour) {
    case PngColour::Grey: return 1;
    case PngColour::RGB: return 3;
    case PngColour::Palette: return 1;
    case PngColour::GreyAlpha: return 2;
    case PngColour::RGBA: return 4;
    }
    return 1;
}

// zlib stream of stored (uncompressed) deflate blocks.
std::string zlibStored(const std::string& raw)
{
    std::string out = "\x78\x01";
    size_t pos = 0;
    // A stored block holds at most 65535 bytes, and only the last one carries the final flag:
    // 70000 bytes become blocks of 65535 and 4465. The do-while still emits one final block for
    // empty input, which a valid stream needs.
    do {
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        bool last = pos + n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        // The length is followed by its one's complement, which a decoder checks.
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out += raw.substr(pos, n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, kept modulo 65521: a single byte 1 gives a = 2 and b =
    // 2, so the value is 0x00020002.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string encodePng(const TestPng& png)
{
    const int perPixel = channels(png.colour);
    std::string raw;
    size_t sample = 0;
    for (int y = 0; y < png.height; ++y) {
        raw += '\0';  // filter: none
        unsigned acc = 0;
        int bits = 0;
        for (int i = 0; i < png.width * perPixel; ++i) {
            // Samples missing at the end of the list are read as 0, so a short list still gives a
            // full-sized image.
            unsigned v = sample < png.samples.size() ? png.samples[sample] : 0;
            ++sample;
            if (png.bitDepth == 16) {
                raw += static_cast<char>(v >> 8);
                raw += static_cast<char>(v & 0xFF);
            } else if (png.bitDepth == 8) {
                raw += static_cast<char>(v);
            } else {
                // Shallow samples fill a byte from its high end. At depth 2 the values 1, 2, 3
                // give acc = 27 with 6 bits used.
                acc = (acc << png.bitDepth) | (v & ((1u << png.bitDepth) - 1));
                bits += png.bitDepth;
                if (bits == 8) {
                    raw += static_cast<char>(acc);
                    acc = 0;
                    bits = 0;
                }
            }
        }
        // Each row starts on a byte boundary, so a part-filled byte is padded with zero bits on
        // the right: 27 with 6 bits used becomes 108.
        if (bits > 0)
            raw += static_cast<char>(acc << (8 - bits));
    }

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(png.width));
    putBigEndian(header, static_cast<uint32_t>(png.height));
    header += static_cast<char>(png.bitDepth);
    // The enumerators have the numeric values of PNG's colour types, so the cast is the encoding;
    // renumbering them would break the files.
    header += static_cast<char>(png.colour);
    header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    putChunk(out, "IHDR", header);
    // The palette must come before the image data, and its transparency after the palette.
    if (png.colour == PngColour::Palette) {
        putChunk(out, "PLTE", std::string(png.palette.begin(), png.palette.end()));
        if (!png.paletteAlpha.empty())
            putChunk(out, "tRNS", std::string(png.paletteAlpha.begin(), png.paletteAlpha.end()));
    }
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", "");
    return out;
}

}  // namespace zztest
