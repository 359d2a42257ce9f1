#include "zazever/files/Archive.h"

#include "zazever/base/File.h"
#include "zazever/files/Image.h"
#include "zazever/files/SevenZipArchive.h"

#include <iostream>
#include <memory>
#include <new>

namespace {

// The entry's size comes from the archive's header: a damaged one may claim far more than
// memory holds, which must end in a message rather than an abort.
std::unique_ptr<unsigned char[]> entryBuffer(const std::string& name, int size)
{
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size > 0 ? size : 1]);
    if (!buffer)
        std::cout << "Archive entry '" << name << "' does not fit in memory (" << size << " bytes)" << std::endl;
    return buffer;
}

// The bytes of an entry and their number; null when the entry is missing, too large or damaged.
std::unique_ptr<unsigned char[]> extractEntry(const std::string& name, int& size)
{
    size = archiveFileSize(name);
    if (size < 0)
        return nullptr;
    std::unique_ptr<unsigned char[]> buffer = entryBuffer(name, size);
    if (!buffer || archiveExtract(name, buffer.get()) != 0)
        return nullptr;
    return buffer;
}

}  // namespace

bool openArchive(const std::string& path)
{
    return archiveOpen(path) == 0;
}

bool loadFileFromArchive(File* file)
{
    int size = 0;
    const std::unique_ptr<unsigned char[]> buffer = extractEntry(file->getName(), size);
    if (!buffer) {
        file->setOk(false);
        return false;
    }
    for (int i = 0; i < size; ++i)
        file->appendByte(buffer[i]);
    file->setOk(true);
    return true;
}

bool loadImageFromArchive(Image* image)
{
    int size = 0;
    const std::unique_ptr<unsigned char[]> buffer = extractEntry(image->getFileName(), size);
    if (!buffer) {
        image->setLoaded(false);
        return false;
    }
    image->loadFromMemory(buffer.get(), size);
    return true;
}

void closeArchive()
{
    archiveClose();
}
