#pragma once
// GL test support. Every *_gltest.cpp program runs inside one SDL 1.2 window with an OpenGL
// context (GLTestMain.cpp opens it before the first test, under Xvfb with Mesa's llvmpipe).
//
// Derive GL fixtures from GLTest: its TearDown fails the test when an OpenGL error is left
// pending, so no test can leave the context dirty for the next one.
#include "zazever/base/OpenGL.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace zztest {

constexpr int kWindowWidth = 320;   // size of the shared test window
constexpr int kWindowHeight = 240;

struct RGBA {
    uint8_t r, g, b, a;
    bool operator==(const RGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& os, const RGBA& c);

constexpr RGBA kBlack{0, 0, 0, 255};
constexpr RGBA kWhite{255, 255, 255, 255};

// True when every colour channel has some light in it.
inline bool lit(RGBA c) { return c.r > 0 && c.g > 0 && c.b > 0; }

// Reads one pixel of the currently bound read buffer (framebuffer coordinates, from the bottom).
RGBA readPixel(int x, int y);

// Drains and returns the first pending OpenGL error (GL_NO_ERROR when there was none).
GLenum takeGLError();

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace zztest
