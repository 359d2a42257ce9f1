#pragma once
// A tiny PNG encoder for test fixtures, so tests make their images at run time with exactly
// the colour type and bit depth they need (no committed binaries). Uncompressed deflate
// blocks; no interlacing, no gamma.
//
//   zztest::TestPng png{2, 1, zztest::PngColour::RGB, 8, {255, 0, 0, 0, 0, 255}};
//   std::string bytes = zztest::encodePng(png);
#include <string>
#include <vector>

namespace zztest {

enum class PngColour {
    Grey = 0,
    RGB = 2,
    Palette = 3,
    GreyAlpha = 4,
    RGBA = 6,
};

struct TestPng {
    int width;
    int height;
    PngColour colour;
    int bitDepth;  // 1, 2, 4, 8 or 16, as PNG allows for the colour type
    // One value per channel per pixel (palette: one index per pixel), rows from the top, each
    // value in 0 .. 2^bitDepth - 1.
    std::vector<unsigned> samples;
    std::vector<unsigned char> palette = {};       // RGB triples (Palette only)
    std::vector<unsigned char> paletteAlpha = {};  // one alpha per palette entry, may be shorter or empty
};

std::string encodePng(const TestPng& png);

}  // namespace zztest
