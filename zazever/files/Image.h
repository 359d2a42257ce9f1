#pragma once
// Image: one picture decoded with DevIL, from a file or from bytes in memory (an archive
// entry), holding a private copy of its pixels with the rows in reverse order, ready for the
// texture upload of loadTexture (gl/TextureLoader.h), its only user, which creates and deletes it.
//
// Pixels are always 8 bits per channel, RGB or RGBA in that channel order: a file that DevIL
// decodes to anything else (palette, grey, grey with alpha, 16 bits per channel, BGR) is
// converted, with alpha kept when the file has it. So bits per pixel are 24 or 32 for every
// loaded Image.
//
// Rows: the first stored row is the last row of DevIL's data, rows tightly packed (no
// alignment bytes), width x bytes per pixel x height bytes in all.
//
// A file or buffer that DevIL cannot decode leaves the Image not loaded, with no pixels and
// nothing printed. The DevIL image of the path form lives until the Image is deleted; the one
// used by loadFromMemory is deleted by it. Main thread only (DevIL has one current image).
#include <memory>
#include <string>

class Image {
public:
    // Decodes the file; on success the file name is the path, otherwise it stays empty.
    explicit Image(const std::string& path);
    // Nothing decoded yet: fill it with loadFromMemory.
    Image();
    ~Image();

    // Decodes size bytes (format detected from the bytes) and then releases the DevIL image.
    // On success the file name becomes empty; on failure the Image is left not loaded and
    // the file name as it was. Returns isLoaded().
    bool loadFromMemory(const unsigned char* bytes, int size);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getBitsPerPixel() const { return m_bitsPerPixel; }
    int getBytesPerPixel() const { return m_bytesPerPixel; }
    // The pixels (owned by the Image), or null when not loaded.
    const unsigned char* getData() const { return m_pixels.get(); }
    bool isLoaded() const { return m_loaded; }
    std::string getFileName() const { return m_fileName; }

    // The archive reader names the Image after its entry before filling it, and marks it not
    // loaded when the entry is missing.
    void setLoaded(bool loaded) { m_loaded = loaded; }
    void setFileName(const std::string& name) { m_fileName = name; }

private:
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void generateName();
    void releaseName();
    // Takes size, depth and the reversed rows of DevIL's bound image; false when there is
    // nothing usable.
    bool copyPixels();

    unsigned int m_ilName;  // DevIL image name, valid while m_hasIlImage
    bool m_hasIlImage;
    int m_width;
    int m_height;
    int m_bitsPerPixel;
    int m_bytesPerPixel;
    std::unique_ptr<unsigned char[]> m_pixels;  // null until decoded
    bool m_loaded;
    std::string m_fileName;
};
