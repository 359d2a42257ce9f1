#include "EffectGLTest.h"

#include "zazever/FBO.h"
#include "zazever/VLMZazever.h"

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
    VLMZazever::tracks = nullptr;
    VLMZazever::screenSettings = nullptr;
    GLTest::TearDown();
}

}  // namespace zztest
