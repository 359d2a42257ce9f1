#pragma once
// A track: keys on timeline rows, at most one per row, kept in row order.
//
// Base of TrackStartStop (when an effect runs and where it draws) and TrackInterpolate (one
// animated float parameter). The track owns its keys and destroys them with itself; a track is
// in turn owned by its TrackGroup. Apart from addKeyframe the edits and most queries are meant
// for editing tools; the show itself only asks isActive, getTarget and getValue.
//
// "START"/"STOP" below: isActive, getTarget and getStartRow count every type other than
// KEYFRAME_START as a STOP; getKeyframes, isCovered and removeInterval take only KEYFRAME_STOP.
#include <map>
#include <vector>

class Keyframe;

class Track {
public:
    Track();
    virtual ~Track();
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // Takes ownership; a different key already on that row is destroyed.
    void addKeyframe(Keyframe* key);
    void getAllKeyframes(std::vector<Keyframe*>& list) const;

    // Appends the whole START/STOP intervals that touch fromRow..toRow.
    virtual void getKeyframes(unsigned fromRow, unsigned toRow, std::vector<Keyframe*>& list);
    // Checks that the keys alternate START, STOP, ... beginning with START; on the first key out
    // of turn prints two lines naming it and returns false.
    virtual bool validate();

    // Whether the row lies in an interval, both its START and its STOP row included. The time
    // is not used.
    bool isActive(unsigned timeMs, unsigned row) const;
    bool isStart(unsigned row) const;
    Keyframe* getKeyframe(unsigned row) const;
    bool hasKeyframe(unsigned row) const;
    bool isCovered(unsigned row) const;
    bool isFree(unsigned fromRow, unsigned toRow) const;  // both ends included
    int getPreviousRow(unsigned row) const;               // -1 when none
    int getNextRow(unsigned row) const;                   // -1 when none
    void addInterval(Keyframe* start, Keyframe* stop);
    // Removes the interval that holds the row (a START counts only on its own row).
    void removeInterval(unsigned row);
    void moveRow(unsigned fromRow, unsigned toRow);

protected:
    typedef std::map<unsigned, Keyframe*> KeyMap;
    void eraseKey(KeyMap::iterator it);  // destroys the key and removes it

    KeyMap m_keyframes;  // row -> key, owned
};
