/*
 * Turns a path and a load mode into a File, an Image or a Binary, read from disk or from the open
 * archive. Text, plain and binary files all go through getFile and pictures through getImage,
 * while the overloads without a mode pass on loadMode. Loose paths are checked before the disk is
 * touched; archive names are only looked up as entries. In archive mode initFileSystem has to run
 * before the first load and closeFileSystem after the last.
 */
#include "zazever/files/FileSystem.h"

#include "zazever/files/Archive.h"
#include "zazever/base/Binary.h"
#include "zazever/base/File.h"
#include "zazever/files/Image.h"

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
    // A drive prefix such as "C:" leaves the working folder even with no slash after it.
    if (path.size() >= 2 && path[1] == ':')
        return true;
    // Walks the components between separators: "a/../b" gives "a", then ".." at positions 2 to 4,
    // and is refused, while "..a/b" passes because only a whole component counts.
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

File* getFile(const std::string& path, int mode)
{
    if (mode == FILE_MODE_DISK) {
        // A refused path still gives a File, one that carries just its name, so callers need no
        // extra null check for it.
        if (refusedLoosePath(path))
            return new File(path);
        return new File(path, 0);
    }
    if (mode == FILE_MODE_ARCHIVE) {
        File* file = new File(path);
        // The result can be dropped because the File itself records, through setOk, whether the
        // entry was read.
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
        // The name must be set first: it is the entry name that loadImageFromArchive looks up.
        image->setFileName(path);
        loadImageFromArchive(image.get());
    }
    // Both modes end here, so a picture that did not decode becomes null and its Image is deleted.
    if (image && !image->isLoaded())
        image.reset();
    return image;
}

}  // namespace

void initFileSystem(int mode)
{
    loadMode = mode;
    if (mode == FILE_MODE_ARCHIVE)
        openArchive(kArchiveName);
    verboseLoading = false;
}

void closeFileSystem()
{
    // Tests the global mode, so the one given to initFileSystem must still be in place here.
    if (loadMode == FILE_MODE_ARCHIVE)
        closeArchive();
}

Image* loadImageFile(const std::string& path, int mode)
{
    return getImage(path, mode).release();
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
    std::unique_ptr<File> file(getFile(path, mode));
    // A null File comes from an unknown mode, one that is not ok from a failed read; both give
    // null.
    if (!file || !file->isOk())
        return nullptr;
    return new Binary(file->getBytes());
}

Binary* loadBinaryFile(const std::string& path)
{
    return loadBinaryFile(path, loadMode);
}
