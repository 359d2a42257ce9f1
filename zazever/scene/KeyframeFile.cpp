/*
 * Reads the bytes front to back through one cursor, checking each count against the bytes left
 * before any vector is sized by it. On failure it returns false with a reason, and out may still
 * hold partly filled tracks, so callers must check the result first.
 */
#include "zazever/scene/KeyframeFile.h"

#include "zazever/base/ByteCursor.h"

#include <cmath>

namespace {

// Key count, object type and object id, four bytes each.
const size_t kTrackHeader = 3 * 4;
const size_t kKeyBytes = 7 * 4;  // time, position, three rotations

bool fail(std::string& reason, const std::string& why)
{
    reason = why;
    return false;
}

}  // namespace

bool KeyframeFile::parse(const unsigned char* data, size_t size, KeyframeFile& out,
                         std::string& reason)
{
    out.tracks.clear();
    reason.clear();
    ByteCursor in(data, size);
    int32_t unused, trackCount;
    if (!in.readInt(unused) || !in.readInt(trackCount)) {
        return fail(reason, "the file ends before the track count");
    }
    if (trackCount <= 0) {
        return true;
    }
    // Only the headers can be checked yet, as key counts are still unread: 2 tracks need at least
    // 24 bytes. The 64-bit product cannot overflow.
    if (static_cast<uint64_t>(trackCount) * kTrackHeader > in.remaining()) {
        return fail(reason, "track count " + std::to_string(trackCount) + " is more than the file holds");
    }
    out.tracks.resize(trackCount);
    for (int32_t t = 0; t < trackCount; ++t) {
        Track& track = out.tracks[t];
        const std::string where = "track " + std::to_string(t);
        int32_t keyCount;
        if (!in.readInt(keyCount) || !in.readInt(track.objectType) || !in.readUnsigned(track.objectId)) {
            return fail(reason, "the file ends inside " + where);
        }
        if (keyCount < 0) {
            return fail(reason, where + " has a negative key count " + std::to_string(keyCount));
        }
        // Ten keys need 280 bytes. Once this passes, the key reads below cannot run out, which is
        // why their results are not tested.
        if (static_cast<uint64_t>(keyCount) * kKeyBytes > in.remaining()) {
            return fail(reason, where + ": key count " + std::to_string(keyCount) +
                                    " is more than the file holds");
        }
        track.timesMs.resize(keyCount);
        track.positions.resize(keyCount);
        track.rotations.resize(keyCount);
        for (int32_t k = 0; k < keyCount; ++k) {
            float seconds = 0.0f;
            in.readFloat(seconds);
            const float ms = seconds * 1000.0f;
            // Testing ms rather than seconds also catches a product that overflowed to infinity.
            // Values between -1 and 0 pass because truncation makes them 0; the upper limit is
            // 2^32.
            if (!std::isfinite(ms) || !(ms > -1.0f) || !(ms < 4294967296.0f)) {
                return fail(reason, where + ": key time " + std::to_string(seconds) +
                                        " s does not fit the millisecond key time");
            }
            track.timesMs[k] = static_cast<uint32_t>(static_cast<int64_t>(ms));
        }
        for (Vector3f& p : track.positions) {
            in.readFloat(p.x);
            in.readFloat(p.y);
            in.readFloat(p.z);
        }
        // The axis loop is outermost to match the file: two keys are stored as x0 x1 y0 y1 z0 z1.
        for (int axis = 0; axis < 3; ++axis) {
            for (Vector3f& r : track.rotations) {
                in.readFloat(r[axis]);
            }
        }
    }
    return true;
}
