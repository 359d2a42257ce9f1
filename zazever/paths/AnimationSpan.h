#pragma once
// Records a camera path together with the span of the timeline it belongs to; it plays
// nothing itself (a CameraAnimator does). Created by Animation::createSpan or directly; whoever
// creates it owns it. The animation is not owned.
#include "zazever/base/TimeCode.h"

class Animation;

class AnimationSpan {
public:
    AnimationSpan();

    void setStart(const TimeCode& start) { m_start = start; }
    void setStart(unsigned int milliseconds);
    void setEnd(const TimeCode& end) { m_end = end; }
    void setEnd(unsigned int milliseconds);
    const TimeCode& getStart() const { return m_start; }
    const TimeCode& getEnd() const { return m_end; }
    void setAnimation(Animation* animation) { m_animation = animation; }
    Animation* getAnimation() const { return m_animation; }

private:
    Animation* m_animation;  // not owned
    TimeCode m_start;
    TimeCode m_end;
};
