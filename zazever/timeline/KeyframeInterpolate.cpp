/*
 * Builds value keys; the base type is passed as 0, the same number as KEYFRAME_STOP.
 */
#include "zazever/timeline/KeyframeInterpolate.h"

KeyframeInterpolate::KeyframeInterpolate() : KeyframeInterpolate(0, INTERPOLATION_LINEAR, 0.0f) {}

KeyframeInterpolate::KeyframeInterpolate(unsigned row, int interpolation, float value)
    : Keyframe(row, 0), m_value(value), m_interpolation(interpolation) {}
