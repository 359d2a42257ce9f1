/*
 * Holds an image as one row-major array of float pixels and turns it into a PNG. Drawing goes
 * through bounds-checked accessors, so shapes may hang over the edges without the caller clipping
 * them. Values are stored as given and only clamped to 0..1 when the file is written. The channel
 * count affects only that output; four floats are kept per pixel either way.
 */
#include "Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

Canvas::Canvas(int width, int height, int channels)
    : m_width(width), m_height(height), m_channels(channels), m_pixels(size_t(width) * height, RGBAf{0, 0, 0, 0})
{
}

void Canvas::set(int x, int y, RGBAf p)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[size_t(y) * m_width + x] = p;
}

RGBAf Canvas::get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    return m_pixels[size_t(y) * m_width + x];
}

void Canvas::blend(int x, int y, RGBAf p, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    RGBAf& d = m_pixels[size_t(y) * m_width + x];
    // The coverage scales the source alpha: alpha 0.5 at coverage 0.5 gives a = 0.25, so a quarter
    // of the new colour is mixed in.
    float a = p.a * coverage;
    d.r = p.r * a + d.r * (1 - a);
    d.g = p.g * a + d.g * (1 - a);
    d.b = p.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

Canvas Canvas::blurredAlpha(int radius) const
{
    Canvas tmp(m_width, m_height, m_channels), out(m_width, m_height, m_channels);
    // Radius 6 averages 13 samples. The divisor stays the same at the borders, where get()
    // supplies zeros, so the blur fades out there.
    const float norm = 1.0f / float(2 * radius + 1);
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass blurs along rows into tmp, the second along columns into out; the source
        // is never overwritten while it is read.
        const Canvas& src = pass == 0 ? *this : tmp;
        Canvas& dst = pass == 0 ? tmp : out;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += pass == 0 ? src.get(x + k, y).a : src.get(x, y + k).a;
                dst.set(x, y, {1, 1, 1, sum * norm});
            }
    }
    return out;
}

bool Canvas::writePng(const std::string& path, bool flip) const
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in a later call jumps back here, so this one branch cleans up for every
    // failure.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, m_width, m_height, 8, m_channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(m_width) * m_channels);
    // Clamping comes first so that out-of-range values cannot wrap in the byte; 0.5 becomes 128.
    auto toByte = [](float v) { return png_byte(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int r = 0; r < m_height; ++r) {
        int y = flip ? m_height - 1 - r : r;
        for (int x = 0; x < m_width; ++x) {
            const RGBAf& p = m_pixels[size_t(y) * m_width + x];
            png_byte* o = &row[size_t(x) * m_channels];
            o[0] = toByte(p.r);
            o[1] = toByte(p.g);
            o[2] = toByte(p.b);
            if (m_channels == 4) o[3] = toByte(p.a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a late write error shows up here.
    return std::fclose(f) == 0;
}
