/*
 * Keeps keys in a map ordered by row and answers interval questions by finding the first key at or
 * after a row and looking at its type. A STOP found that way means the row lies inside an
 * interval; a START means a gap, unless it sits on the row itself. This reading holds only while
 * STARTs and STOPs alternate, which validate checks but no edit enforces. Edits store keys through
 * addKeyframe, which files each one under its own row field.
 */
#include "zazever/timeline/Track.h"

#include "zazever/timeline/Keyframe.h"

#include <iostream>
#include <iterator>

Track::Track() {}

Track::~Track() {
    for (KeyMap::iterator it = m_keyframes.begin(); it != m_keyframes.end(); ++it)
        delete it->second;
}

void Track::eraseKey(KeyMap::iterator it) {
    delete it->second;
    m_keyframes.erase(it);
}

void Track::addKeyframe(Keyframe* key) {
    KeyMap::iterator it = m_keyframes.find(key->row);
    if (it == m_keyframes.end()) {
        m_keyframes[key->row] = key;
    } else if (it->second != key) {
        // Reached only for a different object: adding the stored key again must not delete it.
        delete it->second;
        it->second = key;
    }
}

void Track::getAllKeyframes(std::vector<Keyframe*>& list) const {
    for (KeyMap::const_iterator it = m_keyframes.begin(); it != m_keyframes.end(); ++it)
        list.push_back(it->second);
}

void Track::getKeyframes(unsigned fromRow, unsigned toRow, std::vector<Keyframe*>& list) {
    KeyMap::iterator it = m_keyframes.lower_bound(fromRow);
    if (it == m_keyframes.end())
        return;
    // A STOP found first means fromRow lies inside an interval, so step back to its START. With
    // START 10, STOP 20 and the range 15..30, the search finds 20 and the list begins with 10.
    if (it->second->type == KEYFRAME_STOP) {
        if (it == m_keyframes.begin())
            return;
        --it;
    }
    for (; it != m_keyframes.end() && it->first <= toRow; ++it)
        list.push_back(it->second);
    // The range may end inside an interval: for 12..15 with START 12 and STOP 20 the loop stops at
    // 20, and this adds the closing key.
    if (it != m_keyframes.end() && it->second->type == KEYFRAME_STOP)
        list.push_back(it->second);
}

bool Track::validate() {
    int expected = KEYFRAME_START;
    for (KeyMap::const_iterator it = m_keyframes.begin(); it != m_keyframes.end(); ++it) {
        const Keyframe* key = it->second;
        if (key->type != expected) {
            std::cout << "--> row = " << it->first << ", row=" << key->row << ", type = " << key->type
                      << std::endl;
            if (expected == KEYFRAME_START)
                std::cout << "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A START KEYFRAME!"
                          << std::endl;
            else
                std::cout << "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A STOP KEYFRAME!"
                          << std::endl;
            return false;
        }
        expected = expected == KEYFRAME_START ? KEYFRAME_STOP : KEYFRAME_START;
    }
    // An empty track passes, and so does one whose last START has no STOP.
    return true;
}

bool Track::isActive(unsigned, unsigned row) const {
    // With START 10 and STOP 20, rows 10 to 20 are active, while 9 and 21 are not.
    KeyMap::const_iterator it = m_keyframes.lower_bound(row);
    if (it == m_keyframes.end())
        return false;
    if (it->second->type == KEYFRAME_START)
        return it->first == row;
    return true;
}

bool Track::isStart(unsigned row) const {
    const Keyframe* key = getKeyframe(row);
    return key != nullptr && key->type == KEYFRAME_START;
}

Keyframe* Track::getKeyframe(unsigned row) const {
    KeyMap::const_iterator it = m_keyframes.find(row);
    return it == m_keyframes.end() ? nullptr : it->second;
}

bool Track::hasKeyframe(unsigned row) const {
    return m_keyframes.count(row) != 0;
}

bool Track::isCovered(unsigned row) const {
    KeyMap::const_iterator it = m_keyframes.lower_bound(row);
    if (it == m_keyframes.end())
        return false;
    if (it->first == row)
        return true;
    return it->second->type == KEYFRAME_STOP;
}

bool Track::isFree(unsigned fromRow, unsigned toRow) const {
    // Only keys are tested, so 20..30 is free even between START 10 and STOP 50.
    KeyMap::const_iterator it = m_keyframes.lower_bound(fromRow);
    return it == m_keyframes.end() || it->first > toRow;
}

int Track::getPreviousRow(unsigned row) const {
    // The key before lower_bound is strictly earlier than the row, so a key on the row itself is
    // not its own predecessor.
    KeyMap::const_iterator it = m_keyframes.lower_bound(row);
    if (it == m_keyframes.begin())
        return -1;
    return static_cast<int>(std::prev(it)->first);
}

int Track::getNextRow(unsigned row) const {
    KeyMap::const_iterator it = m_keyframes.upper_bound(row);
    if (it == m_keyframes.end())
        return -1;
    return static_cast<int>(it->first);
}

void Track::addInterval(Keyframe* start, Keyframe* stop) {
    addKeyframe(start);
    addKeyframe(stop);
}

void Track::removeInterval(unsigned row) {
    KeyMap::iterator it = m_keyframes.lower_bound(row);
    if (it == m_keyframes.end())
        return;
    const int type = it->second->type;
    if (type == KEYFRAME_START && it->first != row)
        return;
    KeyMap::iterator partner = m_keyframes.end();
    if (type == KEYFRAME_START)
        partner = std::next(it);
    else if (type == KEYFRAME_STOP && it != m_keyframes.begin())
        partner = std::prev(it);
    // No partner exists for a START that is the last key or a STOP that is the first; then one key
    // goes alone. Erasing from a map leaves other iterators valid, so `it` can still be used
    // afterwards.
    if (partner != m_keyframes.end())
        eraseKey(partner);
    eraseKey(it);
}

void Track::moveRow(unsigned fromRow, unsigned toRow) {
    if (fromRow == toRow)
        return;
    KeyMap::iterator it = m_keyframes.find(fromRow);
    if (it == m_keyframes.end())
        return;
    Keyframe* key = it->second;
    // Taken out without being deleted. The row must change before addKeyframe, which files by that
    // field and destroys a key already on toRow.
    m_keyframes.erase(it);
    key->row = toRow;
    addKeyframe(key);
    std::cout << "Moved row from " << fromRow << " to " << toRow << std::endl;
}
