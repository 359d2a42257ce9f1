/*
 * Holds the groups in a map by alias, which owns them, and points at the same objects from two
 * vectors: the priority order and the groups active in the frame. Update walks only the order, so
 * a group added to the map is not driven until buildOrder has run. The priorities themselves sit
 * in the start/stop tracks: sorting reads them through priorityOf, while renumbering and swapping
 * write them back there. Each update rebuilds the active list and then runs the effects from it in
 * three passes.
 */
#include "zazever/timeline/TrackManager.h"

#include "zazever/timeline/Effect.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackStartStop.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

// A group without a start/stop track ranks like one without start/stop data.
int priorityOf(const TrackGroup* group) {
    const TrackStartStop* track = group->getTrack();
    return track != nullptr ? track->priority : -1;
}

void removeFrom(std::vector<TrackGroup*>& list, TrackGroup* group) {
    list.erase(std::remove(list.begin(), list.end(), group), list.end());
}

}  // namespace

// The rate is only stored here: update does not read it, but takes both the time and the row from
// its caller.
TrackManager::TrackManager() : m_rowsPerSecond(20) {}

TrackManager::~TrackManager() {
    for (std::map<std::string, TrackGroup*>::iterator it = m_groups.begin(); it != m_groups.end(); ++it)
        delete it->second;
}

void TrackManager::addGroup(TrackGroup* group) {
    TrackGroup*& slot = m_groups[group->getName()];
    // A new alias gives a null slot, and adding the same group again must not delete it. Both
    // vectors hold plain pointers, so a replaced group has to leave them before the delete, or a
    // later sort or update would touch freed memory.
    if (slot != nullptr && slot != group) {
        removeFrom(m_ordered, slot);
        removeFrom(m_activeGroups, slot);
        delete slot;
    }
    slot = group;
}

TrackGroup* TrackManager::getGroup(const std::string& alias) const {
    std::map<std::string, TrackGroup*>::const_iterator it = m_groups.find(alias);
    return it == m_groups.end() ? nullptr : it->second;
}

TrackGroup* TrackManager::getGroupByIndex(int index) const {
    if (index < 0 || index >= getNumGroups())
        return nullptr;
    std::map<std::string, TrackGroup*>::const_iterator it = m_groups.begin();
    std::advance(it, index);
    return it->second;
}

int TrackManager::getNumGroups() const {
    return static_cast<int>(m_groups.size());
}

int TrackManager::getNumTracks() const {
    // The 1 is the start/stop track, counted even when the group has none, because a save writes
    // an empty one in its place.
    int count = 0;
    for (std::map<std::string, TrackGroup*>::const_iterator it = m_groups.begin(); it != m_groups.end(); ++it)
        count += 1 + it->second->getNumParamTracks();
    return count;
}

void TrackManager::buildOrder() {
    m_ordered.clear();
    for (std::map<std::string, TrackGroup*>::const_iterator it = m_groups.begin(); it != m_groups.end(); ++it)
        m_ordered.push_back(it->second);
    sortByPriority();
}

void TrackManager::sortByPriority() {
    for (size_t i = 0; i < m_ordered.size(); ++i) {
        // With a, b and c at priorities 2, 2 and 1, the first round swaps a with c and gives c, b,
        // a: the tied pair is now reversed.
        size_t smallest = i;
        for (size_t j = i + 1; j < m_ordered.size(); ++j) {
            if (priorityOf(m_ordered[j]) < priorityOf(m_ordered[smallest]))
                smallest = j;
        }
        std::swap(m_ordered[i], m_ordered[smallest]);
    }
}

void TrackManager::assignPriorities() {
    for (size_t i = 0; i < m_ordered.size(); ++i) {
        // A group without a track still uses up its position number, but keeps ranking as -1 in
        // the next sort.
        if (m_ordered[i]->getTrack() != nullptr)
            m_ordered[i]->getTrack()->priority = static_cast<int>(i);
    }
}

