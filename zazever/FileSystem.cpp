/*
 * Turns resource paths into File, Binary and Texture objects, read either from loose files or from
 * an archive. initFileSystem stores the mode that the overloads without a mode argument use, and
 * closeFileSystem consults it again to decide whether an archive needs closing. Loads funnel
 * through getFile or getImage, which refuse loose paths leading out of the resources folder;
 * loadTexture then uploads the pixels, so it needs a current OpenGL context. Returned objects are
 * allocated with new and belong to the caller.
 */
#include "zazever/FileSystem.h"

#include "zazever/Archive.h"
#include "zazever/Binary.h"
#include "zazever/File.h"
#include "zazever/Image.h"
#include "zazever/Texture.h"

#include <iostream>
#include <memory>

int loadMode = FILE_MODE_DISK;
bool verboseLoading = false;

std::string objectsPath = "resources/objects/";
std::string graphicsPath = "resources/graphics/";
std::string miscPath = "resources/misc/";
std::string soundPath = "resources/sound/";
std::string shadersPath = "resources/shaders/";
std::string videoPath = "resources/video/";
std::string tracksPath = "resources/tracks/";

namespace {

const char* const kArchiveName = "resources.7z";

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Absolute paths (also in Windows form) and ".." components could reach outside the
// resources folder. Both slashes count, so the test holds on either platform.
bool leavesResourceFolder(const std::string& path)
{
    if (!path.empty() && isSeparator(path[0]))
        return true;
    // Catches drive forms such as C:/x and C:x, on Linux too, so a relative name whose second
    // character is a colon is refused as well.
    if (path.size() >= 2 && path[1] == ':')
        return true;
    // Tests whole components, so 'a/../b' is refused at its second component while 'a..b/c'
    // passes.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return true;
        start = end + 1;
    }
    return false;
}

bool refusedLoosePath(const std::string& path)
{
    if (!leavesResourceFolder(path))
        return false;
    std::cout << "Refused to load '" << path << "': the name leads outside the resources folder" << std::endl;
    return true;
}

// A refused path or a failed extraction still gives a File, so a non-null result is no proof of
// success; null means an unknown mode.
File* getFile(const std::string& path, int mode)
{
    if (mode == FILE_MODE_DISK) {
        if (refusedLoosePath(path))
            return new File(path);
        return new File(path, 0);
    }
    if (mode == FILE_MODE_ARCHIVE) {
        File* file = new File(path);
        loadFileFromArchive(file);
        return file;
    }
    return nullptr;
}

std::unique_ptr<Image> getImage(const std::string& path, int mode)
{
    std::unique_ptr<Image> image;
    if (mode == FILE_MODE_DISK) {
        if (!refusedLoosePath(path))
            image.reset(new Image(path));
    } else if (mode == FILE_MODE_ARCHIVE) {
        image.reset(new Image());
        image->setFileName(path);
        loadImageFromArchive(image.get());
    }
    // Dropping an image that failed to load leaves callers one test, for null.
    if (image && !image->isLoaded())
        image.reset();
    return image;
}

void upload(GLenum target, const Image& image, bool mipmapped)
{
    const bool oneD = target == GL_TEXTURE_1D;
    // A 1D texture takes the longer side as its length, so a 256 x 1 strip and a 1 x 256 strip
    // both give 256 texels.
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

// Reads until the error queue is empty, so errors raised by earlier GL calls can also be reported
// under this path.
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

void initFileSystem(int mode)
{
    loadMode = mode;
    if (mode == FILE_MODE_ARCHIVE)
        openArchive(kArchiveName);
    // Resets the flag on each initialisation, so verbose output has to be switched on afterwards.
    verboseLoading = false;
}

void closeFileSystem()
{
    if (loadMode == FILE_MODE_ARCHIVE)
        closeArchive();
}

Texture* loadTexture(const std::string& path, GLenum target, bool mipmapped, int mode)
{
    if (verboseLoading)
        std::cout << "Loading texture : " << path << std::endl;
    // Loading the image before glGenTextures means a failed load leaves no texture name behind.
    std::unique_ptr<Image> image = getImage(path, mode);
    if (!image)
        return nullptr;

    GLuint id = 0;
    glGenTextures(1, &id);
    if (target == GL_TEXTURE_1D || target == GL_TEXTURE_2D) {
        glBindTexture(target, id);
        // Without mipmaps the filter must not be a mipmap one: OpenGL's default would leave a
        // texture that has level 0 alone incomplete.
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Rows are tightly packed: a 24-bit row whose length is no multiple of 4 would skew
        // under the default alignment of 4.
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        upload(target, *image, mipmapped);
        // Unpack alignment is context state, not texture state, so the previous value goes back
        // for other uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }
    reportGLErrors(path);

    Texture* texture = new Texture(path, id);
    texture->setSize(image->getWidth(), image->getHeight());
    texture->setBpp(image->getBitsPerPixel());
    texture->setBytesPerPixel(image->getBytesPerPixel());
    texture->setTarget(target);
    texture->setMipmapped(mipmapped);
    return texture;
}

Texture* loadTexture(const std::string& path, GLenum target, bool mipmapped)
{
    return loadTexture(path, target, mipmapped, loadMode);
}

File* loadTextFile(const std::string& path, int mode)
{
    if (verboseLoading)
        std::cout << "Loading text file : " << path << std::endl;
    return getFile(path, mode);
}

File* loadTextFile(const std::string& path)
{
    return loadTextFile(path, loadMode);
}

File* loadFile(const std::string& path, int mode)
{
    if (verboseLoading)
        std::cout << "Loading file : " << path << std::endl;
    return getFile(path, mode);
}

File* loadFile(const std::string& path)
{
    return loadFile(path, loadMode);
}

Binary* loadBinaryFile(const std::string& path, int mode)
{
    if (verboseLoading)
        std::cout << "Loading binary file : " << path << std::endl;
    // The File is only a carrier: Binary is built from its bytes, and the unique_ptr deletes it on
    // both returns. Unlike loadFile, a failed read gives null here.
    std::unique_ptr<File> file(getFile(path, mode));
    if (!file || !file->isOk())
        return nullptr;
    return new Binary(file->getBytes());
}

Binary* loadBinaryFile(const std::string& path)
{
    return loadBinaryFile(path, loadMode);
}
