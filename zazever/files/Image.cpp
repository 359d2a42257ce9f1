/*
 * Decodes a picture with DevIL and copies its pixels out as 8-bit RGB or RGBA, last row first.
 * Both the path constructor and loadFromMemory bind this Image's DevIL name, load into it and let
 * copyPixels convert and copy; they set m_loaded to true only when all of that worked. DevIL acts
 * on whichever image is bound, so the bind has to come before the load and the queries.
 */
#include "zazever/files/Image.h"

#include <IL/il.h>

#include <cstring>

namespace {

void initDevIL()
{
    static bool initialised = false;
    if (!initialised) {
        ilInit();
        initialised = true;
    }
}

bool hasAlpha(ILint format)
{
    // An indexed pixel is only a palette position, so whether there is alpha depends on the
    // palette's own entry type.
    if (format == IL_COLOUR_INDEX) {
        ILint palette = ilGetInteger(IL_PALETTE_TYPE);
        return palette == IL_PAL_RGBA32 || palette == IL_PAL_BGRA32;
    }
    return format == IL_RGBA || format == IL_BGRA || format == IL_LUMINANCE_ALPHA || format == IL_ALPHA;
}

// The texture upload knows only 8-bit RGB and RGBA; everything else is converted here so that
// a palette, grey or 16-bit file still gives a texture with its pixels.
bool toEightBitRGB()
{
    ILint format = ilGetInteger(IL_IMAGE_FORMAT);
    ILint type = ilGetInteger(IL_IMAGE_TYPE);
    if ((format == IL_RGB || format == IL_RGBA) && type == IL_UNSIGNED_BYTE)
        return true;
    return ilConvertImage(hasAlpha(format) ? IL_RGBA : IL_RGB, IL_UNSIGNED_BYTE) == IL_TRUE;
}

}  // namespace

// The delegated constructor runs first, so DevIL is initialised and a name exists before the bind.
Image::Image(const std::string& path) : Image()
{
    ilBindImage(m_ilName);
    if (ilLoadImage(path.c_str()) == IL_TRUE && copyPixels()) {
        m_loaded = true;
        m_fileName = path;
    }
}

Image::Image()
    : m_ilName(0), m_hasIlImage(false), m_width(0), m_height(0), m_bitsPerPixel(0), m_bytesPerPixel(0),
      m_loaded(false)
{
    initDevIL();
    generateName();
}

Image::~Image()
{
    releaseName();
}

bool Image::loadFromMemory(const unsigned char* bytes, int size)
{
    // An earlier call has released the name, so loading again needs a fresh one.
    if (!m_hasIlImage)
        generateName();
    ilBindImage(m_ilName);
    if (bytes != nullptr && size > 0 && ilLoadL(IL_TYPE_UNKNOWN, bytes, static_cast<ILuint>(size)) == IL_TRUE &&
        copyPixels()) {
        m_loaded = true;
        m_fileName.clear();
    }
    releaseName();
    return m_loaded;
}

void Image::generateName()
{
    ILuint name = 0;
    ilGenImages(1, &name);
    m_ilName = name;
    m_hasIlImage = true;
}

void Image::releaseName()
{
    // The destructor comes here again after loadFromMemory; the flag keeps a name from being
    // deleted twice.
    if (!m_hasIlImage)
        return;
    ILuint name = m_ilName;
    ilDeleteImages(1, &name);
    m_hasIlImage = false;
    m_ilName = 0;
}

bool Image::copyPixels()
{
    // Conversion comes first, because the size and depth read below must describe the converted
    // data.
    if (!toEightBitRGB())
        return false;
    const int width = ilGetInteger(IL_IMAGE_WIDTH);
    const int height = ilGetInteger(IL_IMAGE_HEIGHT);
    const int bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    const ILubyte* source = ilGetData();
    if (source == nullptr || width <= 0 || height <= 0 || bytesPerPixel <= 0)
        return false;
    const size_t rowLength = static_cast<size_t>(width) * bytesPerPixel;
    const size_t total = rowLength * height;
    // Never read beyond what DevIL holds, whatever the header claimed.
    if (total > static_cast<size_t>(ilGetInteger(IL_IMAGE_SIZE_OF_DATA)))
        return false;

    m_pixels.reset(new unsigned char[total]);
    // For a 3 x 2 RGB picture a row is 9 bytes: r = 0 copies source bytes 9 to 17, r = 1 bytes 0
    // to 8.
    for (int r = 0; r < height; ++r)
        std::memcpy(m_pixels.get() + r * rowLength, source + (height - 1 - r) * rowLength, rowLength);
    m_width = width;
    m_height = height;
    m_bitsPerPixel = ilGetInteger(IL_IMAGE_BITS_PER_PIXEL);
    m_bytesPerPixel = bytesPerPixel;
    return true;
}
