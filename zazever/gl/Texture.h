#pragma once
// Texture: one OpenGL texture object with what the engine knows about it (source file, size,
// pixel depth, target) and the sampling state that bind() applies.
//
// Who makes them:
//  - the texture loader uploads decoded image pixels itself and wraps the new name with
//    Texture(fileName, id); the texture pool owns those;
//  - FBO creates empty render targets with Texture(width, height, internalFormat, format, type)
//    and owns them;
//  - Texture(width, height, target, internalFormat, format, data) creates and fills one in a step.
// The Texture owns its GL name: the destructor deletes it.
//
// The sampling setters (setFilter, setWrap, setEnvMode, setMipmapped) only change fields; bind()
// writes them to the texture object and the active unit's environment every time, so they take
// effect at the next bind. Main thread only, with the GL context current.
#include "zazever/base/OpenGL.h"

#include <string>

class Texture {
public:
    // Wraps an existing texture name; makes no GL call. The loader sets size, depth, target and
    // mipmap flag right after.
    Texture(const std::string& fileName, GLuint id);
    // An empty 2D render target with linear filtering. The pixel type is always GL_UNSIGNED_BYTE
    // (no data is uploaded, so the internal format alone decides the storage, float included);
    // type is accepted for the callers' symmetry and ignored.
    Texture(int width, int height, GLint internalFormat, GLenum format, GLenum type);
    // Creates and fills a texture of the given target (GL_TEXTURE_1D uses the width only) from
    // data of unsigned bytes; GL errors are reported through the registry's check as ":init()".
    Texture(int width, int height, GLenum target, GLint internalFormat, GLenum format,
            const void* data);
    ~Texture();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Re-specifies this texture name as a 2D image of a new size (linear, not mipmapped).
    void update(int width, int height, GLint internalFormat, GLenum format, const void* data);

    GLuint getId() const { return m_id; }
    GLenum getTarget() const { return m_target; }
    void setTarget(GLenum target) { m_target = target; }
    bool isMipmapped() const { return m_mipmapped; }
    void setMipmapped(bool mipmapped) { m_mipmapped = mipmapped; }
    std::string getFileName() const { return m_fileName; }
    void setFileName(const std::string& fileName) { m_fileName = fileName; }
    void setSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getBpp() const { return m_bpp; }
    void setBpp(int bpp) { m_bpp = bpp; }
    int getBytesPerPixel() const { return m_bytesPerPixel; }
    void setBytesPerPixel(int bytesPerPixel) { m_bytesPerPixel = bytesPerPixel; }
    // width * height * bpp / 8 bytes, truncated.
    int getMemorySize() const { return m_width * m_height * m_bpp / 8; }

    // Min and mag filter used when not mipmapped.
    void setFilter(GLenum filter) { m_filter = filter; }
    void setWrap(GLenum mode) { setWrap(mode, mode); }
    void setWrap(GLenum s, GLenum t)
    {
        m_wrapS = s;
        m_wrapT = t;
    }
    void setEnvMode(GLenum mode) { m_envMode = mode; }

    // Enables the target on the active unit, binds, and applies filters, wrap and env mode.
    void bind();
    // Binds 0 to the target and disables it on the active unit.
    void unbind();

    // "Texture {file='...',id=N',size='W,H',bpp='B'[ mipmapped ]dimtype=GL_TEXTURE_2D }\n"
    std::string toString() const;

    // Immediate-mode quads with texture coordinates 0..1, bound and unbound around the draw,
    // using whatever shader is bound. Only the fullscreen forms touch the matrices (pushed with
    // identity and popped; model-view left current).
    void drawCentered(float width, float height);
    void draw(float width, float height, float x, float y);  // (x, y) is the top-left corner
    void drawFullscreen();
    void drawFullscreenBlended(GLenum srcFactor, GLenum dstFactor);
    void drawBlended(GLenum srcFactor, GLenum dstFactor, float width, float height, float x,
                     float y);

private:
    GLuint m_id;
    std::string m_fileName;  // the loader's path, then the definition's bare file name
    int m_width;
    int m_height;
    int m_bpp;            // bits per pixel
    int m_bytesPerPixel;  // of the decoded image, set by the loader
    GLenum m_target;
    GLenum m_filter;
    bool m_mipmapped;
    GLenum m_wrapS;
    GLenum m_wrapT;
    GLenum m_envMode;
};
