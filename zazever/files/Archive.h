#pragma once
// The archive reader: fills Files and Images from entries of the one open 7z archive
// (SevenZipArchive.h). Used by the loaders of FileSystem.h; openArchive and closeArchive only
// by initFileSystem and closeFileSystem.
//
// An entry is named exactly like the loose file's relative path, e.g. "resources/graphics/"
// followed by the image's file name: forward slashes, same letter case.
#include <string>

class File;
class Image;

// True when the archive opened and its entry list was read.
bool openArchive(const std::string& path);

// Fills a name-only File (File(name)) with the whole entry named like it and sets it ok.
// A missing or unreadable entry leaves the File not ok and yields false.
bool loadFileFromArchive(File* file);

// Decodes the entry named like the Image (Image::setFileName) into it. Yields false, with the
// Image not loaded, when the entry is missing or cannot be extracted; true once the bytes were
// handed to the decoder (Image::isLoaded tells whether they decoded).
bool loadImageFromArchive(Image* image);

void closeArchive();
