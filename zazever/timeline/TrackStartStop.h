#pragma once
// When one effect instance is active and into which render target it draws.
//
// Its keys are KeyframeStartStop records alternating START and STOP; each pair closes an interval
// of rows, both ends included, and the START key names the FBO of that interval (null: the
// screen). Created by the TrackLoader from the track data, owned by the instance's TrackGroup.
#include "zazever/timeline/Track.h"

class FBO;

class TrackStartStop : public Track {
public:
    explicit TrackStartStop(int priority);

    // The FBO the effect draws into at the row: the target of the interval's START key; null for
    // the screen and outside intervals.
    FBO* getTarget(unsigned row) const;
    // The START row of the interval strictly inside which the row lies; 0 on a STOP row and
    // outside intervals.
    unsigned getStartRow(unsigned row) const;

    int priority;    // drawing order, lower first; the loader replaces it by the rank after sorting
    bool m_enabled;  // true at construction; only the track properties file reads and writes it
};
