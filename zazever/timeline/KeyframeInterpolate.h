#pragma once
// A value key of a TrackInterpolate: the parameter's value at the key's row and the curve that
// leads from this key to the next one (the next key's own curve does not matter for that segment).
#include "zazever/timeline/Keyframe.h"

// Curves from a key to the next. Any other value interpolates linearly.
const int INTERPOLATION_LINEAR = 0;
const int INTERPOLATION_EASE_OUT = 1;   // fast start, slow end
const int INTERPOLATION_EASE_IN = 2;    // slow start, fast end
const int INTERPOLATION_STEP = 3;       // hold this key's value until the next key
const int INTERPOLATION_QUADRATIC = 4;

class KeyframeInterpolate : public Keyframe {
public:
    KeyframeInterpolate();  // row 0, linear, value 0
    KeyframeInterpolate(unsigned row, int interpolation, float value);

    float m_value;
    int m_interpolation;  // one of INTERPOLATION_*, stored as read
};
