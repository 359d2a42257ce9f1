/*
 * Draws a textured quad, over the whole viewport when both matrices are identity and the size is
 * 1.
 */
#include "zazever/ScreenQuad.h"

#include "zazever/OpenGL.h"

void drawQuad(float size)
{
    // The corners run counter-clockwise, the default front face, so back-face culling keeps the
    // quad.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-size, size);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-size, -size);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(size, -size);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(size, size);
    glEnd();
}

void drawQuad()
{
    drawQuad(1.0f);
}

void pushMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// Needs a matching pushMatrices; leaves GL_MODELVIEW current.
void popMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void drawFullscreenQuad()
{
    pushMatrices();
    drawQuad();
    popMatrices();
}
