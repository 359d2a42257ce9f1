/*
 * Keeps a GL texture name together with the sampling state it is to be drawn with, and draws it as
 * textured quads. The creating constructors and update() bind the name just long enough to specify
 * it. Each draw call wraps its quad in bind() and unbind(), so afterwards the active unit has
 * nothing bound to this target and the target is disabled.
 */
#include "zazever/gl/Texture.h"

#include "zazever/gl/ScreenQuad.h"
#include "zazever/base/VLMZazever.h"

#include <sstream>

// The other two constructors delegate here for their defaults. A wrapped name gets GL_REPLACE and
// clamped edges at its first bind() unless the setters say otherwise, whatever state it was given
// before.
Texture::Texture(const std::string& fileName, GLuint id)
    : m_id(id),
      m_fileName(fileName),
      m_width(0),
      m_height(0),
      m_bpp(32),
      m_bytesPerPixel(0),
      m_target(GL_TEXTURE_2D),
      m_filter(GL_LINEAR),
      m_mipmapped(false),
      m_wrapS(GL_CLAMP_TO_EDGE),
      m_wrapT(GL_CLAMP_TO_EDGE),
      m_envMode(GL_REPLACE)
{
}

Texture::Texture(int width, int height, GLint internalFormat, GLenum format, GLenum /*type*/)
    : Texture(std::string(), 0)
{
    m_width = width;
    m_height = height;
    glGenTextures(1, &m_id);
    glBindTexture(GL_TEXTURE_2D, m_id);
    // GL's default minifying filter uses mipmaps, and a texture with level 0 alone would be
    // incomplete under it.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

Texture::Texture(int width, int height, GLenum target, GLint internalFormat, GLenum format,
                 const void* data)
    : Texture(std::string(), 0)
{
    m_width = width;
    m_height = height;
    m_target = target;
    glGenTextures(1, &m_id);
    glBindTexture(m_target, m_id);
    glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, m_filter);
    glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, m_filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m_envMode);
    glTexParameteri(m_target, GL_TEXTURE_WRAP_S, m_wrapS);
    glTexParameteri(m_target, GL_TEXTURE_WRAP_T, m_wrapT);
    VLMZazever::checkGLError(":init()");
    // Rows of data follow the current GL_UNPACK_ALIGNMENT, which is not changed here: at 4, a
    // 5-pixel GL_RGB row of 15 bytes must be padded to 16.
    if (m_target == GL_TEXTURE_1D) {
        glTexImage1D(m_target, 0, internalFormat, width, 0, format, GL_UNSIGNED_BYTE, data);
    } else {
        glTexImage2D(m_target, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                     data);
    }
    VLMZazever::checkGLError(":init()");
    glBindTexture(m_target, 0);
}

Texture::~Texture()
{
    glDeleteTextures(1, &m_id);
}

// The GL name survives, so ids taken from getId() stay valid. It must not have been a 1D texture
// before, since GL fixes a name's target at its first bind. Wrap and environment mode are kept.
void Texture::update(int width, int height, GLint internalFormat, GLenum format, const void* data)
{
    m_width = width;
    m_height = height;
    m_bytesPerPixel = 0;
    m_target = GL_TEXTURE_2D;
    m_filter = GL_LINEAR;
    m_mipmapped = false;
    glBindTexture(GL_TEXTURE_2D, m_id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 data);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_bpp = 32;
}

void Texture::bind()
{
    glEnable(m_target);
    glBindTexture(m_target, m_id);
    // m_filter plays no part for a mipmapped texture, so setFilter(GL_NEAREST) does not change how
    // it is sampled.
    if (m_mipmapped) {
        glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, m_filter);
        glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, m_filter);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m_envMode);
    glTexParameteri(m_target, GL_TEXTURE_WRAP_S, m_wrapS);
    glTexParameteri(m_target, GL_TEXTURE_WRAP_T, m_wrapT);
}

void Texture::unbind()
{
    glBindTexture(m_target, 0);
    glDisable(m_target);
}

std::string Texture::toString() const
{
    std::ostringstream s;
    s << "Texture {" << "file='" << m_fileName << "',id=" << m_id << "',size='" << m_width << ","
      << m_height << "',bpp='" << m_bpp << "'";
    if (m_mipmapped) {
        s << " mipmapped ";
    }
    s << "dimtype=";
    if (m_target == GL_TEXTURE_1D) {
        s << "GL_TEXTURE_1D ";
    } else if (m_target == GL_TEXTURE_2D) {
        s << "GL_TEXTURE_2D ";
    } else if (m_target == GL_TEXTURE_3D) {
        s << "GL_TEXTURE_3D ";
    }
    s << "}\n";
    return s.str();
}

void Texture::drawCentered(float width, float height)
{
    bind();
    drawTexturedRect(-width / 2, height / 2, width / 2, -height / 2);
    unbind();
}

void Texture::draw(float width, float height, float x, float y)
{
    bind();
    drawTexturedRect(x, y, x + width, y - height);
    unbind();
}

namespace {

// The alpha test drops fragments with alpha 0 before blending, so they leave colour and depth
// untouched.
void enableBlending(GLenum srcFactor, GLenum dstFactor)
{
    glEnable(GL_BLEND);
    glBlendFunc(srcFactor, dstFactor);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
}

// Switches both off however they stood before enableBlending, so a caller that had blending on
// must enable it again.
void disableBlending()
{
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

}  // namespace

void Texture::drawFullscreen()
{
    pushMatrices();
    bind();
    drawTexturedRect(-1.0f, 1.0f, 1.0f, -1.0f);
    unbind();
    popMatrices();
}

void Texture::drawFullscreenBlended(GLenum srcFactor, GLenum dstFactor)
{
    pushMatrices();
    enableBlending(srcFactor, dstFactor);
    bind();
    drawTexturedRect(-1.0f, 1.0f, 1.0f, -1.0f);
    unbind();
    popMatrices();
    disableBlending();
}

// Places the quad as draw() does, but between pushMatrices and popMatrices like the fullscreen
// forms. A size of 1 by 1 at (-1, 1) spans (-1, 1) to (0, 0).
void Texture::drawBlended(GLenum srcFactor, GLenum dstFactor, float width, float height, float x,
                          float y)
{
    pushMatrices();
    enableBlending(srcFactor, dstFactor);
    bind();
    drawTexturedRect(x, y, x + width, y - height);
    unbind();
    popMatrices();
    disableBlending();
}
