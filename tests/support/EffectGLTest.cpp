/*
 * Lends the fixture's own settings and track manager to the engine's global pointers for the
 * length of each test, inside GLTest's error checks.
 */
#include "EffectGLTest.h"

#include "zazever/gl/FBO.h"
#include "zazever/base/VLMZazever.h"

namespace zztest {

void EffectGLTest::SetUp()
{
    GLTest::SetUp();
    settings.setSize(kWindowWidth, kWindowHeight);
    settings.computeViewport();
    VLMZazever::screenSettings = &settings;
    VLMZazever::tracks = &manager;
}

void EffectGLTest::TearDown()
{
    FBO::bind(nullptr);
    // The pointers must not outlive the fixture members they point to.
    VLMZazever::tracks = nullptr;
    VLMZazever::screenSettings = nullptr;
    GLTest::TearDown();
}

}  // namespace zztest
