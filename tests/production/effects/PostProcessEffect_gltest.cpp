// The post-process effect's grading pass, seen through a probe shader in place of the show's:
// the probe writes the scroll, the noise offset and the sum of the track values it was sent into
// a float target, so the values the effect sends can be read back. Also the overlay's alpha test
// and blending, and the state the effect leaves.
#include "production/effects/PostProcessEffect.h"
#include "tests/support/GLTest.h"
#include "tests/support/ReadPixelFloat.h"
#include "tests/support/ShaderFromSource.h"
#include "tests/testprod/TestRegistry.h"
#include "zazever/gl/FBO.h"
#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Shader.h"
#include "zazever/gl/Texture.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/base/VLMZazever.h"

#include <memory>
#include <vector>

namespace {

// Every uniform the effect sets is used, so none is reported missing.
const char* const kProbe =
    "uniform sampler2D image; uniform sampler2D noise; uniform sampler1D threshold;\n"
    "uniform float brightness, contrast, negative, fade, vignett_radius, noise_offset, noise_strength;\n"
    "uniform vec3 fade_color, gradient_col0, gradient_col1; uniform vec2 gradient_scroll;\n"
    "void main() {\n"
    "    float tracks = brightness + contrast + negative + fade + vignett_radius + noise_strength\n"
    "                 + fade_color.r + fade_color.g + fade_color.b;\n"
    "    float colours = dot(gradient_col0, vec3(1.0)) + dot(gradient_col1, vec3(1.0));\n"
    "    float samples = texture2D(image, vec2(0.5)).r + texture2D(noise, vec2(0.5)).r\n"
    "                  + texture1D(threshold, 0.5).r;\n"
    "    gl_FragColor = vec4(gradient_scroll, noise_offset, tracks + colours * 0.0 + samples * 0.0);\n"
    "}\n";

const GLint kRGBA32F = 0x8814;

class PostProcessEffectTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        zztest::resetRegistry();
        settings.setSize(zztest::kWindowWidth, zztest::kWindowHeight);
        settings.computeViewport();
        VLMZazever::screenSettings = &settings;
        VLMZazever::tracks = new TrackManager();
        probe = zztest::shaderFromSource(zztest::kPassThroughVertexShader, kProbe);
        ASSERT_NE(probe, nullptr);
        target = std::make_unique<FBO>(4, 4, false, false, kRGBA32F, GL_RGBA, GL_FLOAT);
        staging = std::make_unique<FBO>(4, 4, true, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
        const std::vector<unsigned char> grey(4 * 4 * 4, 128);
        noise = std::make_unique<Texture>(4, 4, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, grey.data());
        threshold = std::make_unique<Texture>(4, 1, GL_TEXTURE_1D, GL_RGBA, GL_RGBA, grey.data());
        setOverlay(0);

        effect.createTracks();
        effect.post_process_shader = probe.get();
        effect.color_noise = noise.get();
        effect.threshold = threshold.get();
        effect.staging0 = staging.get();
        effect.init();
    }
    void TearDown() override
    {
        FBO::bind(nullptr);
        delete VLMZazever::tracks;
        zztest::resetRegistry();
        GLTest::TearDown();
    }

    // A frame image of one colour (white) with the given alpha.
    void setOverlay(unsigned char alpha)
    {
        std::vector<unsigned char> pixels(4 * 4 * 4, 255);
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = alpha;
        overlay = std::make_unique<Texture>(4, 4, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, pixels.data());
        effect.overlay = overlay.get();
    }

    // Draws a frame and returns what the probe wrote: scroll x, scroll y, noise offset, tracks.
    std::array<float, 4> drawFrame(unsigned timeMs, unsigned deltaMs)
    {
        effect.draw(timeMs, deltaMs, target.get());
        target->bind();
        const std::array<float, 4> sent = zztest::readPixelFloat(1, 1);
        FBO::bind(nullptr);
        return sent;
    }

