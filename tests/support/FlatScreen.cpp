/*
 * Resets the drawing state, then clears; the projection is loaded first so that model-view ends up
 * current.
 */
#include "FlatScreen.h"

#include "GLTest.h"

namespace zztest {

void flatBlackScreen()
{
    glViewport(0, 0, kWindowWidth, kWindowHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace zztest
