#pragma once
// The turn both particle creatures give their points: each point is rotated about x, then y,
// then z by three tracks of degrees read at its own, later-starting time, so the rotation
// travels outward from the creature's centre like a wave instead of turning it rigidly.
#include "zazever/base/Vector3f.h"

class TrackInterpolate;

// p rotated by the tracks' values at timeMs less |p| * delayPerUnit milliseconds
// (time 0 when that falls before the start). The tracks are
// the caller's and must be non-null.
Vector3f delayedRotation(const Vector3f& p, unsigned timeMs, float delayPerUnit,
                         const TrackInterpolate* x, const TrackInterpolate* y,
                         const TrackInterpolate* z);
