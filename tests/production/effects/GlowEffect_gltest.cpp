// The glow effect rendered for real through the show's Gaussian_x, Gaussian_y and Screen
// shaders: what each pass receives, that the blur spreads both ways, which kernel texel weighs
// which tap, the GL state it leaves and the buffers it marks.
#include "production/effects/GlowEffect.h"

#include "tests/support/ColourFBO.h"
#include "tests/support/EffectGLTest.h"
#include "tests/support/EffectTrackKeys.h"
#include "tests/support/MatricesPutBack.h"
#include "tests/support/PaintFBO.h"
#include "tests/support/ShowShader.h"
#include "tests/support/UniformReadback.h"
#include "zazever/gl/FBO.h"
#include "zazever/base/VLMZazever.h"
#include "zazever/gl/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using zztest::RGBA;
using zztest::kBlack;
using zztest::kWhite;
using zztest::lit;

using zztest::colourFBO;

class Glow : public zztest::EffectGLTest {
protected:
    void SetUp() override
    {
        EffectGLTest::SetUp();

        blurX = zztest::showShader("Gaussian_x");
        blurY = zztest::showShader("Gaussian_y");
        screen = zztest::showShader("Screen");
        ASSERT_TRUE(blurX && blurY && screen);
        const std::vector<RGBA> weights(8, kWhite);  // equal weights: a box blur of 15 taps
        kernel.reset(new Texture(8, 1, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, weights.data()));

        wire(glow);
        glow.init();

        // A white square in the middle of a black picture.
        zztest::paintFBO(glowPre.get(), kBlack);
        zztest::paintRect(glowPre.get(), 24, 24, 40, 40, kWhite);
    }
    void TearDown() override
    {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        EffectGLTest::TearDown();
    }

    // The fixture's buffers, shaders and kernel, and the tracks.
    void wire(GlowEffect& effect)
    {
        effect.blur_pre = blurPre.get();
        effect.blurx = blurx.get();
        effect.blury = blury.get();
        effect.glow_pre = glowPre.get();
        effect.blur_x = blurX.get();
        effect.blur_y = blurY.get();
        effect.screen = screen.get();
        effect.gaussian_kernel = kernel.get();
        effect.createTracks();
    }

    std::unique_ptr<Shader> blurX, blurY, screen;
    std::unique_ptr<Texture> kernel;
    // Different widths on purpose: each pass must get the width of its own input.
    std::unique_ptr<FBO> glowPre = colourFBO(64);
    std::unique_ptr<FBO> blury = colourFBO(32);
    std::unique_ptr<FBO> blurPre = colourFBO(16);
    std::unique_ptr<FBO> blurx = colourFBO(8);
    std::unique_ptr<FBO> target = colourFBO(64);
    GlowEffect glow;
};

TEST_F(Glow, DeclaresItsSixTracksInOrder)
{
    EXPECT_EQ(zztest::trackNames(glow),
              (std::vector<std::string>{"pre_brightness", "pre_contrast", "post_brightness",
                                        "post_contrast", "blur_radius", "kernel_amp"}));
    std::unique_ptr<Effect> made(glow.create());
    EXPECT_NE(dynamic_cast<GlowEffect*>(made.get()), nullptr);
    EXPECT_EQ(made->getNumTracks(), 0);
}

TEST_F(Glow, EachBlurPassGetsItsOwnGradingAndItsInputsWidth)
{
    zztest::keyTrack(glow, "pre_brightness", 0.125f);
    zztest::keyTrack(glow, "pre_contrast", 0.25f);
    zztest::keyTrack(glow, "post_brightness", 0.375f);
    zztest::keyTrack(glow, "post_contrast", 0.5f);
    zztest::keyTrack(glow, "blur_radius", 1.5f);
    zztest::keyTrack(glow, "kernel_amp", 0.75f);
    VLMZazever::glError = false;

    glow.draw(1000, 16, target.get());

    EXPECT_FALSE(VLMZazever::glError) << "a uniform the effect sets is missing from a shader";
    struct Pass {
        const char* name;
        const Shader& shader;
        float textureSize, brightness, contrast;
    };
    for (const Pass& p : {Pass{"horizontal", *blurX, 64.0f, 0.125f, 0.25f},
                          Pass{"vertical", *blurY, 32.0f, 0.375f, 0.5f}}) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(zztest::uniformValue(p.shader, "texture_size"), p.textureSize);
        EXPECT_EQ(zztest::uniformValue(p.shader, "brightness"), p.brightness);
        EXPECT_EQ(zztest::uniformValue(p.shader, "contrast"), p.contrast);
        EXPECT_EQ(zztest::uniformValue(p.shader, "blur_radius"), 1.5f);
        EXPECT_EQ(zztest::uniformValue(p.shader, "adjustment"), 0.75f);
        EXPECT_EQ(zztest::samplerUnit(p.shader, "source"), 0);
        EXPECT_EQ(zztest::samplerUnit(p.shader, "kernel"), 1);
    }
    EXPECT_EQ(zztest::samplerUnit(*screen, "source0"), 0);
    EXPECT_EQ(zztest::samplerUnit(*screen, "source1"), 1);
}

