#pragma once
// The file layer: every resource file is read through these loaders, from loose files under
// resources/ beside the program or from entries of the archive "resources.7z", according to
// one global load mode set once before loading starts (the Demo sets FILE_MODE_ARCHIVE,
// calls initFileSystem before loading and closeFileSystem after it).
//
// A path is a folder string below + a file name, used as it is: relative to the working
// folder for loose files, and as the exact entry name in the archive.
//
// Loose files: a path that could leave the resources folder, i.e. an absolute path or one
// with a ".." component, is refused with a printed line, as names inside resource files
// (3D-object texture names, track names) are data and must not reach the rest of the disk.
//
// Each loader comes with an explicit mode and without one (the current loadMode). What a
// loader returns belongs to the caller. Missing files print nothing: callers report them in
// their own words. Main thread only. Textures are made from these files in the GL layer
// (gl/TextureLoader.h).
#include <string>

class Binary;
class File;
class Image;

constexpr int FILE_MODE_DISK = 0;
constexpr int FILE_MODE_ARCHIVE = 1;

extern int loadMode;          // FILE_MODE_DISK until initFileSystem
extern bool verboseLoading;   // one line per loaded file when true; initFileSystem sets false

// Resource folders; each ends with a slash.
extern std::string objectsPath;   // "resources/objects/"
extern std::string graphicsPath;  // "resources/graphics/"
extern std::string miscPath;      // "resources/misc/"
extern std::string soundPath;     // "resources/sound/"
extern std::string shadersPath;   // "resources/shaders/"
extern std::string videoPath;     // "resources/video/" (nothing reads it)
extern std::string tracksPath;    // "resources/tracks/"

// Sets the load mode; in archive mode opens "resources.7z" from the working folder. A
// failure to open is printed by the archive layer and otherwise shows later, as every
// archive lookup then fails.
void initFileSystem(int mode);
// Closes the archive in archive mode; afterwards no entry is found any more.
void closeFileSystem();

// The decoded image, or null when the file cannot be read or decoded.
Image* loadImageFile(const std::string& path, int mode);

// Always a File (null only for an unknown mode); File::isOk tells whether it was read.
File* loadTextFile(const std::string& path, int mode);
File* loadTextFile(const std::string& path);
File* loadFile(const std::string& path, int mode);
File* loadFile(const std::string& path);

// The file's bytes, or null when it cannot be read.
Binary* loadBinaryFile(const std::string& path, int mode);
Binary* loadBinaryFile(const std::string& path);
