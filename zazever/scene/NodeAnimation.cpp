/*
 * Keeps position and rotation keys in maps ordered by millisecond time and works out a value for
 * moments between them. A query in seconds becomes an integer key time, sample() picks the
 * interpolation by mode, and findSegment() supplies the surrounding pair of keys or a value to
 * hold outside them. Both interpolations share that search, so they agree at the ends. prepare()
 * has to follow the last added position key, because later additions do not update the stored
 * times.
 */
#include "zazever/scene/NodeAnimation.h"

#include "zazever/base/CatmullRom.h"

#include <cmath>
#include <cstdint>

namespace {

// Seconds to the unsigned millisecond key time: truncated toward zero, then wrapped modulo 2^32
// like the unsigned conversion it stands for. A time that is not a number samples at 0.
unsigned int toKeyTime(float seconds)
{
    const float ms = seconds * 1000.0f;
    // 9.0e18 lies just below 2^63, about 9.22e18, so the cast to int64_t below stays in range;
    // converting a float that does not fit would be undefined. For example, -0.5 s gives -500 ms,
    // which wraps to 4294966796.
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

bool NodeAnimation::findSegment(const KeyMap& keys, unsigned int t, Segment& segment)
{
    if (keys.empty()) {
        segment.clamped = Vector3f();
        return false;
    }
    // upper_bound() finds the first key later than t, so a t exactly on a key starts the segment
    // there, and the two key times differ, which keeps the divisor below from being zero. With
    // keys at 0, 1000 and 3000, t = 1500 gives the pair 1000 and 3000 and a fraction of 500 / 2000
    // = 0.25.
    segment.next = keys.upper_bound(t);
    if (segment.next == keys.begin()) {
        segment.clamped = segment.next->second;
        return false;
    }
    if (segment.next == keys.end()) {
        segment.clamped = keys.rbegin()->second;
        return false;
    }
    segment.prev = segment.next;
    --segment.prev;
    segment.fraction = static_cast<float>(static_cast<double>(t - segment.prev->first) /
                                          static_cast<double>(segment.next->first - segment.prev->first));
    return true;
}

Vector3f NodeAnimation::interpolateLinear(const KeyMap& keys, unsigned int t)
{
    Segment s;
    if (!findSegment(keys, t, s)) {
        return s.clamped;
    }
    return s.prev->second + (s.next->second - s.prev->second) * s.fraction;
}

Vector3f NodeAnimation::interpolateCatmullRom(const KeyMap& keys, unsigned int t)
{
    Segment s;
    if (!findSegment(keys, t, s)) {
        return s.clamped;
    }

    // The end keys stand in for the missing outer neighbours.
    const Vector3f& p1 = s.prev->second;
    const Vector3f& p2 = s.next->second;
    const Vector3f* p0 = &p1;
    // begin() has no predecessor, so the iterator steps back only when an earlier key exists. With
    // keys at 0, 1000 and 3000 and t = 1500, p0 is the key at 0, while p3 stays equal to p2.
    if (s.prev != keys.begin()) {
        KeyMap::const_iterator before = s.prev;
        --before;
        p0 = &before->second;
    }
    const Vector3f* p3 = &p2;
    KeyMap::const_iterator after = s.next;
    ++after;
    if (after != keys.end()) {
        p3 = &after->second;
    }

    const CatmullRomWeights w = catmullRomWeights(s.fraction);
    Vector3f r;
    for (int i = 0; i < 3; ++i) {
        r[i] = catmullRom(w, (*p0)[i], p1[i], p2[i], (*p3)[i]);
    }
    return r;
}
