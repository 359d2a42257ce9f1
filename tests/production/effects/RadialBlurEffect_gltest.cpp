// The radial blur rendered for real through the show's ZoomBlend and Screen shaders: thirty
// passes whatever num_passes says, light spreading outward, the unblurred copy, and the GL state
// and buffers it leaves.
#include "production/effects/RadialBlurEffect.h"

#include "tests/support/ColourFBO.h"
#include "tests/support/EffectGLTest.h"
#include "tests/support/EffectTrackKeys.h"
#include "tests/support/MatricesPutBack.h"
#include "tests/support/PaintFBO.h"
#include "tests/support/ShowShader.h"
#include "tests/support/UniformReadback.h"
#include "zazever/gl/FBO.h"
#include "zazever/base/VLMZazever.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using zztest::RGBA;
using zztest::kBlack;
using zztest::kWhite;
using zztest::lit;

using zztest::colourFBO;

class RadialBlur : public zztest::EffectGLTest {
protected:
    void SetUp() override
    {
        EffectGLTest::SetUp();

        zoomBlend = zztest::showShader("ZoomBlend");
        screen = zztest::showShader("Screen");
        ASSERT_TRUE(zoomBlend && screen);
        wire(blur);
        blur.init();

        // A white square in the middle of a black picture.
        zztest::paintFBO(staging0.get(), kBlack);
        zztest::paintRect(staging0.get(), 24, 24, 40, 40, kWhite);
    }
    void TearDown() override
    {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        EffectGLTest::TearDown();
    }

    void wire(RadialBlurEffect& effect)
    {
        effect.zoom_blend = zoomBlend.get();
        effect.screen = screen.get();
        effect.staging0 = staging0.get();
        effect.offscreen0 = offscreen0.get();
        effect.blurx = blurx.get();
        effect.blury = blury.get();
        effect.createTracks();
    }

    std::unique_ptr<Shader> zoomBlend, screen;
    std::unique_ptr<FBO> staging0 = colourFBO(64);
    std::unique_ptr<FBO> offscreen0 = colourFBO(64);
    std::unique_ptr<FBO> blurx = colourFBO(16);
    std::unique_ptr<FBO> blury = colourFBO(16);
    std::unique_ptr<FBO> target = colourFBO(64);
    RadialBlurEffect blur;
};

TEST_F(RadialBlur, DeclaresItsTwoTracksInOrder)
{
    EXPECT_EQ(zztest::trackNames(blur), (std::vector<std::string>{"num_passes", "multiply"}));
    std::unique_ptr<Effect> made(blur.create());
    EXPECT_NE(dynamic_cast<RadialBlurEffect*>(made.get()), nullptr);
    EXPECT_EQ(made->getNumTracks(), 0);
}

TEST_F(RadialBlur, AlwaysThirtyPassesWithNumPassesSettingOnlyTheAlphaStep)
{
    struct Case {
        float numPasses;
        float lastAlpha;  // what the thirtieth pass receives
    };
    const Case cases[] = {
        {30.0f, 1.0f - 29.0f / 30.0f},
        {60.0f, 1.0f - 29.0f / 60.0f},
        {10.0f, 1.0f - 29.0f / 10.0f},  // fades out at pass 10, the rest still run
        {1.0f, -28.0f},
        {0.0f, 0.0f},  // an infinite step: the passes after the first add nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("num_passes " + std::to_string(c.numPasses));
        RadialBlurEffect effect;
        wire(effect);
        zztest::keyTrack(effect, "num_passes", c.numPasses);
        zztest::keyTrack(effect, "multiply", 0.75f);
        VLMZazever::glError = false;
        // Two frames: nothing of the first may carry over into the second.
        for (int frame = 0; frame < 2; ++frame) {
            effect.draw(1000 + 16 * frame, 16, target.get());
            EXPECT_NEAR(zztest::uniformValue(*zoomBlend, "zoom_factor"), 1.0f + 29.0f / 30.0f, 1e-5f);
            EXPECT_NEAR(zztest::uniformValue(*zoomBlend, "alpha"), c.lastAlpha, 1e-4f);
            EXPECT_EQ(zztest::uniformValue(*zoomBlend, "multiply"), 0.75f);
        }
        EXPECT_FALSE(VLMZazever::glError) << "a uniform the effect sets is missing from the shader";
    }
    EXPECT_EQ(zztest::samplerUnit(*zoomBlend, "Texture"), 0);
    EXPECT_EQ(zztest::samplerUnit(*screen, "source0"), 0);
    EXPECT_EQ(zztest::samplerUnit(*screen, "source1"), 1);
}