void TrackManager::swapGroups(int a, int b) {
    const int count = getNumOrderedGroups();
    if (a < 0 || b < 0 || a >= count || b >= count)
        return;
    // The positions are swapped first, so trackA belongs to the group now at a. Exchanging the
    // priorities then leaves each number at its place: with 3 at a and 7 at b, the group arriving
    // at a takes 3 and the other takes 7, so a later sort keeps the swap. If either track is
    // missing, only the positions change.
    std::swap(m_ordered[a], m_ordered[b]);
    TrackStartStop* trackA = m_ordered[a]->getTrack();
    TrackStartStop* trackB = m_ordered[b]->getTrack();
    if (trackA != nullptr && trackB != nullptr)
        std::swap(trackA->priority, trackB->priority);
}

TrackGroup* TrackManager::getOrderedGroup(int index) const {
    if (index < 0 || index >= getNumOrderedGroups())
        return nullptr;
    return m_ordered[index];
}

int TrackManager::getNumOrderedGroups() const {
    return static_cast<int>(m_ordered.size());
}

void TrackManager::printPriorities() const {
    for (size_t i = 0; i < m_ordered.size(); ++i)
        std::cout << "Priority " << priorityOf(m_ordered[i]) << " = " << m_ordered[i]->getName() << std::endl;
}

bool TrackManager::validateStartStop() {
    std::cout << "Validating StartStop track data." << std::endl;
    for (size_t i = 0; i < m_ordered.size(); ++i) {
        TrackStartStop* track = m_ordered[i]->getTrack();
        if (track != nullptr && !track->validate()) {
            std::cout << "--> StartStop Track : " << m_ordered[i]->getName() << " has keyframe mismatch"
                      << std::endl;
            return false;
        }
    }
    return true;
}

bool TrackManager::validateInterpolate() {
    return true;
}

void TrackManager::update(unsigned timeMs, unsigned row, unsigned deltaMs) {
    // Activity is settled for all groups before any effect runs, so isEffectActive gives an effect
    // the same answer about those before and after it in the order.
    m_activeEffects.clear();
    m_activeGroups.clear();
    for (size_t i = 0; i < m_ordered.size(); ++i) {
        TrackGroup* group = m_ordered[i];
        if (group->isActive(timeMs, row)) {
            m_activeEffects[group->getName()] = group->m_effect;
            m_activeGroups.push_back(group);
        }
    }
    // A group the loader did not give an effect has nothing to drive.
    for (size_t i = 0; i < m_activeGroups.size(); ++i) {
        if (m_activeGroups[i]->m_effect != nullptr)
            m_activeGroups[i]->m_effect->update(timeMs);
    }
    for (size_t i = 0; i < m_activeGroups.size(); ++i) {
        TrackGroup* group = m_activeGroups[i];
        if (group->m_effect != nullptr)
            group->m_effect->draw(timeMs, deltaMs, group->getTrack()->getTarget(row));
    }
    for (size_t i = 0; i < m_activeGroups.size(); ++i) {
        if (m_activeGroups[i]->m_effect != nullptr)
            m_activeGroups[i]->m_effect->postDraw(timeMs);
    }
}

bool TrackManager::isEffectActive(const std::string& alias) const {
    // Tests for the key, not the pointer, since an active group without an effect is stored with
    // null.
    return m_activeEffects.count(alias) != 0;
}

int TrackManager::getRowsPerSecond() const {
    return m_rowsPerSecond;
}

void TrackManager::setRowsPerSecond(int rowsPerSecond) {
    m_rowsPerSecond = rowsPerSecond;
}

void TrackManager::fillTestData(Track* track) {
    unsigned row = 0;
    for (int i = 0; i < 1000; ++i) {
        // Each step is 1 to 10, so rows strictly rise and no two keys share one; the last key, at
        // i = 999, is a STOP and closes the final interval.
        row += static_cast<unsigned>(std::rand() % 10 + 1);
        track->addKeyframe(new KeyframeStartStop(row, i % 2 == 0 ? KEYFRAME_START : KEYFRAME_STOP));
    }
}
