#pragma once
// One key of a camera path: where the camera is and where it looks (pitch and heading in
// degrees). Created by the animation reader or by code that builds a path; the Animation it
// is added to owns it.
#include "zazever/base/Vector3f.h"

class AnimationKeyframe {
public:
    AnimationKeyframe();
    AnimationKeyframe(const Vector3f& position, float pitch, float heading);
    ~AnimationKeyframe();

    void setPosition(float x, float y, float z);
    Vector3f getPosition() const { return m_position; }
    void setPitch(float degrees) { m_pitch = degrees; }
    float getPitch() const { return m_pitch; }
    void setHeading(float degrees) { m_heading = degrees; }
    float getHeading() const { return m_heading; }

    // The key's two lines of the animation file: "pos x y z" and "rot pitch heading".
    void print() const;

private:
    Vector3f m_position;
    float m_heading;
    float m_pitch;
};
