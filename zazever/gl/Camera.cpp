/*
 * The setters and change methods only store angles, speed and position; apply turns them into
 * OpenGL state and does the moving. It multiplies one quaternion per angle in both orders: pitch
 * times heading becomes the view rotation, heading times pitch yields the direction to move in.
 * The second product stays behind in the orientation and matrix that the getters hand out.
 */
#include "zazever/gl/Camera.h"

#include "zazever/base/OpenGL.h"

#include <cmath>
#include <iostream>

namespace {

const float kDegreesToRadians = 3.1415927f / 180.0f;

// Hamilton product a * b of quaternions stored w, x, y, z.
void multiply(const float* a, const float* b, float* out)
{
    // Results go through locals so that out may be the same array as a or b.
    const float w = a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3];
    const float x = a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2];
    const float y = a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1];
    const float z = a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0];
    out[0] = w;
    out[1] = x;
    out[2] = y;
    out[3] = z;
}

void toMatrix(const float* q, float* m)
{
    const float w = q[0], x = q[1], y = q[2], z = q[3];
    m[0] = 1 - 2 * (y * y + z * z);
    m[1] = 2 * (x * y + z * w);
    m[2] = 2 * (x * z - y * w);
    m[3] = 0;
    m[4] = 2 * (x * y - z * w);
    m[5] = 1 - 2 * (x * x + z * z);
    m[6] = 2 * (y * z + x * w);
    m[7] = 0;
    m[8] = 2 * (x * z + y * w);
    m[9] = 2 * (y * z - x * w);
    m[10] = 1 - 2 * (x * x + y * y);
    m[11] = 0;
    m[12] = 0;
    m[13] = 0;
    m[14] = 0;
    m[15] = 1;
}

// Keeps the sign of delta: with limit 5, a delta of -8 gives -5 and 3 stays 3.
float limited(float delta, float limit)
{
    if (std::fabs(delta) < std::fabs(limit))
        return delta;
    return delta >= 0 ? limit : -limit;
}

}  // namespace

Camera::Camera()
{
    // m_matrix has no initializer, so the identity quaternion fills it before the first apply.
    toMatrix(m_orientation, m_matrix);
}

void Camera::apply()
{
    glMatrixMode(GL_MODELVIEW);

    const float a = m_pitch * kDegreesToRadians / 2;
    const float sa = std::sin(a);
    m_pitchQuat[0] = std::cos(a);
    m_pitchQuat[1] = sa;
    m_pitchQuat[2] = 0 * sa;
    m_pitchQuat[3] = 0 * sa;
    const float b = m_heading * kDegreesToRadians / 2;
    const float sb = std::sin(b);
    m_headingQuat[0] = std::cos(b);
    m_headingQuat[1] = 0 * sb;
    m_headingQuat[2] = sb;
    m_headingQuat[3] = 0 * sb;

    multiply(m_pitchQuat, m_headingQuat, m_orientation);
    toMatrix(m_orientation, m_matrix);
    glMultMatrixf(m_matrix);

    const float* p = m_pitchQuat;
    // Height depends on pitch alone and comes to minus its sine, so 30 degrees gives -0.5.
    m_forward[1] = 2 * (p[2] * p[3] - p[1] * p[0]);

    multiply(m_headingQuat, m_pitchQuat, m_orientation);
    toMatrix(m_orientation, m_matrix);
    // The third column with z negated: heading 90 and pitch 0 give x = 1 and z about 0, a move
    // along +x.
    m_forward[0] = m_matrix[8];
    m_forward[2] = -m_matrix[10];

    // Every apply is one step, so a second call in the same frame moves the camera again.
    for (int i = 0; i < 3; ++i)
        m_position[i] += m_forward[i] * m_speed;
    glTranslatef(-m_position[0], -m_position[1], -m_position[2]);
}

void Camera::setPosition(float x, float y, float z)
{
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
}

void Camera::changePitch(float delta)
{
    m_pitch += limited(delta, m_pitchLimit);
}

void Camera::changeHeading(float delta)
{
    m_heading += limited(delta, m_headingLimit);
}

void Camera::changeSpeed(float delta)
{
    m_speed += limited(delta, m_speedLimit);
}

void Camera::reset()
{
    m_pitch = 0;
    m_heading = 0;
    m_speed = 0;
    setPosition(0, 0, 0);
}

void Camera::print() const
{
    std::cout << "Camera : " << "[" << m_position[0] << "," << m_position[1] << "," << m_position[2]
              << "]" << ", pitch = " << m_pitch << ", heading = " << m_heading << std::endl;
}
