/*
 * Draws a loading bar as three nested rectangles and presents it at once. Each step() derives the
 * filled fraction from the step counter and calls draw(), which swaps the buffers itself, so every
 * step shows a complete frame. The total should be set before stepping begins.
 */
#include "zazever/loading/ProgressBar.h"

#include "zazever/base/OpenGL.h"
#include "zazever/gl/ScreenQuad.h"

#include <SDL/SDL.h>

ProgressBar::ProgressBar()
    : m_height(0.125f), m_width(1.8f), m_centerY(-0.9f), m_fraction(0.0f), m_total(1), m_current(0)
{
}

ProgressBar::ProgressBar(float height, float width, float centerY, int total)
    : m_height(height), m_width(width), m_centerY(centerY), m_fraction(0.0f), m_total(total), m_current(0)
{
}

ProgressBar::~ProgressBar() = default;

namespace {

void quad(float x0, float x1, float y0, float y1)
{
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, 0.0f);
    glVertex3f(x1, y0, 0.0f);
    glVertex3f(x1, y1, 0.0f);
    glVertex3f(x0, y1, 0.0f);
    glEnd();
}

}  // namespace

void ProgressBar::draw()
{
    pushMatrices();

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    const float w = m_width;
    const float h = m_height;
    const float left = -w / 2.0f;
    const float right = w / 2.0f;
    // The defaults, height 0.125 around -0.9, span -0.9625 to -0.8375.
    const float bottom = m_centerY - h / 2.0f;
    const float top = m_centerY + h / 2.0f;

    glColor3f(1.0f, 1.0f, 1.0f);
    quad(left, right, bottom, top);
    glColor3f(0.0f, 0.0f, 0.0f);
    quad(left + 0.01f, right - 0.01f, bottom + 0.012f, top - 0.012f);
    glColor3f(1.0f, 1.0f, 1.0f);
    // The fill starts 0.015 inside the frame. At width 1.8 and fraction 0.5 it runs from -0.885 to
    // -0.885 + 1.77 * 0.5 = 0.
    quad(left + 0.015f, left + 0.015f + (w - 0.03f) * m_fraction, bottom + 0.019f, top - 0.019f);

    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);

    popMatrices();

    SDL_GL_SwapBuffers();
}

void ProgressBar::init()
{
}

void ProgressBar::step()
{
    // This also covers a total of 0 at the start, which would otherwise divide by zero.
    if (m_current == m_total)
        return;
    m_fraction = static_cast<float>(m_current) / static_cast<float>(m_total);
    ++m_current;
    draw();
}

void ProgressBar::setTotal(int total)
{
    m_total = total;
}

int ProgressBar::getFileCount() const
{
    return static_cast<int>(m_files.size());
}

std::string ProgressBar::getFile(int index) const
{
    return m_files[static_cast<size_t>(index)];
}
