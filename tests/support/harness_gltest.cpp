// The GL harness itself: the shared window renders and reads back.
#include "tests/support/GLTest.h"

#include <SDL/SDL.h>

using zztest::GLTest;
using zztest::readPixel;
using zztest::RGBA;

TEST_F(GLTest, ClearedBackBufferReadsBack)
{
    glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadBuffer(GL_BACK);
    // Full red and alpha come back as 255 in 8-bit channels. The read happens without a swap,
    // since a swap leaves the back buffer's contents undefined.
    EXPECT_EQ(readPixel(10, 10), (RGBA{255, 0, 0, 255}));
}

TEST_F(GLTest, DrawnQuadCoversOnlyItsHalf)
{
    glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With both matrices at identity, the vertices are clip coordinates already: x from -1 to 0
    // and y from -1 to 1 is the left half of the window.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0, 1, 0);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(0, -1);
    glVertex2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glReadBuffer(GL_BACK);
    EXPECT_EQ(readPixel(40, 120), (RGBA{0, 255, 0, 255}));
    // The right half must still show the clear colour, which catches a quad that is drawn too
    // wide.
    EXPECT_EQ(readPixel(280, 120), (RGBA{0, 0, 0, 255}));
    SDL_GL_SwapBuffers();
}
