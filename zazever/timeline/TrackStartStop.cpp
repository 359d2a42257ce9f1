/*
 * Answers row queries by searching the sorted key map for the nearest key and, when that is a
 * STOP, stepping back to the START before it.
 */
#include "zazever/timeline/TrackStartStop.h"

#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/base/VLMAssert.h"

#include <iterator>

namespace {

// A start/stop track holds only start/stop keys; anything else is a programming error.
const KeyframeStartStop* asStartStop(const Keyframe* key) {
    const KeyframeStartStop* k = dynamic_cast<const KeyframeStartStop*>(key);
    VLM_ASSERT(k != nullptr);
    return k;
}

}  // namespace

TrackStartStop::TrackStartStop(int priority) : priority(priority), m_enabled(true) {}

FBO* TrackStartStop::getTarget(unsigned row) const {
    // Finds the first key at or after the row. With START 10 and STOP 20, row 10 hits the START
    // itself, rows 11 to 20 hit the STOP, and row 21 finds nothing.
    KeyMap::const_iterator it = m_keyframes.lower_bound(row);
    if (it == m_keyframes.end())
        return nullptr;
    if (it->second->type == KEYFRAME_START)
        return it->first == row ? asStartStop(it->second)->m_target : nullptr;
    if (it == m_keyframes.begin())
        return nullptr;
    return asStartStop(std::prev(it)->second)->m_target;
}

unsigned TrackStartStop::getStartRow(unsigned row) const {
    KeyMap::const_iterator it = m_keyframes.upper_bound(row);
    if (it == m_keyframes.end() || it->second->type == KEYFRAME_START || it == m_keyframes.begin())
        return 0;
    return std::prev(it)->first;
}
