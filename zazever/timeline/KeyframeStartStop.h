#pragma once
// A START or STOP key of a TrackStartStop. A START key opens an interval of rows in which the
// effect is active and names the render target of that interval; the STOP key closes it.
#include "zazever/timeline/Keyframe.h"

#include <string>

class FBO;

class KeyframeStartStop : public Keyframe {
public:
    // Target "screen", no FBO.
    KeyframeStartStop(unsigned row, int type);

    std::string m_targetName;  // alias of the FBO in the FBO pool, "screen" for the screen
    FBO* m_target;             // not owned: the FBO pool's; null for the screen
};