    ScreenSettings settings;
    PostProcessEffect effect;
    std::unique_ptr<Shader> probe;
    std::unique_ptr<FBO> target;
    std::unique_ptr<FBO> staging;
    std::unique_ptr<Texture> noise;
    std::unique_ptr<Texture> threshold;
    std::unique_ptr<Texture> overlay;
};

}  // namespace

TEST_F(PostProcessEffectTest, TheScrollAndGrainAdvanceByTheDeltaAfterTheFrameThatSendsThem)
{
    std::array<float, 4> sent = drawFrame(0, 40);
    EXPECT_FLOAT_EQ(sent[0], 0.5f);
    EXPECT_FLOAT_EQ(sent[1], -0.125f);
    EXPECT_FLOAT_EQ(sent[2], 0.0f);

    sent = drawFrame(40, 0);  // the previous frame's delta of 40 ms is in; a paused clock adds nothing
    EXPECT_FLOAT_EQ(sent[0], 0.5f + 40 * 0.00005f);
    EXPECT_FLOAT_EQ(sent[2], 40 * 0.00025f);
    sent = drawFrame(40, 0);
    EXPECT_FLOAT_EQ(sent[2], 40 * 0.00025f);

    // Only the sum of the deltas counts: 960 ms more in 24 frames.
    for (int i = 0; i < 24; ++i)
        drawFrame(40 + 40 * i, 40);
    sent = drawFrame(1000, 0);
    EXPECT_NEAR(sent[0], 0.55f, 1e-5);
    EXPECT_NEAR(sent[1], -0.175f, 1e-5);
    EXPECT_NEAR(sent[2], 0.25f, 1e-5);
}

TEST_F(PostProcessEffectTest, TrackValuesAreReadAtTheFrameTime)
{
    EXPECT_FLOAT_EQ(drawFrame(0, 0)[3], 0.0f);  // no keys: every track is 0
    TrackInterpolate* brightness = effect.getTrack(0);
    TrackInterpolate* fadeB = effect.getTrack(6);
    ASSERT_EQ(brightness->getName(), "brightness");
    ASSERT_EQ(fadeB->getName(), "fade_b");
    brightness->addKeyframe(new KeyframeInterpolate(0, INTERPOLATION_LINEAR, 0.0f));
    brightness->addKeyframe(new KeyframeInterpolate(20, INTERPOLATION_LINEAR, 1.0f));  // 1 s
    fadeB->addKeyframe(new KeyframeInterpolate(0, INTERPOLATION_STEP, 0.25f));
    fadeB->addKeyframe(new KeyframeInterpolate(40, INTERPOLATION_STEP, 0.25f));
    EXPECT_NEAR(drawFrame(500, 0)[3], 0.5f + 0.25f, 1e-5);
}

TEST_F(PostProcessEffectTest, OverlayIsBlendedByItsAlphaAndLeavesTheStateAsTheFrameLoopWantsIt)
{
    struct Case {
        unsigned char alpha;
        float red;  // the probe writes 0.5 (scroll x) into red; the overlay is white
    } cases[] = {{0, 0.5f}, {255, 1.0f}, {128, 0.5f + 0.5f * 128.0f / 255.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alpha));
        effect.init();
        setOverlay(c.alpha);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_NEAR(drawFrame(0, 0)[0], c.red, 0.01f);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

TEST_F(PostProcessEffectTest, DeclaresItsTracksInOrderAndClampsTheToneCurve)
{
    const char* names[] = {"brightness", "contrast", "negative", "fade", "fade_r",
                           "fade_g", "fade_b", "noise_strength", "vignett_radius"};
    ASSERT_EQ(effect.getNumTracks(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(effect.getTrack(i)->getName(), names[i]);
    threshold->bind();
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, &wrap);
    threshold->unbind();
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    std::unique_ptr<Effect> copy(effect.create());
    EXPECT_NE(dynamic_cast<PostProcessEffect*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getNumTracks(), 0);
}
