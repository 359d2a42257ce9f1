#pragma once
// Writes the files of the test production (TestProduction.h) below a folder, the way the engine
// finds them: <root>/resources/shaders, graphics, sound and tracks. Tests run with <root> as the
// working folder (loose files) or with <root>/resources.7z (archive mode).
//
//   const std::string root = zztest::makeScratchDir();
//   ASSERT_TRUE(zztest::writeTestProductionFiles(root));
//   ASSERT_TRUE(zztest::packTestProduction(root));   // optional: resources.7z, loose files moved away
//
// Messages of a failed step go to the test's standard error.
#include <string>

namespace zztest {

// A new empty folder under /tmp.
std::string makeScratchDir();

// Shaders (fill and textured, with includes nested two deep), the images checker.tga (4 x 4,
// 24 bits) and ramp.tga (8 x 1, 32 bits), the track data and, when asked, a 2-second
// "test.mp3". True when every file was written.
bool writeTestProductionFiles(const std::string& root, bool withMusic = true);

// Rewrites "index.list" and "track.data". Mismatched: the "fill" start/stop track has two START
// keys in a row, which the timeline's validation rejects.
bool writeTestTracks(const std::string& root, bool mismatched = false);

// Packs <root>/resources into <root>/resources.7z (7z a -ms=off -mx=9) and renames the loose
// folder to <root>/loose, so that only the archive can serve the files.
bool packTestProduction(const std::string& root);

// Writes (or replaces) one file of the shaders folder, for tests that break a shader.
bool writeShaderFile(const std::string& root, const std::string& name, const std::string& text);

}  // namespace zztest
