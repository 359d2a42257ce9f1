#pragma once
// The turn both particle creatures give their points: each point is rotated about x, then y,
// then z by three tracks of degrees read at its own, later-starting time, so the rotation
// travels outward from the creature's centre like a wave instead of turning it rigidly.
#include "zazever/base/Matrix.h"
#include "zazever/base/Vector3f.h"

#include <vector>

class TrackInterpolate;

// The delayed times are whole milliseconds and thousands of points share each one, so the three
// track reads and rotation matrices of a time are kept (in a fixed table, by time) and reused
// for every point of it, in this frame and the following ones: the tracks never change.
class DelayedRotation {
public:
    // The tracks are the caller's and must be non-null and outlive this object.
    DelayedRotation(const TrackInterpolate* x, const TrackInterpolate* y, const TrackInterpolate* z);

    // p rotated by the tracks' values at timeMs less |p| * delayPerUnit milliseconds
    // (time 0 when that falls before the start).
    Vector3f rotate(const Vector3f& p, unsigned timeMs, float delayPerUnit);

private:
    struct Entry {
        bool valid = false;
        unsigned time = 0;
        Matrix rx, ry, rz;
    };
    const TrackInterpolate* m_x;
    const TrackInterpolate* m_y;
    const TrackInterpolate* m_z;
    std::vector<Entry> m_table;  // direct-mapped by time
};
