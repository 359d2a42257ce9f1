// Draws the launcher's 390 x 49 banner and writes it as an XPM source file (two characters per
// pixel, opaque colours only), the form in which the launcher keeps it:
//
//   bannergen <output.xpm> [font.ttf]
//
// The committed zazever/app/VLMGuiBanner.xpm was made with
//   bannergen zazever/app/VLMGuiBanner.xpm /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
// A deep-water gradient with a soft band of light, the engine's name set in the given font.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

const int kWidth = 390;
const int kHeight = 49;
const char* kText = "VELLMAR ZAZEVER";
const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct RGB {
    float r, g, b;
};

RGB mix(const RGB& a, const RGB& b, float t)
{
    return RGB{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Coverage of the text, 0..1 per pixel, centred in the banner.
bool renderText(const char* fontPath, int pixelSize, std::vector<float>& coverage)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face;
    if (FT_New_Face(library, fontPath, 0, &face) != 0) {
        FT_Done_FreeType(library);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, pixelSize);

    // Letter spacing widens the name into a banner line.
    const int tracking = 5;
    int textWidth = 0;
    for (const char* c = kText; *c; ++c) {
        if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_DEFAULT) == 0)
            textWidth += static_cast<int>(face->glyph->advance.x >> 6) + tracking;
    }
    textWidth -= tracking;
    int penX = (kWidth - textWidth) / 2;
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    const int baseline = (kHeight + ascender - descender) / 2;

    coverage.assign(kWidth * kHeight, 0.0f);
    for (const char* c = kText; *c; ++c) {
        if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int x = penX + g->bitmap_left + static_cast<int>(col);
                const int y = baseline - g->bitmap_top + static_cast<int>(row);
                if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
                    continue;
                const float a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                float& dst = coverage[y * kWidth + x];
                dst = std::max(dst, a);
            }
        }
        penX += static_cast<int>(g->advance.x >> 6) + tracking;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

// The characters XPM allows in pixel codes (no quote or backslash).
const std::string kCodeChars =
    " .+@#$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ`";

std::string codeFor(size_t index)
{
    const size_t n = kCodeChars.size();
    return std::string(1, kCodeChars[index % n]) + kCodeChars[index / n];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cout << "usage: bannergen <output.xpm> [font.ttf]" << std::endl;
        return 2;
    }
    const char* fontPath = argc > 2 ? argv[2] : kDefaultFont;
    std::vector<float> text;
    if (!renderText(fontPath, 24, text)) {
        std::cout << "bannergen: cannot read the font '" << fontPath << "'" << std::endl;
        return 1;
    }

    const RGB deep{0.01f, 0.05f, 0.12f};
    const RGB shallow{0.02f, 0.28f, 0.36f};
    const RGB glyphTop{0.85f, 1.0f, 0.95f};
    const RGB glyphBottom{0.0f, 0.75f, 0.5f};  // the green of the launcher's "Start!"

    std::vector<uint32_t> pixels(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const float v = y / float(kHeight - 1);
        for (int x = 0; x < kWidth; ++x) {
            const float u = x / float(kWidth - 1);
            // A band of light across the middle, fading towards both sides.
            const float band = std::exp(-std::pow((v - 0.5f) * 3.2f, 2.0f)) *
                               (0.55f + 0.45f * std::sin(u * 3.1415927f));
            RGB c = mix(deep, shallow, band);
            // Shadow one pixel down-right, then the glyph over it.
            const float shadow = (x > 0 && y > 0) ? text[(y - 1) * kWidth + (x - 1)] : 0.0f;
            c = mix(c, RGB{0.0f, 0.0f, 0.0f}, shadow * 0.7f);
            c = mix(c, mix(glyphTop, glyphBottom, v), text[y * kWidth + x]);
            auto q = [](float f) {  // 6 bits per channel keeps the palette within two characters
                const int i = static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 63.0f));
                return static_cast<uint32_t>(i * 255 / 63);
            };
            pixels[y * kWidth + x] = (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
        }
    }

    std::map<uint32_t, size_t> palette;
    for (uint32_t p : pixels)
        palette.emplace(p, 0);
    if (palette.size() > kCodeChars.size() * kCodeChars.size()) {
        std::cout << "bannergen: too many colours (" << palette.size() << ")" << std::endl;
        return 1;
    }
    size_t index = 0;
    for (auto& entry : palette)
        entry.second = index++;

    std::ofstream out(argv[1]);
    out << "/* XPM */\n"
        << "/* The launcher's banner, drawn by tools/bannergen. */\n"
        << "static const char* const vlmgui_banner_xpm[] = {\n"
        << "\"" << kWidth << " " << kHeight << " " << palette.size() << " 2\",\n";
    for (const auto& entry : palette) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(entry.first));
        out << "\"" << codeFor(entry.second) << " c #" << hex << "\",\n";
    }
    for (int y = 0; y < kHeight; ++y) {
        out << "\"";
        for (int x = 0; x < kWidth; ++x)
            out << codeFor(palette[pixels[y * kWidth + x]]);
        out << "\"" << (y + 1 < kHeight ? "," : "") << "\n";
    }
    out << "};\n";
    if (!out) {
        std::cout << "bannergen: cannot write '" << argv[1] << "'" << std::endl;
        return 1;
    }
    std::cout << "bannergen: " << kWidth << " x " << kHeight << ", " << palette.size()
              << " colours -> " << argv[1] << std::endl;
    return 0;
}
