// Feeds arbitrary bytes to the keyframe file parser (no GL). Seeds: `objwrite corpus fuzz/corpus`.
#include "zazever/scene/KeyframeFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KeyframeFile file;
    std::string reason;
    if (KeyframeFile::parse(data, size, file, reason)) {
        for (const KeyframeFile::Track& t : file.tracks) {
            if (t.positions.size() != t.timesMs.size() || t.rotations.size() != t.timesMs.size()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
