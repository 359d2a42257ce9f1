/*
 * Starts each key on the screen; the loader may retarget STARTs.
 */
#include "zazever/timeline/KeyframeStartStop.h"

KeyframeStartStop::KeyframeStartStop(unsigned row, int type)
    : Keyframe(row, type), m_targetName("screen"), m_target(nullptr) {}
