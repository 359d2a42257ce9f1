/*
 * Turns a window size into a centred viewport and a perspective matrix. The viewport must be
 * computed before the projection is built, which divides by its aspect.
 */
#include "zazever/gl/ScreenSettings.h"

#include "zazever/base/OpenGL.h"

#include <cmath>

ScreenSettings::ScreenSettings()
{
    for (int i = 0; i < 16; ++i)
        m_projection[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void ScreenSettings::computeViewport()
{
    // A width below 2 would give a zero-high letterbox and an infinite aspect: keep 1 x 1.
    const int width = m_width < 1 ? 1 : m_width;
    m_viewportX = 0;
    m_viewportWidth = width;
    m_viewportHeight = int(width * 0.5625);
    if (m_viewportHeight < 1)
        m_viewportHeight = 1;
    // A 1280 x 1024 window gets a height of 720 and y = (1024 - 720) / 2 = 152.
    m_viewportY = int(0.5 * (m_height - m_viewportHeight));
    m_aspect = float(width) / float(m_viewportHeight);
    m_fov = 50.0f;
}

void ScreenSettings::buildProjection()
{
    // Cotangent of half the field of view: 50 degrees gives 1 / tan(25°), about 2.14.
    const float f = float(1.0 / std::tan(m_fov * 0.008726646259971648));
    for (float& entry : m_projection)
        entry = 0.0f;
    m_projection[0] = f / m_aspect;
    m_projection[5] = f;
    m_projection[10] = (m_near + m_far) / (m_near - m_far);
    // Makes clip-space w equal to -z, which produces the perspective division.
    m_projection[11] = -1.0f;
    m_projection[14] = 2.0f * m_near * m_far / (m_near - m_far);
}

void ScreenSettings::apply()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight);
    buildProjection();
    glLoadMatrixf(m_projection);
    glMatrixMode(GL_MODELVIEW);
}

void ScreenSettings::resize(int width, int height)
{
    m_width = width;
    m_height = height;
    computeViewport();
}