TEST_F(RadialBlur, LightSpreadsOutwardOverTheUnblurredCopy)
{
    struct Case {
        float multiply;
        bool outsideLit;
    };
    // With multiply 0 every pass adds black: the target shows the sharp picture alone.
    for (const Case& c : {Case{0.0f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE("multiply " + std::to_string(c.multiply));
        RadialBlurEffect effect;
        wire(effect);
        zztest::keyTrack(effect, "num_passes", 30.0f);
        zztest::keyTrack(effect, "multiply", c.multiply);
        effect.draw(1000, 16, target.get());

        EXPECT_EQ(zztest::fboPixel(offscreen0.get(), 32, 32), kWhite);
        EXPECT_EQ(zztest::fboPixel(offscreen0.get(), 46, 32), kBlack);
        EXPECT_EQ(zztest::fboPixel(target.get(), 32, 32), kWhite);
        for (const std::array<int, 2>& p : {std::array<int, 2>{46, 32}, {18, 32}, {32, 46}, {32, 18}}) {
            const RGBA got = zztest::fboPixel(target.get(), p[0], p[1]);
            EXPECT_EQ(lit(got), c.outsideLit) << got << " at " << p[0] << "," << p[1];
        }
    }
}

TEST_F(RadialBlur, EachFrameCopiesItsOwnInputAtEveryQualitysBufferSizes)
{
    // The production's buffers at each quality on a 640 x 360 screen: staging0 and offscreen0 are
    // the same size at Low and Ultra only. As in the show, offscreen0 has a depth buffer that
    // nothing clears between the frames of a burst, and the glow before the radial blur leaves
    // depth testing on. The unblurred copy must still be each frame's own input.
    struct Case {
        const char* quality;
        int stagingWidth, stagingHeight;
        int offscreenWidth, offscreenHeight;
        int blurSize;
    };
    const Case cases[] = {
        {"Low", 1024, 1024, 1024, 1024, 128},
        {"Medium", 2048, 2048, 1024, 1024, 128},
        {"High", 640, 360, 2048, 2048, 256},
        {"Ultra", 640, 360, 640, 360, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        const int w = c.stagingWidth, h = c.stagingHeight;
        auto make = [](int width, int height, bool depth) {
            return std::make_unique<FBO>(width, height, depth, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
        };
        std::unique_ptr<FBO> input = make(w, h, true);
        std::unique_ptr<FBO> copy = make(c.offscreenWidth, c.offscreenHeight, true);
        std::unique_ptr<FBO> x = make(c.blurSize, c.blurSize, false);
        std::unique_ptr<FBO> y = make(c.blurSize, c.blurSize, false);
        FBO::bindAndClear(copy.get());
        RadialBlurEffect effect;
        wire(effect);
        effect.staging0 = input.get();
        effect.offscreen0 = copy.get();
        effect.blurx = x.get();
        effect.blury = y.get();
        zztest::keyTrack(effect, "num_passes", 30.0f);
        zztest::keyTrack(effect, "multiply", 1.0f);

        // A square in the middle, then one in the bottom left corner.
        zztest::paintFBO(input.get(), kBlack);
        zztest::paintRect(input.get(), 3 * w / 8, 3 * h / 8, 5 * w / 8, 5 * h / 8, kWhite);
        glEnable(GL_DEPTH_TEST);
        effect.draw(1000, 16, target.get());
        const int cw = copy->getWidth(), ch = copy->getHeight();
        EXPECT_EQ(zztest::fboPixel(copy.get(), cw / 2, ch / 2), kWhite);

        zztest::paintFBO(input.get(), kBlack);
        zztest::paintRect(input.get(), 0, 0, w / 8, h / 8, kWhite);
        for (unsigned t : {1016u, 1032u}) {
            effect.draw(t, 16, target.get());
            EXPECT_EQ(zztest::fboPixel(copy.get(), cw / 2, ch / 2), kBlack) << "at " << t << " ms";
            EXPECT_EQ(zztest::fboPixel(copy.get(), cw / 16, ch / 16), kWhite) << "at " << t << " ms";
            EXPECT_EQ(zztest::fboPixel(target.get(), 32, 32), kBlack) << "at " << t << " ms";
            EXPECT_EQ(zztest::fboPixel(target.get(), 4, 4), kWhite) << "at " << t << " ms";
        }
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    }
}

TEST_F(RadialBlur, LeavesBlendingOffAndDepthAndCullingAsFound)
{
    zztest::keyTrack(blur, "num_passes", 30.0f);
    zztest::keyTrack(blur, "multiply", 1.0f);
    struct Case {
        bool depth, cull, blend;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                          Case{true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.depth) + std::to_string(c.cull) + std::to_string(c.blend));
        c.depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        c.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        c.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blur.draw(1000, 16, target.get());
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, c.depth);
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, c.cull);
    }
}

TEST_F(RadialBlur, MarksNothingDirty)
{
    zztest::keyTrack(blur, "num_passes", 30.0f);
    blur.draw(1000, 16, target.get());
    for (const FBO* fbo : {staging0.get(), offscreen0.get(), blurx.get(), blury.get(), target.get()})
        EXPECT_FALSE(fbo->isDirty()) << fbo->getWidth();
}

TEST_F(RadialBlur, PutsBackBothMatricesAndLeavesModelViewCurrent)
{
    zztest::keyTrack(blur, "num_passes", 30.0f);
    zztest::expectMatricesPutBack([&] { blur.draw(1000, 16, target.get()); });
    // Under those matrices the combine quad still covered the whole target.
    EXPECT_EQ(zztest::fboPixel(target.get(), 32, 32), kWhite);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

TEST_F(RadialBlur, OnTheScreenTheCombinePassFillsTheLetterboxedViewport)
{
    const RGBA before{0, 0, 80, 255};
    zztest::paintFBO(nullptr, before);
    zztest::keyTrack(blur, "num_passes", 30.0f);

    blur.draw(1000, 16, nullptr);

    EXPECT_EQ(zztest::fboPixel(nullptr, 160, 120), kWhite);
    EXPECT_EQ(zztest::fboPixel(nullptr, 160, 10), before);
    EXPECT_EQ(zztest::fboPixel(nullptr, 160, 230), before);
}

}  // namespace
