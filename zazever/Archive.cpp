/*
 * Copies named entries of the open archive into File and Image objects: ask for the size, extract
 * into a buffer of that size, pass the bytes on. openArchive must succeed first.
 */
#include "zazever/Archive.h"

#include "zazever/File.h"
#include "zazever/Image.h"
#include "zazever/SevenZipArchive.h"

#include <vector>

bool openArchive(const std::string& path)
{
    return archiveOpen(path) == 0;
}

bool loadFileFromArchive(File* file)
{
    const std::string name = file->getName();
    int size = archiveFileSize(name);
    // Negative means failure; 0 goes on to extraction.
    if (size < 0) {
        file->setOk(false);
        return false;
    }
    std::vector<unsigned char> buffer(size);
    if (archiveExtract(name, buffer.data()) != 0) {
        file->setOk(false);
        return false;
    }
    for (unsigned char byte : buffer)
        file->appendByte(byte);
    file->setOk(true);
    return true;
}

bool loadImageFromArchive(Image* image)
{
    const std::string name = image->getFileName();
    int size = archiveFileSize(name);
    if (size < 0) {
        image->setLoaded(false);
        return false;
    }
    std::vector<unsigned char> buffer(size);
    if (archiveExtract(name, buffer.data()) != 0) {
        image->setLoaded(false);
        return false;
    }
    // True only says the bytes reached the image; getImage checks isLoaded for the decoding
    // result.
    image->loadFromMemory(buffer.data(), size);
    return true;
}

void closeArchive()
{
    archiveClose();
}
