#pragma once
// A camera path: an ordered list of keys (position, pitch, heading) evaluated at a normalised
// time t in [0, 1), linearly between neighbouring keys (mode 0) or along the engine's uniform
// Catmull-Rom spline (mode 1). update() leaves the result in the animation; a CameraAnimator
// hands it to the registry's camera.
//
// Created by the animation reader (the animation pool then owns it) or by code that builds a
// path itself. Owns its keys. Linear needs at least 2 keys; Catmull-Rom at least 4, and its
// curve runs from key 1 to key n - 2 (keys 0 and n - 1 only shape the ends).
//
// A time outside the keys (t = 1 and beyond, t below 0, NaN, or too few keys for the mode)
// prints an "OUT OF RANGE" line and keeps the previous result. Main thread only; the debug
// drawing needs a current OpenGL context.
#include "zazever/base/Vector3f.h"

#include <string>
#include <vector>

class AnimationKeyframe;
class AnimationSpan;
class CameraAnimator;

class Animation {
public:
    Animation();
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Appends; the animation owns the key from now on.
    void addKeyframe(AnimationKeyframe* keyframe);
    int getKeyframeCount() const { return static_cast<int>(m_keyframes.size()); }
    // i in 0 .. getKeyframeCount() - 1.
    AnimationKeyframe* getKeyframe(int i) const { return m_keyframes[i]; }
    // 0 linear, 1 Catmull-Rom; any other mode makes update do nothing.
    void setMode(int mode) { m_mode = mode; }
    int getMode() const { return m_mode; }

    void update(double t);
    // Both set the current position and angles from the given keys at x in [0, 1].
    void interpolateLinear(const AnimationKeyframe* a, const AnimationKeyframe* b, float x);
    void interpolateCatmullRom(const AnimationKeyframe* k0, const AnimationKeyframe* k1,
                               const AnimationKeyframe* k2, const AnimationKeyframe* k3, float x);

    Vector3f getPosition() const { return m_position; }
    float getPitch() const { return m_pitch; }
    float getHeading() const { return m_heading; }

    // New objects for this animation; the caller owns them.
    CameraAnimator* createCameraAnimator();
    AnimationSpan* createSpan();

    // Debug lines through the keys (2 pixels wide, one GL_LINES batch, model-view pushed and
    // popped). The spline form needs 5 keys and overwrites the current result.
    void drawLinearPath();
    void drawSplinePath();

    // The animation in the animation-file layout on standard output, which the reader loads.
    void print() const;
    // "Animation { keyframes = N }\n"
    std::string toString() const;

private:
    std::vector<AnimationKeyframe*> m_keyframes;  // owned, in path order
    Vector3f m_position;                          // result of the last evaluation
    float m_pitch;
    float m_heading;
    int m_mode;
};
