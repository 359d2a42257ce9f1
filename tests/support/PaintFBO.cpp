/*
 * Fills rectangles of a buffer with scissored clears and reads single pixels back. Painting and
 * reading both leave the given buffer bound.
 */
#include "PaintFBO.h"

#include "zazever/gl/FBO.h"

namespace zztest {

void paintFBO(FBO* fbo, RGBA colour)
{
    const int width = fbo != nullptr ? fbo->getWidth() : kWindowWidth;
    const int height = fbo != nullptr ? fbo->getHeight() : kWindowHeight;
    paintRect(fbo, 0, 0, width, height, colour);
}

void paintRect(FBO* fbo, int x0, int y0, int x1, int y1, RGBA colour)
{
    FBO::bind(fbo);
    GLfloat oldClear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldClear);
    const GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    // glScissor takes a size, not a second corner: x0 = 10 and x1 = 30 give a width of 20,
    // covering columns 10 to 29.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(oldClear[0], oldClear[1], oldClear[2], oldClear[3]);
    if (!scissorWasOn)
        glDisable(GL_SCISSOR_TEST);
}

RGBA fboPixel(FBO* fbo, int x, int y)
{
    FBO::bind(fbo);
    return readPixel(x, y);
}

}  // namespace zztest
