// The show's definition: its time span and planes, the records it makes and the frame-buffer
// objects it creates for each quality, and the nine effect classes.
#include "production/BrivaneResources.h"
#include "production/effects/CameraLensEffect.h"
#include "production/effects/CreditsEffect.h"
#include "production/effects/FluidEffect.h"
#include "production/effects/GlowEffect.h"
#include "production/effects/ParticleCreatures2Effect.h"
#include "production/effects/ParticleCreaturesEffect.h"
#include "production/effects/PostProcessEffect.h"
#include "production/effects/RadialBlurEffect.h"
#include "production/effects/UnderwaterEffect.h"
#include "tests/support/GLTest.h"
#include "tests/testprod/TestRegistry.h"
#include "zazever/timeline/DataEffectPool.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Texture.h"
#include "zazever/base/VLMZazever.h"

#include <map>
#include <string>

namespace {

// Runs the steps of BrivaneResources one at a time and reads what they leave in the static members
// of VLMZazever, since that is where the show's definition ends up. Before each test the fixture
// resets this shared registry, publishes its own settings object and creates an empty frame-buffer
// pool, both of which defineResources() works with. Tests that need a different quality change
// that same settings object before the call. Everything runs inside the OpenGL context that GLTest
// provides, because the buffers are real.
class BrivaneResourcesTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        zztest::resetRegistry();
        // This is the size the quality table below expects wherever a buffer is as large as the
        // screen: "1920x1080".
        settings.setSize(1920, 1080);
        settings.computeViewport();
        VLMZazever::screenSettings = &settings;
        // The pool has to exist before defineResources(), which puts the buffers it creates there.
        VLMZazever::fboDataPool = new DataFBOPool();
    }
    void TearDown() override
    {
        // The fluid buffer test ends with one of its buffers still bound, so the binding is
        // released before the pool goes.
        FBO::bind(nullptr);
        delete VLMZazever::fboDataPool;
        // Only the effect class test creates this pool. In the others the delete relies on the
        // pointer being null, where it does nothing.
        delete VLMZazever::effectClassDataPool;
        delete VLMZazever::effectDataPool;
        // The reset follows the deletes, which still need the pointers. Afterwards the registry
        // must not be used with this fixture's settings, which end with the test.
        zztest::resetRegistry();
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
        GLTest::TearDown();
    }

    // Folds size and depth into one text, so that a single comparison covers both: a 512x512
    // buffer without a depth texture gives "512x512", with one "512x512 depth". An unknown alias
    // gives "missing" and fails the comparison instead of dereferencing null.
    std::string sizeOf(const std::string& alias)
    {
        FBO* fbo = VLMZazever::fboDataPool->getFBO(alias);
        if (fbo == nullptr)
            return "missing";
        return std::to_string(fbo->getWidth()) + "x" + std::to_string(fbo->getHeight()) +
               (fbo->getDepthTexture() != nullptr ? " depth" : "");
    }

    // The registry holds this object's address, not a copy, so changing m_quality here is what the
    // next defineResources() sees.
    ScreenSettings settings;
    BrivaneResources resources;
};

}  // namespace

TEST_F(BrivaneResourcesTest, SetupSetsThePlanesAndTheShowsSpanAndLeavesTheLaunchersChoices)
{
    // A separate object stands for the launcher's choice. Its size differs from the fixture's
    // 1920x1080, so a value taken from the registry's settings would show.
    ScreenSettings chosen;
    chosen.setSize(1280, 720);
    chosen.setFullscreen(false);
    chosen.m_quality = 1;
    resources.setup(chosen);
    EXPECT_EQ(chosen.getNear(), 1.0f);
    EXPECT_EQ(chosen.getFar(), 200.0f);
    EXPECT_EQ(chosen.getWidth(), 1280);
    EXPECT_FALSE(chosen.isFullscreen());
    EXPECT_EQ(chosen.m_quality, 1);
    EXPECT_EQ(VLMZazever::startTime.getTotalMilliseconds(), 0u);
    // 150850 ms is 2 minutes 30.85 seconds.
    EXPECT_EQ(VLMZazever::endTime.getTotalMilliseconds(), 150850u);
}

