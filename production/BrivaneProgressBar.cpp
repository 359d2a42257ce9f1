/*
 * Paints a loading screen with immediate-mode OpenGL: a full-viewport background, then a second
 * image uncovered from the left as loading advances. init loads both textures, draw turns the
 * inherited m_current and m_total into a reveal width and presents the frame, and the destructor
 * frees the textures. draw tests each pointer, so it also works before init or after a failed
 * load.
 */
#include "production/BrivaneProgressBar.h"

#include "zazever/files/FileSystem.h"
#include "zazever/gl/TextureLoader.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/Texture.h"

#include <SDL/SDL.h>

namespace {

const char* const kBackgroundFile = "resources/graphics/Loader1.png";
const char* const kProgressFile = "resources/graphics/Loader2.png";

// The reveal grows in this many steps.
const int kRevealSteps = 7;

}  // namespace

BrivaneProgressBar::BrivaneProgressBar() : m_background(nullptr), m_progress(nullptr) {}

BrivaneProgressBar::~BrivaneProgressBar()
{
    delete m_background;
    delete m_progress;
}

void BrivaneProgressBar::init()
{
    m_background = loadTexture(kBackgroundFile, GL_TEXTURE_2D, false);
    m_progress = loadTexture(kProgressFile, GL_TEXTURE_2D, false);
    m_files.push_back(kBackgroundFile);
    m_files.push_back(kProgressFile);
}

void BrivaneProgressBar::draw()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // With both matrices at identity, vertex coordinates are clip coordinates, so -1 to 1 spans
    // the viewport whatever its pixel size.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    if (m_background != nullptr) {
        m_background->bind();
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(-1.0f, 1.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(1.0f, -1.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(-1.0f, -1.0f);
        glEnd();
        m_background->unbind();
    }

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A total of 0 or less would never let the sum catch up with the count.
    if (m_progress != nullptr && m_total > 0) {
        m_progress->bind();
        glPushMatrix();
        // Every pass starts again at the left edge, so the visible reveal grows only when the
        // count passes the next seventh of the total.
        const float stepSize = static_cast<float>(m_total) / static_cast<float>(kRevealSteps);
        float sum = 0.0f;
        int i = 0;
        while (sum < static_cast<float>(m_current)) {
            // u equals (x + 1) / 2, so the image keeps its place and scale while its right edge
            // moves. With a total of 14 the step is 2; a count of 5 gives passes at sums 0, 2 and
            // 4, the last with i = 2, x = -0.1336 and u = 0.4332.
            const float x = 0.3332f * static_cast<float>(i) - 0.8f;
            const float u = 0.1666f * static_cast<float>(i) + 0.1f;
            glBegin(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f);
            glVertex2f(-1.0f, 1.0f);
            glTexCoord2f(u, 0.0f);
            glVertex2f(x, 1.0f);
            glTexCoord2f(u, 1.0f);
            glVertex2f(x, -1.0f);
            glTexCoord2f(0.0f, 1.0f);
            glVertex2f(-1.0f, -1.0f);
            glEnd();
            sum += stepSize;
            // i stops at 6, where x = 1.1992 lies past the right edge and the whole image shows;
            // extra passes repeat that quad.
            if (i < kRevealSteps - 1)
                ++i;
        }
        glPopMatrix();
        m_progress->unbind();
    }
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);

    SDL_GL_SwapBuffers();
}
