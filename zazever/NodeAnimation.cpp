/*
 * Stores position and rotation keys by millisecond and samples them at a time given in seconds.
 * sample converts the time, then picks linear or Catmull-Rom interpolation; both find the pair of
 * keys around the time and hold the first or last key outside the range. prepare must run after
 * the position keys are added, since the time getters return what it computed.
 */
#include "zazever/NodeAnimation.h"

#include "zazever/CatmullRom.h"

#include <cmath>
#include <cstdint>

namespace {

// Seconds to the unsigned millisecond key time: truncated toward zero, then wrapped modulo 2^32
// like the unsigned conversion it stands for. A time that is not a number samples at 0.
unsigned int toKeyTime(float seconds)
{
    const float ms = seconds * 1000.0f;
    // The bound sits just under 2^63 (about 9.22e18), keeping the int64_t cast defined. For
    // example 1.5 s gives 1500 and -1 s gives 4294966296.
    if (!std::isfinite(ms) || std::fabs(ms) >= 9.0e18f) {
        return 0;
    }
    return static_cast<unsigned int>(static_cast<uint64_t>(static_cast<int64_t>(ms)));
}

}  // namespace

NodeAnimation::NodeAnimation()
    : interpolation(CATMULL_ROM), startTime(0), endTime(0), duration(0)
{
}

// A second key at the same time replaces the first, so no segment has zero length.
void NodeAnimation::addPositionKey(unsigned int timeMs, const Vector3f& position)
{
    positionKeys[timeMs] = position;
}

void NodeAnimation::addRotationKey(unsigned int timeMs, const Vector3f& degrees)
{
    rotationKeys[timeMs] = degrees;
}

bool NodeAnimation::hasPositionKeys() const
{
    return !positionKeys.empty();
}

bool NodeAnimation::hasRotationKeys() const
{
    return !rotationKeys.empty();
}

void NodeAnimation::setInterpolation(int mode)
{
    interpolation = mode;
}

// Rotation keys do not count, and the start is 0 rather than the first key: position keys at 500
// and 3000 give a duration of 3000.
void NodeAnimation::prepare()
{
    if (positionKeys.empty()) {
        return;
    }
    startTime = 0;
    endTime = static_cast<int>(positionKeys.rbegin()->first);
    duration = endTime;
}

int NodeAnimation::getStartTime() const
{
    return startTime;
}

int NodeAnimation::getEndTime() const
{
    return endTime;
}

int NodeAnimation::getDuration() const
{
    return duration;
}

Vector3f NodeAnimation::getPosition(float seconds) const
{
    return sample(positionKeys, seconds);
}

Vector3f NodeAnimation::getRotation(float seconds) const
{
    return sample(rotationKeys, seconds);
}

Vector3f NodeAnimation::sample(const KeyMap& keys, float seconds) const
{
    const unsigned int t = toKeyTime(seconds);
    if (interpolation == LINEAR) {
        return interpolateLinear(keys, t);
    }
    if (interpolation == CATMULL_ROM) {
        return interpolateCatmullRom(keys, t);
    }
    return Vector3f();
}

namespace {

// The fraction of the way from prev to next; prev->first <= t < next->first.
float segmentFraction(unsigned int prevTime, unsigned int nextTime, unsigned int t)
{
    // Double holds the time differences exactly, where float would round above 2^24. From 1000 to
    // 2000, t = 1250 gives 0.25.
    return static_cast<float>(static_cast<double>(t - prevTime) /
                              static_cast<double>(nextTime - prevTime));
}

}  // namespace

Vector3f NodeAnimation::interpolateLinear(const KeyMap& keys, unsigned int t)
{
    if (keys.empty()) {
        return Vector3f();
    }
    // upper_bound finds the first key strictly later than t, so a time exactly on a key starts
    // that key's segment with u = 0.
    KeyMap::const_iterator next = keys.upper_bound(t);
    if (next == keys.begin()) {
        return next->second;
    }
    if (next == keys.end()) {
        return keys.rbegin()->second;
    }
    KeyMap::const_iterator prev = next;
    --prev;
    const float u = segmentFraction(prev->first, next->first, t);
    return prev->second + (next->second - prev->second) * u;
}

Vector3f NodeAnimation::interpolateCatmullRom(const KeyMap& keys, unsigned int t)
{
    if (keys.empty()) {
        return Vector3f();
    }
    KeyMap::const_iterator next = keys.upper_bound(t);
    if (next == keys.begin()) {
        return next->second;
    }
    if (next == keys.end()) {
        return keys.rbegin()->second;
    }
    KeyMap::const_iterator prev = next;
    --prev;
    const float u = segmentFraction(prev->first, next->first, t);

    // The end keys stand in for the missing outer neighbours.
    const Vector3f& p1 = prev->second;
    const Vector3f& p2 = next->second;
    const Vector3f* p0 = &p1;
    // With keys at 0, 1000, 2000 and 3000, t = 1500 uses all four, while t = 500 uses the key at 0
    // twice.
    if (prev != keys.begin()) {
        KeyMap::const_iterator before = prev;
        --before;
        p0 = &before->second;
    }
    const Vector3f* p3 = &p2;
    KeyMap::const_iterator after = next;
    ++after;
    if (after != keys.end()) {
        p3 = &after->second;
    }

    const CatmullRomWeights w = catmullRomWeights(u);
    Vector3f r;
    for (int i = 0; i < 3; ++i) {
        r[i] = catmullRom(w, (*p0)[i], p1[i], p2[i], (*p3)[i]);
    }
    return r;
}
