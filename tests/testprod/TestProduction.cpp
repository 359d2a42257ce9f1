/*
 * Declares a small show under fixed names and then wires its instances together by those names.
 * Resources and effect classes have to be defined before createEffectInstances, which looks them
 * up. The names must also agree with the files and track data written for the tests.
 */
#include "tests/testprod/TestProduction.h"

#include "tests/testprod/TestFillEffect.h"
#include "tests/testprod/TestPictureEffect.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/base/VLMZazever.h"

TestProduction::TestProduction(bool withMusic)
    : fill(nullptr), picture(nullptr), spare(nullptr), m_withMusic(withMusic)
{
}

void TestProduction::setup(ScreenSettings& settings)
{
    settings.setSize(320, 240);
    settings.setFullscreen(false);
    settings.setVSync(false);
    settings.setAntialiasing(0);
    settings.setNear(1.0f);
    settings.setFar(200.0f);
    VLMZazever::startTime.parse("00:00:000");
    VLMZazever::endTime.parse("00:01:000");
}

void TestProduction::defineResources()
{
    if (m_withMusic)
        setMusic("test.mp3");
    addTexture(TextureDefinition{"checker", "checker.tga", GL_TEXTURE_2D, false});
    addTexture(TextureDefinition{"ramp", "ramp.tga", GL_TEXTURE_1D, true});
    // The same file as "checker" under a second name and with a different last flag, so one image
    // serves two records.
    addTexture(TextureDefinition{"checker_again", "checker.tga", GL_TEXTURE_2D, true});
    addShader(ShaderDefinition{"fill", "fill", {}});
    // sampling.glsl samples the texture only when both names are defined; otherwise it returns
    // plain magenta.
    addShader(ShaderDefinition{"textured", "textured", {"TEXTURED", "SCALE_UV"}});
    addFBO("offscreen", new FBO(64, 64, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE));
}

void TestProduction::defineEffects()
{
    defineEffect("TestFillEffect", new TestFillEffect());
    defineEffect("TestPictureEffect", new TestPictureEffect());
}

void TestProduction::createEffectInstances()
{
    // The cast is unchecked, so the class name passed here must be the one registered with a
    // TestFillEffect. The same holds for the two casts below.
    fill = static_cast<TestFillEffect*>(createEffect("TestFillEffect", "fill", true));
    fill->m_shader = getShader("fill");
    picture = static_cast<TestPictureEffect*>(createEffect("TestPictureEffect", "picture", true));
    picture->m_shader = getShader("textured");
    picture->m_texture = getTexture("checker");
    spare = static_cast<TestFillEffect*>(createEffect("TestFillEffect", "spare", false));
    // Gets its shader although it is created disabled, so it is as complete as "fill".
    spare->m_shader = getShader("fill");
}
