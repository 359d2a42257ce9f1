#pragma once
// A free-flight camera: pitch and heading in degrees, a position and a forward speed.
//
// apply() multiplies the current model-view matrix by the camera's rotation (pitch about x,
// then heading about y), moves the position along the viewing direction by the speed, and
// translates the world by the negated position. With both angles 0 the camera looks along -z.
// The engine keeps one for the whole run (VLMZazever::camera); effects set its position and
// angles each frame. Main thread only; needs a current OpenGL context for apply().
#include "zazever/base/Vector3f.h"

class Camera {
public:
    Camera();

    void apply();

    void setPosition(float x, float y, float z);
    Vector3f getPosition() const { return Vector3f(m_position[0], m_position[1], m_position[2]); }
    void setPitch(float degrees) { m_pitch = degrees; }
    void setHeading(float degrees) { m_heading = degrees; }
    float getPitch() const { return m_pitch; }
    float getHeading() const { return m_heading; }
    // Heading-then-pitch quaternion of the last apply, four floats, w first.
    float* getOrientation() { return m_orientation; }
    // Rotation matrix of getOrientation() (column-major), not the one multiplied into OpenGL.
    float* getMatrix() { return m_matrix; }

    // Each changes its value by delta, but by no more than its step limit per call.
    void changePitch(float delta);
    void changeHeading(float delta);
    void changeSpeed(float delta);
    // Angles, speed and position to 0; limits, quaternions and matrix are kept.
    void reset();
    // "Camera : [x,y,z], pitch = p, heading = h"
    void print() const;

private:
    float m_pitch = 0.0f;
    float m_heading = 0.0f;
    float m_pitchLimit = 5.0f;
    float m_headingLimit = 5.0f;
    float m_speedLimit = 100.0f;
    float m_speed = 0.0f;                  // distance moved per apply
    float m_forward[3] = {0, 0, 0};        // unit viewing direction of the last apply
    float m_orientation[4] = {1, 0, 0, 0};  // w, x, y, z
    float m_pitchQuat[4] = {1, 0, 0, 0};
    float m_headingQuat[4] = {1, 0, 0, 0};
    float m_position[3] = {0, 0, 0};
    float m_matrix[16];
};
