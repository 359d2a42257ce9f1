#pragma once
// Plays a camera path on the registry's camera (VLMZazever::camera) over a span of the
// timeline. Each update evaluates the path and applies the camera, so the camera's rotation
// and translation are multiplied into the current model-view matrix.
//
// Created by Animation::createCameraAnimator or directly; whoever creates it owns it. The
// animation is not owned. The span's start should lie before its end; a span of one instant
// plays the path's start at that instant. Needs a current OpenGL context; main thread only.
#include "zazever/base/TimeCode.h"

class Animation;

class CameraAnimator {
public:
    CameraAnimator();
    explicit CameraAnimator(Animation* animation);

    void setStart(const TimeCode& start) { m_start = start; }
    void setStart(unsigned int milliseconds);
    void setEnd(const TimeCode& end) { m_end = end; }
    void setEnd(unsigned int milliseconds);
    const TimeCode& getStart() const { return m_start; }
    const TimeCode& getEnd() const { return m_end; }
    void setAnimation(Animation* animation) { m_animation = animation; }
    Animation* getAnimation() const { return m_animation; }

    // Evaluates the path at the fraction, clamped to [0, 1], and applies the camera. At 1 the
    // path reports out of range and the camera keeps its last pose (still applied). A NaN
    // fraction is no point of the span: nothing happens.
    void update(double fraction);
    // Outside the span nothing happens at all (the camera is not applied); inside it, the
    // fraction of the span that has passed.
    void update(unsigned int milliseconds);

private:
    Animation* m_animation;  // not owned
    TimeCode m_start;
    TimeCode m_end;
};
