#pragma once
// KeyframeFile: the contents of a keyframe file (the 3D-object file's path + ".kf") as plain
// tracks, parsed and checked without any GL call. ObjectLoader turns each track into a
// NodeAnimation; the fuzz target feeds it arbitrary bytes.
//
// The layout: an unused int, a track count (zero or negative: none), then per track its key
// count, object type, object id, key times in seconds, positions, and the rotations in degrees
// as three runs (all x, all y, all z).
//
// parse() refuses a key count larger than the bytes left (or negative), a short track, and key
// times that are not finite or whose milliseconds do not fit the unsigned 32-bit key time.

#include "zazever/base/Vector3f.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class KeyframeFile {
public:
    struct Track {
        int32_t objectType;  // 0 or 1: a node; 2: a camera; 3: a light; others are dropped
        uint32_t objectId;
        std::vector<uint32_t> timesMs;  // the time x 1000 truncated toward zero
        std::vector<Vector3f> positions;
        std::vector<Vector3f> rotations;  // degrees
    };

    static bool parse(const unsigned char* data, size_t size, KeyframeFile& out, std::string& reason);

    std::vector<Track> tracks;
};
