#pragma once
// GL test support: paint solid rectangles into an FBO (or the screen, null) and read its pixels
// back, through FBO::bind so the engine's bind cache stays right. Painting clears with a scissor,
// so it is exact and needs no shader; the clear colour and scissor are put back afterwards.
#include "GLTest.h"

class FBO;

namespace zztest {

// The whole buffer, or a rectangle of it: x0, y0 inclusive, x1, y1 exclusive, from the bottom
// left, in the buffer's own pixels (for the screen, window pixels).
void paintFBO(FBO* fbo, RGBA colour);
void paintRect(FBO* fbo, int x0, int y0, int x1, int y1, RGBA colour);

RGBA fboPixel(FBO* fbo, int x, int y);

}  // namespace zztest
