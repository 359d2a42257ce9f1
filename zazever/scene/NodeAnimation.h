#pragma once
// NodeAnimation: the keyframes of one scene node, camera or light, as read from a keyframe file
// (ObjectLoader): position keys and rotation keys (degrees about x, y, z) by key time in
// milliseconds, sampled linearly or along a uniform Catmull-Rom spline.
//
// Filled by the keyframe reader, then prepare() runs once; afterwards it is only sampled.
// Ownership: a scene deletes the animations registered with VLMScene::addAnimation and those it
// was handed with VLMScene::takeAnimation; objects, cameras and lights only point at theirs.

#include "zazever/base/Vector3f.h"

#include <map>

class NodeAnimation {
public:
    enum { LINEAR = 0, CATMULL_ROM = 1 };  // any other interpolation samples (0, 0, 0)

    NodeAnimation();

    // A key at a time that is already present replaces its value.
    void addPositionKey(unsigned int timeMs, const Vector3f& position);
    void addRotationKey(unsigned int timeMs, const Vector3f& degrees);

    bool hasPositionKeys() const;
    bool hasRotationKeys() const;

    void setInterpolation(int mode);

    // With position keys: start 0, end and duration the last position key's time.
    void prepare();
    int getStartTime() const;
    int getEndTime() const;
    int getDuration() const;

    // Samples at a time in seconds. The key time is the time x 1000 truncated and taken as an
    // unsigned 32-bit value, so a negative time wraps to after every key.
    Vector3f getPosition(float seconds) const;
    Vector3f getRotation(float seconds) const;

private:
    typedef std::map<unsigned int, Vector3f> KeyMap;

    // The two keys around a time and the fraction of the way between them (prev time <= t <
    // next time). Without such a pair (no keys, t before the first or at or after the last) it
    // returns false with the value to hold in clamped.
    struct Segment {
        KeyMap::const_iterator prev;
        KeyMap::const_iterator next;
        float fraction = 0.0f;
        Vector3f clamped;
    };
    static bool findSegment(const KeyMap& keys, unsigned int timeMs, Segment& segment);

    Vector3f sample(const KeyMap& keys, float seconds) const;
    static Vector3f interpolateLinear(const KeyMap& keys, unsigned int timeMs);
    static Vector3f interpolateCatmullRom(const KeyMap& keys, unsigned int timeMs);

    KeyMap positionKeys;
    KeyMap rotationKeys;
    int interpolation;
    int startTime;
    int endTime;
    int duration;
};
