/*
 * Turns a track's value keys into one number for a given time. getValue converts the time to a
 * row, finds the keys on either side in the ordered map, and hands both with a fraction t to the
 * curve chosen by the earlier key. The row rate comes from VLMZazever::tracks, so that must be set
 * before a track with keys is read. The editing methods search the same map but have their own
 * rules at its ends.
 */
#include "zazever/timeline/TrackInterpolate.h"

#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/base/VLMZazever.h"

#include <cmath>
#include <iterator>

namespace {

const double kPi = 3.141592653589793;

// A parameter track holds only value keys; anything else is a programming error.
const KeyframeInterpolate* asValueKey(const Keyframe* key) {
    const KeyframeInterpolate* k = dynamic_cast<const KeyframeInterpolate*>(key);
    VLM_ASSERT(k != nullptr);
    return k;
}

}  // namespace

TrackInterpolate::TrackInterpolate(const std::string& name) : m_name(name) {}

std::string TrackInterpolate::getName() const {
    return m_name;
}

float TrackInterpolate::getValue(unsigned timeMs) const {
    // Returns before the timeline is needed, so an empty track can be read without one.
    if (m_keyframes.empty())
        return 0.0f;
    VLM_ASSERT(VLMZazever::tracks != nullptr);
    const int rowsPerSecond = VLMZazever::tracks->getRowsPerSecond();
    // Rounds down: at 20 rows per second, 730 ms gives row 14.
    const unsigned row = timeMs * static_cast<unsigned>(rowsPerSecond) / 1000u;

    if (m_keyframes.size() == 1) {
        KeyMap::const_iterator only = m_keyframes.begin();
        return row < only->first ? 0.0f : asValueKey(only->second)->m_value;
    }
    // upper_bound passes over a key on the row itself, so a key takes force on its own row. With
    // keys at 10 and 20, row 14 lies between them and row 20 already yields the last key's value.
    KeyMap::const_iterator next = m_keyframes.upper_bound(row);
    if (next == m_keyframes.begin())
        return 0.0f;
    if (next == m_keyframes.end())
        return asValueKey(std::prev(next)->second)->m_value;
    KeyMap::const_iterator prevIt = std::prev(next);
    const KeyframeInterpolate* a = asValueKey(prevIt->second);
    const KeyframeInterpolate* b = asValueKey(next->second);

    // The fraction uses the exact time, not the whole row, so values move between rows too: 730 ms
    // is x = 14.6, and between keys 10 and 20 that makes t = 0.46. The divisor cannot be zero,
    // because `next` is strictly later.
    const float rowLength = 1000.0f / rowsPerSecond;
    const float x = static_cast<float>(static_cast<double>(timeMs) / rowLength);
    const double t = (static_cast<double>(x) - prevIt->first) /
                     (static_cast<double>(next->first) - prevIt->first);

    switch (a->m_interpolation) {
    case INTERPOLATION_EASE_OUT:
        return interpolateCosine(a, b, t, true);
    case INTERPOLATION_EASE_IN:
        return interpolateCosine(a, b, t, false);
    case INTERPOLATION_STEP:
        return interpolateStep(a);
    case INTERPOLATION_QUADRATIC:
        return interpolateQuadratic(a, b, t);
    default:
        return interpolateLinear(a, b, t);
    }
}

float TrackInterpolate::interpolateLinear(const KeyframeInterpolate* a, const KeyframeInterpolate* b,
                                          double t) {
    return static_cast<float>(a->m_value + (b->m_value - a->m_value) * t);
}

float TrackInterpolate::interpolateCosine(const KeyframeInterpolate* a, const KeyframeInterpolate* b,
                                          double t, bool easeOut) {
    // Both weights run from 0 to 1 along a quarter cosine. At t = 0.5 ease-out weighs about 0.707
    // and ease-in about 0.293, so from 0 to 10 they give about 7.07 and 2.93.
    const float w = easeOut ? static_cast<float>(std::cos((1.0 - t) * kPi * 0.5f))
                            : 1.0f - static_cast<float>(std::cos(t * kPi * 0.5f));
    return a->m_value + w * (b->m_value - a->m_value);
}

float TrackInterpolate::interpolateStep(const KeyframeInterpolate* a) {
    return a->m_value;
}

float TrackInterpolate::interpolateQuadratic(const KeyframeInterpolate* a, const KeyframeInterpolate* b,
                                             double t) {
    // At t = 0.5 the weight is 0.25, so from 0 to 10 the value is 2.5.
    const float w = static_cast<float>(t * t);
    return a->m_value + (b->m_value - a->m_value) * w;
}

const Keyframe* TrackInterpolate::findKeyframe(unsigned row) const {
    if (m_keyframes.empty())
        return nullptr;
    // A lone key is found only on its own row.
    if (m_keyframes.size() == 1) {
        KeyMap::const_iterator only = m_keyframes.begin();
        return only->first == row ? only->second : nullptr;
    }
    KeyMap::const_iterator next = m_keyframes.upper_bound(row);
    // With keys 10 and 20, row 15 finds 10, while rows 9, 20 and 25 find nothing.
    if (next == m_keyframes.end() || next == m_keyframes.begin())
        return nullptr;
    return std::prev(next)->second;
}

Keyframe* TrackInterpolate::findKeyframe(unsigned row) {
    // The cast to const selects the other overload; without it this method would call itself
    // forever.
    return const_cast<Keyframe*>(static_cast<const TrackInterpolate*>(this)->findKeyframe(row));
}

void TrackInterpolate::removeKeyframe(unsigned row) {
    // With keys 10 and 20, row 15 removes 10, while rows 5 and 25 remove nothing.
    KeyMap::iterator it = m_keyframes.lower_bound(row);
    if (it == m_keyframes.end())
        return;
    if (it->first == row)
        eraseKey(it);
    else if (it != m_keyframes.begin())
        eraseKey(std::prev(it));
}

void TrackInterpolate::getKeyframes(unsigned fromRow, unsigned toRow, std::vector<Keyframe*>& list) {
    KeyMap::iterator it = m_keyframes.lower_bound(fromRow);
    if (it == m_keyframes.end())
        return;
    // With keys 10, 20 and 30, the range 12..22 takes 10 here, 20 in the loop and 30 at the end.
    if (it->first > fromRow && it != m_keyframes.begin())
        list.push_back(std::prev(it)->second);
    for (; it != m_keyframes.end() && it->first <= toRow; ++it)
        list.push_back(it->second);
    if (it != m_keyframes.end())
        list.push_back(it->second);
}
