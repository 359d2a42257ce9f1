/*
 * Loads two font faces once and then rasterises text one byte at a time, blending each glyph's
 * coverage into a canvas. Centred text is measured first and then drawn from the computed left
 * edge. Both steps set the pixel size themselves, because the size is state kept in the shared
 * face.
 */
#include "TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
// Indexed by the Face enum, so the order must match it.
const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}

TextRenderer::TextRenderer()
{
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) {
        m_error = "FreeType could not be initialised";
        return;
    }
    m_library = lib;
    for (int i = 0; i < 2; ++i) {
        FT_Face face;
        if (FT_New_Face(lib, kFontFiles[i], 0, &face)) {
            m_error = std::string("font not found: ") + kFontFiles[i] + " (install fonts-dejavu-core)";
            return;
        }
        m_faces[i] = face;
    }
    // Set only after both faces load; after a failure the destructor still frees what was loaded.
    m_ok = true;
}

TextRenderer::~TextRenderer()
{
    // Faces are released before the library that owns them.
    for (void* f : m_faces)
        if (f) FT_Done_Face(static_cast<FT_Face>(f));
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

int TextRenderer::advance(const std::string& text, Face face, int size) const
{
    FT_Face f = static_cast<FT_Face>(m_faces[face]);
    FT_Set_Pixel_Sizes(f, 0, size);
    long total = 0;
    for (unsigned char ch : text) {
        // A character that fails to load adds no width, just as draw() skips it, so both agree.
        if (FT_Load_Char(f, ch, FT_LOAD_DEFAULT)) continue;
        total += f->glyph->advance.x;
    }
    return int(total >> 6);
}

void TextRenderer::draw(Canvas& c, const std::string& text, Face face, int size, int x, int baseline,
                        RGBAf colour) const
{
    if (!m_ok) return;
    FT_Face f = static_cast<FT_Face>(m_faces[face]);
    FT_Set_Pixel_Sizes(f, 0, size);
    // The pen counts 64ths of a pixel, like FreeType's advances: x = 10 starts at 640.
    long penX = long(x) << 6;
    for (unsigned char ch : text) {
        if (FT_Load_Char(f, ch, FT_LOAD_RENDER)) continue;
        const FT_Bitmap& bm = f->glyph->bitmap;
        int left = int(penX >> 6) + f->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while canvas rows grow downwards, hence the
        // subtraction.
        int top = baseline - f->glyph->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                float cov = bm.buffer[row * bm.pitch + col] / 255.0f;
                if (cov > 0) c.blend(left + int(col), top + int(row), colour, cov);
            }
        penX += f->glyph->advance.x;
    }
}

void TextRenderer::drawCentered(Canvas& c, const std::string& text, Face face, int size, int cx, int baseline,
                                RGBAf colour) const
{
    draw(c, text, face, size, cx - advance(text, face, size) / 2, baseline, colour);
}
