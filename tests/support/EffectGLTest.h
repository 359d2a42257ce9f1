#pragma once
// GL test support: the fixture base of effect tests. An effect reads the screen size and the row
// rate through VLMZazever, so SetUp installs a ScreenSettings of the test window's size and a
// TrackManager of the fixture's own there, and TearDown takes both away again and unbinds any
// FBO the effect left bound, before GLTest checks for a pending GL error.
#include "GLTest.h"

#include "zazever/gl/ScreenSettings.h"
#include "zazever/timeline/TrackManager.h"

namespace zztest {

class EffectGLTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ScreenSettings settings;
    TrackManager manager;
};

}  // namespace zztest
