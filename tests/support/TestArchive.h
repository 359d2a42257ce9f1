#pragma once
// Builds 7z archives for tests with the real archiver, the way the show's build packs
// "resources.7z": `7z a -ms=off -mx=9` (one block per file), or solid archives where every
// entry shares one block, packed with each of the methods that 7z offers for it. Entries are
// named relative to the packed folder with forward slashes, e.g. "resources/graphics/x.png";
// folders become directory entries as 7z makes them.
//
//   zztest::writeTestFile(root + "/resources/misc/a.bin", "\x01\x02");
//   ASSERT_TRUE(zztest::buildTestArchive(root, root + "/resources.7z"));
//
// Needs `7z` on the PATH (Debian package p7zip-full). Messages of a failed run go to the
// test's standard error.
#include <string>

namespace zztest {

enum class ArchiveLayout {
    OneBlockPerFile,  // -ms=off: each entry decodes on its own
    Solid,            // -ms=on: all entries in one block, LZMA2 (what 7z makes by default)
    SolidPPMd,        // -ms=on -m0=PPMd
    SolidBZip2,       // -ms=on -m0=BZip2
    SolidDeflate,     // -ms=on -m0=Deflate
};

// Packs everything below `folder` (not the folder itself) into a new archive at
// `archivePath` (an existing file there is replaced). True when 7z reported success.
bool buildTestArchive(const std::string& folder, const std::string& archivePath,
                      ArchiveLayout layout = ArchiveLayout::OneBlockPerFile);

// Writes `bytes` to `path`, creating missing parent folders. True on success.
bool writeTestFile(const std::string& path, const std::string& bytes);

}  // namespace zztest
