#pragma once
// An image being drawn: floating-point RGBA pixels, written out as an 8-bit PNG with 3 or 4
// channels. Pixel (0, 0) is the top-left corner.
#include <string>
#include <vector>

struct RGBAf {
    float r, g, b, a;
};

class Canvas {
public:
    Canvas(int width, int height, int channels);  // channels: 3 (RGB) or 4 (RGBA); all pixels (0,0,0,0)

    int width() const { return m_width; }
    int height() const { return m_height; }
    void set(int x, int y, RGBAf p);  // outside the canvas: ignored
    RGBAf get(int x, int y) const;    // outside the canvas: transparent black
    void blend(int x, int y, RGBAf p, float coverage);  // "over" compositing of p with coverage

    Canvas blurredAlpha(int radius) const;  // box-blurred copy (two passes), for glows

    // Writes the PNG; with flip the bottom row is written first.
    bool writePng(const std::string& path, bool flip) const;

private:
    int m_width, m_height, m_channels;
    std::vector<RGBAf> m_pixels;
};
