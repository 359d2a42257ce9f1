/*
 * Draws textured rectangles in immediate mode, with a pair of helpers that swaps in identity
 * matrices so that corners at -1 and 1 meet the viewport's edges.
 */
#include "zazever/gl/ScreenQuad.h"

#include "zazever/base/OpenGL.h"

void drawTexturedRect(float left, float top, float right, float bottom)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(left, top);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(left, bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(right, bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(right, top);
    glEnd();
}

void drawQuad()
{
    drawTexturedRect(-1.0f, 1.0f, 1.0f, -1.0f);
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

// Each call must match one earlier pushMatrices, or the stacks underflow.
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