TEST_F(BrivaneResourcesTest, DefinesTheMusicTexturesAndShadersInTheirOrder)
{
    resources.defineResources();
    EXPECT_EQ(VLMZazever::musicFile, "brivane_final_c.mp3");
    ASSERT_EQ(VLMZazever::textureDefinitions.size(), 30u);
    EXPECT_EQ(VLMZazever::textureDefinitions.front().alias, "ocean_surface_texture");
    EXPECT_EQ(VLMZazever::textureDefinitions.back().file, "BrivaneLogoSmall.png");
    // The count fixes how many textures are mipmapped, not which ones; moving the flag from one
    // texture to another would still pass.
    int mipmapped = 0;
    for (const TextureDefinition& d : VLMZazever::textureDefinitions) {
        mipmapped += d.mipmapped ? 1 : 0;
        EXPECT_EQ(d.target, d.alias == "threshold" ? GL_TEXTURE_1D : GL_TEXTURE_2D) << d.alias;
    }
    EXPECT_EQ(mipmapped, 6);
    ASSERT_EQ(VLMZazever::shaderDefinitions.size(), 22u);
    // Alias and file differ for this entry, so swapping the two fields would be noticed here.
    EXPECT_EQ(VLMZazever::shaderDefinitions[2].alias, "laplace");
    EXPECT_EQ(VLMZazever::shaderDefinitions[2].file, "Laplacian");
    EXPECT_EQ(VLMZazever::shaderDefinitions.back().file, "ZoomBlend");
    for (const ShaderDefinition& d : VLMZazever::shaderDefinitions)
        EXPECT_TRUE(d.defines.empty()) << d.alias;
}

