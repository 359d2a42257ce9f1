#pragma once
// Screen quads: one textured quad over the whole viewport, for full-screen shader passes.
//
// They set no texture, shader, blending or depth state: bind the shader, its textures and the
// target (an FBO or the screen, whose viewport decides the pixels covered) first. Immediate-mode
// calls on the current context, main thread only.

// One GL_QUADS quad over -1..1 with texture coordinates 0..1 (v = 1 at the top). Touches no
// matrix: it covers the viewport only when projection and model-view are the identity.
void drawQuad();
// The same kind of quad from (left, top) to (right, bottom), corners in drawQuad's order: top-left,
// bottom-left, bottom-right, top-right. What FBO::draw and Texture's draw operations put on screen.
void drawTexturedRect(float left, float top, float right, float bottom);

// Pushes projection and model-view and loads the identity into both; model-view is left current.
void pushMatrices();

// Pops projection, then model-view; model-view is left current.
void popMatrices();

// drawQuad between pushMatrices and popMatrices: covers the viewport whatever the matrices are,
// and leaves them as they were.
void drawFullscreenQuad();
