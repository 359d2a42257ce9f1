#pragma once
// Sets text into a Canvas with FreeType, from the DejaVu fonts of the system
// (package fonts-dejavu-core). Anti-aliased coverage is blended over the canvas.
#include "Canvas.h"

#include <string>

class TextRenderer {
public:
    enum Face { Regular, Bold };

    TextRenderer();   // loads both faces; ok() tells whether they were found
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }

    // Draws text with its baseline starting at (x, baseline), pixel size `size`.
    void draw(Canvas& c, const std::string& text, Face face, int size, int x, int baseline, RGBAf colour) const;
    // The same, centred horizontally on cx.
    void drawCentered(Canvas& c, const std::string& text, Face face, int size, int cx, int baseline,
                      RGBAf colour) const;

private:
    int advance(const std::string& text, Face face, int size) const;
    void* m_library = nullptr;  // FT_Library
    void* m_faces[2] = {nullptr, nullptr};  // FT_Face, owned
    bool m_ok = false;
    std::string m_error;
};
