#pragma once
// One key of a track, placed on a timeline row (20 rows per second, see TrackManager).
//
// The base record carries what every key has: its row and its type. On start/stop tracks the
// type tells START from STOP; on parameter tracks it has no meaning. Tracks own their keys and
// destroy them through the base, hence the virtual destructor.

// Key types of start/stop tracks.
const int KEYFRAME_STOP = 0;
const int KEYFRAME_START = 1;

class Keyframe {
public:
    Keyframe(unsigned row, int type);
    virtual ~Keyframe();

    unsigned row;  // equals the row the owning track stores the key under
    int type;      // KEYFRAME_START or KEYFRAME_STOP on start/stop tracks; stored as read otherwise
};