TEST_F(BrivaneResourcesTest, ScreenSizedBuffersFollowTheQualityAndOutOfRangeTakesTheNearest)
{
    // The rows for -1 and 7 repeat those for 0 and 3, which is how the clamping shows. Staging
    // buffers take the screen's size from quality 2 on, offscreen buffers only at 3; below that
    // they are square powers of two.
    struct Case {
        int quality;
        const char* offscreen;
        const char* staging;
        const char* glow;
        const char* blurPre;
        const char* blurx;
    } cases[] = {
        {-1, "1024x1024 depth", "1024x1024 depth", "512x512", "128x128", "128x128"},
        {0, "1024x1024 depth", "1024x1024 depth", "512x512", "128x128", "128x128"},
        {1, "1024x1024 depth", "2048x2048 depth", "512x512", "256x256", "128x128"},
        {2, "2048x2048 depth", "1920x1080 depth", "1024x1024", "512x512", "256x256"},
        {3, "1920x1080 depth", "1920x1080 depth", "1024x1024", "512x512", "256x256"},
        {7, "1920x1080 depth", "1920x1080 depth", "1024x1024", "512x512", "256x256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("quality " + std::to_string(c.quality));
        // Each round starts with an empty pool, so the count of 19 and the sizes belong to this
        // quality alone and not to buffers of the round before.
        delete VLMZazever::fboDataPool;
        VLMZazever::fboDataPool = new DataFBOPool();
        settings.m_quality = c.quality;
        resources.defineResources();
        EXPECT_EQ(VLMZazever::fboDataPool->size(), 19);
        EXPECT_EQ(sizeOf("offscreen0"), c.offscreen);
        EXPECT_EQ(sizeOf("offscreen1"), c.offscreen);
        EXPECT_EQ(sizeOf("staging0"), c.staging);
        EXPECT_EQ(sizeOf("staging1"), c.staging);
        EXPECT_EQ(sizeOf("glow_pre"), c.glow);
        EXPECT_EQ(sizeOf("blur_pre"), c.blurPre);
        EXPECT_EQ(sizeOf("blurx"), c.blurx);
        EXPECT_EQ(sizeOf("blury"), c.blurx);
        // The fluid's buffers are the same at every quality.
        EXPECT_EQ(sizeOf("m_densities"), "256x256");
        EXPECT_EQ(sizeOf("m_d_tmp"), "256x256");
        EXPECT_EQ(sizeOf("m_velocities_v_prev"), "64x64");
        EXPECT_EQ(sizeOf("m_v_tmp"), "64x64");
        EXPECT_TRUE(VLMZazever::fboDataPool->getFBO("m_densities_source")->isComplete());
        EXPECT_TRUE(VLMZazever::fboDataPool->getFBO("m_velocities_u_source")->isComplete());
        // The definition lists live in the registry and outlast the round, so they are emptied
        // before defineResources() runs again.
        VLMZazever::textureDefinitions.clear();
        VLMZazever::shaderDefinitions.clear();
    }
}

TEST_F(BrivaneResourcesTest, FluidBuffersKeepSignedValuesBeyondOne)
{
    resources.defineResources();
    // One buffer from each of the two fluid sizes, 256x256 and 64x64.
    for (const char* alias : {"m_densities", "m_velocities_u"}) {
        SCOPED_TRACE(alias);
        FBO* fbo = VLMZazever::fboDataPool->getFBO(alias);
        fbo->bind();
        // A normalized format would clamp -2.5 to its own range, so only a signed floating-point
        // buffer gives it back. The value is exact in binary, which allows the comparison without
        // a tolerance.
        glClearColor(-2.5f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        float pixel[4] = {0, 0, 0, 0};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, pixel);
        EXPECT_EQ(pixel[0], -2.5f);
    }
    // The clear colour is context state and would otherwise stay at -2.5 for later clears.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(BrivaneResourcesTest, RegistersTheNineEffectClassesByName)
{
    VLMZazever::effectClassDataPool = new DataEffectPool();
    resources.defineEffects();
    using IsClass = bool (*)(Effect*);
    // Each entry pairs a name with a cast test, so a class registered under another's name fails
    // even though the name exists. The lambdas capture nothing and therefore convert to the plain
    // function pointer type.
    const struct {
        const char* name;
        IsClass isClass;
    } classes[] = {
        {"UnderwaterEffect", [](Effect* e) { return dynamic_cast<UnderwaterEffect*>(e) != nullptr; }},
        {"PostProcessEffect", [](Effect* e) { return dynamic_cast<PostProcessEffect*>(e) != nullptr; }},
        {"GlowEffect", [](Effect* e) { return dynamic_cast<GlowEffect*>(e) != nullptr; }},
        {"ParticleCreaturesEffect", [](Effect* e) { return dynamic_cast<ParticleCreaturesEffect*>(e) != nullptr; }},
        {"ParticleCreatures2Effect", [](Effect* e) { return dynamic_cast<ParticleCreatures2Effect*>(e) != nullptr; }},
        {"FluidEffect", [](Effect* e) { return dynamic_cast<FluidEffect*>(e) != nullptr; }},
        {"CameraLensEffect", [](Effect* e) { return dynamic_cast<CameraLensEffect*>(e) != nullptr; }},
        {"CreditsEffect", [](Effect* e) { return dynamic_cast<CreditsEffect*>(e) != nullptr; }},
        {"RadialBlurEffect", [](Effect* e) { return dynamic_cast<RadialBlurEffect*>(e) != nullptr; }},
    };
    // Together with the nine names checked below, the size rules out a tenth registration.
    EXPECT_EQ(VLMZazever::effectClassDataPool->size(), 9);
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(VLMZazever::effectClassDataPool->effectExists(c.name));
        EXPECT_TRUE(c.isClass(VLMZazever::effectClassDataPool->getEffect(c.name)));
    }
}
