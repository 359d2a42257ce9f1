/*
 * Turns an image file into a GL texture wrapped in a Texture object. loadTexture decodes the file,
 * generates a name, hands the pixels to upload, prints GL errors and then copies size, depth,
 * target and mipmap flag onto the wrapper. Those values must agree with what was uploaded, because
 * Texture::bind works from the target and the flag later.
 */
#include "zazever/gl/TextureLoader.h"

#include "zazever/files/FileSystem.h"
#include "zazever/files/Image.h"
#include "zazever/gl/Texture.h"

#include <iostream>
#include <memory>

namespace {

void upload(GLenum target, const Image& image, bool mipmapped)
{
    const bool oneD = target == GL_TEXTURE_1D;
    // A 1D strip may lie either way: 256x1 and 1x256 both give 256 texels. An image with several
    // rows and columns contributes just its first length pixels.
    const int length = image.getWidth() > image.getHeight() ? image.getWidth() : image.getHeight();
    GLint components;
    GLenum format;
    if (image.getBitsPerPixel() == 32) {
        components = 4;
        format = GL_RGBA;
    } else if (image.getBitsPerPixel() == 24) {
        components = 3;
        format = GL_RGB;
    } else {
        return;
    }
    const void* pixels = image.getData();
    if (oneD && mipmapped)
        gluBuild1DMipmaps(GL_TEXTURE_1D, components, length, format, GL_UNSIGNED_BYTE, pixels);
    else if (oneD)
        glTexImage1D(GL_TEXTURE_1D, 0, format, length, 0, format, GL_UNSIGNED_BYTE, pixels);
    else if (mipmapped)
        gluBuild2DMipmaps(GL_TEXTURE_2D, components, image.getWidth(), image.getHeight(), format,
                          GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, format, image.getWidth(), image.getHeight(), 0, format,
                     GL_UNSIGNED_BYTE, pixels);
}

// glGetError also returns errors left by earlier GL calls, so a line printed here need not stem
// from this path's upload.
void reportGLErrors(const std::string& path)
{
    // Bounded: without a context some drivers report the same error forever.
    for (int i = 0; i < 32; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        const GLubyte* text = gluErrorString(error);
        std::cout << "[GL_ERROR] '" << (text ? reinterpret_cast<const char*>(text) : "") << "' in ->" << path
                  << std::endl;
    }
}

}  // namespace

Texture* loadTexture(const std::string& path, GLenum target, bool mipmapped, int mode)
{
    if (verboseLoading)
        std::cout << "Loading texture : " << path << std::endl;
    std::unique_ptr<Image> image(loadImageFile(path, mode));
    if (!image)
        return nullptr;

    GLuint id = 0;
    glGenTextures(1, &id);
    if (target == GL_TEXTURE_1D || target == GL_TEXTURE_2D) {
        glBindTexture(target, id);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // This mode belongs to the active unit, not to the texture; the wrapper's own GL_REPLACE
        // default takes over at its first bind().
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Rows are tightly packed: a 24-bit row whose length is no multiple of 4 would skew
        // under the default alignment of 4.
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        upload(target, *image, mipmapped);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }
    reportGLErrors(path);

    Texture* texture = new Texture(path, id);
    texture->setSize(image->getWidth(), image->getHeight());
    texture->setBpp(image->getBitsPerPixel());
    texture->setBytesPerPixel(image->getBytesPerPixel());
    texture->setTarget(target);
    // bind() picks its filters from this flag: if it were set without mipmap levels uploaded, the
    // texture would be incomplete.
    texture->setMipmapped(mipmapped);
    return texture;
}

// loadMode is read at the time of the call, so changing it affects later loads only.
Texture* loadTexture(const std::string& path, GLenum target, bool mipmapped)
{
    return loadTexture(path, target, mipmapped, loadMode);
}