TEST_F(Glow, TheGlowSpreadsSidewaysAndUpAndDownOnlyWithARadius)
{
    struct Case {
        float radius;
        int x, y;
        bool lit;
    };
    // The square covers 24..39; (43, 32) is right of it, (32, 43) above it, (43, 43) diagonal.
    const Case cases[] = {
        {0.0f, 43, 32, false}, {0.0f, 32, 43, false}, {0.0f, 43, 43, false},
        {1.0f, 43, 32, true},  {1.0f, 32, 43, true},  {1.0f, 43, 43, true},
        {1.0f, 2, 2, false},   {1.0f, 61, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        GlowEffect effect;
        wire(effect);
        zztest::keyTrack(effect, "blur_radius", c.radius);
        effect.draw(1000, 16, target.get());
        EXPECT_EQ(zztest::fboPixel(target.get(), 32, 32), kWhite);
        const RGBA got = zztest::fboPixel(target.get(), c.x, c.y);
        EXPECT_EQ(lit(got), c.lit) << got;
    }
}

TEST_F(Glow, KernelTexelJWeighsTheTapsJTexelsAwayInBothPasses)
{
    // A kernel with one weight at distance j, over a one-texel vertical line at column 20 of
    // buffers of one size, taps one texel apart: the horizontal pass splits the line into the
    // columns j either side at half strength (the sum is normalised by 2 x weight), and the
    // vertical pass keeps those columns, which are the same all the way up. A tap that reads its
    // weight from another texel of the kernel lights other columns or none.
    std::unique_ptr<FBO> picture = colourFBO(64);
    std::unique_ptr<FBO> horizontal = colourFBO(64);
    std::unique_ptr<FBO> vertical = colourFBO(64);
    zztest::paintFBO(picture.get(), kBlack);
    zztest::paintRect(picture.get(), 20, 0, 21, 64, kWhite);
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE("weight at distance " + std::to_string(j));
        std::vector<RGBA> weights(8, kBlack);
        weights[j] = kWhite;
        Texture single(8, 1, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, weights.data());
        GlowEffect effect;
        wire(effect);
        effect.glow_pre = picture.get();
        effect.blury = horizontal.get();
        effect.blur_pre = vertical.get();
        effect.gaussian_kernel = &single;
        zztest::keyTrack(effect, "blur_radius", 1.0f);
        effect.draw(1000, 16, target.get());

        for (FBO* output : {horizontal.get(), vertical.get()}) {
            for (int k = 0; k < 8; ++k) {
                for (int x : {20 - k, 20 + k}) {
                    const RGBA got = zztest::fboPixel(output, x, 32);
                    if (k != j) {
                        EXPECT_EQ(got, kBlack) << "column " << x;
                    } else if (j == 0) {
                        EXPECT_EQ(got, kWhite) << "column " << x;
                    } else {
                        EXPECT_NEAR(got.r, 128, 1) << "column " << x;
                        EXPECT_EQ(got.r, got.g);
                        EXPECT_EQ(got.r, got.b);
                    }
                }
            }
        }
    }
}

TEST_F(Glow, WithoutKeysThePassesStillRunAndMarkTheirOutputs)
{
    glow.draw(0, 16, target.get());

    EXPECT_EQ(zztest::uniformValue(*blurX, "blur_radius"), 0.0f);
    EXPECT_EQ(zztest::uniformValue(*blurY, "adjustment"), 0.0f);
    // Neutral grading: the blurred buffers hold the square, the target the combined picture.
    EXPECT_EQ(zztest::fboPixel(blury.get(), 16, 16), kWhite);
    EXPECT_EQ(zztest::fboPixel(blurPre.get(), 8, 8), kWhite);
    EXPECT_EQ(zztest::fboPixel(target.get(), 32, 32), kWhite);
    EXPECT_EQ(zztest::fboPixel(target.get(), 2, 2), kBlack);
    EXPECT_TRUE(blury->isDirty());
    EXPECT_TRUE(blurPre->isDirty());
    EXPECT_TRUE(target->isDirty());
    EXPECT_FALSE(glowPre->isDirty());
    EXPECT_FALSE(blurx->isDirty());
}

TEST_F(Glow, LeavesDepthTestAndCullingOnAndBlendingAsFound)
{
    struct Case {
        bool depth, cull, blend;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, false},
                          Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.depth) + std::to_string(c.cull) + std::to_string(c.blend));
        c.depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        c.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        c.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glow.draw(1000, 16, target.get());
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blend);
        // Depth testing and culling were off while the passes drew: the result is there.
        EXPECT_EQ(zztest::fboPixel(target.get(), 32, 32), kWhite);
    }
}

TEST_F(Glow, PutsBackBothMatricesAndLeavesModelViewCurrent)
{
    zztest::expectMatricesPutBack([&] { glow.draw(1000, 16, target.get()); });
    // Under those matrices the quads still covered the whole target.
    EXPECT_EQ(zztest::fboPixel(target.get(), 32, 32), kWhite);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

TEST_F(Glow, OnTheScreenTheCombinePassFillsTheLetterboxedViewport)
{
    const RGBA before{0, 0, 80, 255};
    zztest::paintFBO(nullptr, before);

    glow.draw(1000, 16, nullptr);

    // The square lands in the middle of the 320 x 180 viewport that starts at row 30.
    EXPECT_EQ(zztest::fboPixel(nullptr, 160, 120), kWhite);
    EXPECT_EQ(zztest::fboPixel(nullptr, 5, 35), kBlack);
    EXPECT_EQ(zztest::fboPixel(nullptr, 160, 10), before);
}

}  // namespace
