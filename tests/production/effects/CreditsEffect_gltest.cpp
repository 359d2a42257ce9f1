// The credits effect rendered for real through the show's ScreenOpacity shader: which logo the
// index picks, what the shader receives, where the result lands and which buffers are marked.
#include "production/effects/CreditsEffect.h"

#include "tests/support/ColourFBO.h"
#include "tests/support/EffectGLTest.h"
#include "tests/support/EffectTrackKeys.h"
#include "tests/support/PaintFBO.h"
#include "tests/support/ShowShader.h"
#include "tests/support/UniformReadback.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/Texture.h"
#include "zazever/base/VLMZazever.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using zztest::RGBA;

// The test colours differ from one another, so one pixel read tells which source was drawn. The
// logos use only channel values 0 and 255, which come back exactly when drawn at full opacity over
// the grey.
const RGBA kBackground{64, 64, 64, 255};
const RGBA kLogoColours[CreditsEffect::kLogoCount] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
    {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
// White is no logo's colour and not the background's, so reading it back means that no logo was
// bound.
const RGBA kSentinel{255, 255, 255, 255};
const int kSize = 32;

// The 16 pixels must match the 4 x 4 size. With one colour throughout, a pixel's value depends on
// whether the logo covers it, not on which texel was sampled.
std::unique_ptr<Texture> solidTexture(RGBA colour)
{
    std::vector<RGBA> pixels(16, colour);
    return std::unique_ptr<Texture>(
        new Texture(4, 4, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, pixels.data()));
}

// Compares red, green and blue only. The tolerance allows for rounding when a blend falls between
// two 8-bit values.
bool near(RGBA a, RGBA b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Owns everything the effect points to. The effect holds raw pointers to these objects, so it is
// declared last and destroyed first. The three FBOs are made during construction, before SetUp
// runs.
class Credits : public zztest::EffectGLTest {
protected:
    void SetUp() override
    {
        EffectGLTest::SetUp();

        shader = zztest::showShader("ScreenOpacity");
        // A fatal failure here leaves SetUp at once and gtest skips the test body, but TearDown
        // still runs.
        ASSERT_NE(shader, nullptr);
        for (int i = 0; i < CreditsEffect::kLogoCount; ++i) {
            logos.push_back(solidTexture(kLogoColours[i]));
            // The raw pointer stays valid while the vector grows, because only the unique_ptr
            // moves and not the Texture it owns.
            credits.m_logos[i] = logos.back().get();
        }
        sentinel = solidTexture(kSentinel);
        credits.m_shader = shader.get();
        credits.m_staging0 = staging0.get();
        credits.m_staging1 = staging1.get();
        credits.createTracks();
        // Must come after the logos are assigned, because init sets their wrap mode. The effects
        // built inside the loops below share these textures and so skip init.
        credits.init();
        // staging0 is the picture the logo is blended over. Draws leave it unmarked and unchanged,
        // so one painting serves a whole test.
        zztest::paintFBO(staging0.get(), kBackground);
    }
    void TearDown() override
    {
        EffectGLTest::TearDown();
    }

    // The values every track holds from row 0 on.
    void keyAll(float index, float xpos, float ypos, float scale, float alpha)
    {
        zztest::keyTrack(credits, "index", index);
        zztest::keyTrack(credits, "xpos", xpos);
        zztest::keyTrack(credits, "ypos", ypos);
        zztest::keyTrack(credits, "scale", scale);
        zztest::keyTrack(credits, "alpha", alpha);
    }

    // Leaves a texture of our own on unit 0: a frame that binds no logo samples this one.
    void bindSentinelOnUnit0()
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sentinel->getId());
    }

    std::unique_ptr<Shader> shader;
    std::vector<std::unique_ptr<Texture>> logos;
    std::unique_ptr<Texture> sentinel;
    std::unique_ptr<FBO> staging0 = zztest::colourFBO(kSize);
    std::unique_ptr<FBO> staging1 = zztest::colourFBO(kSize);
    std::unique_ptr<FBO> target = zztest::colourFBO(kSize);
    CreditsEffect credits;
};

TEST_F(Credits, DeclaresItsFiveTracksInOrderAndClampsEveryLogo)
{
    EXPECT_EQ(zztest::trackNames(credits),
              (std::vector<std::string>{"index", "xpos", "ypos", "scale", "alpha"}));
    for (const std::unique_ptr<Texture>& logo : logos) {
        // glGetTexParameteriv reads the texture currently bound, so each logo has to be bound
        // before its wrap modes are queried.
        logo->bind();
        GLint s = 0, t = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
        logo->unbind();
        EXPECT_EQ(s, GL_CLAMP_TO_EDGE);
        EXPECT_EQ(t, GL_CLAMP_TO_EDGE);
    }
    std::unique_ptr<Effect> made(credits.create());
    EXPECT_NE(dynamic_cast<CreditsEffect*>(made.get()), nullptr);
    EXPECT_EQ(made->getNumTracks(), 0);
}

// Replaces prepare with a counter, to show that init reaches it through the virtual call.
class PreparedCredits : public CreditsEffect {
public:
    void prepare() override { ++prepared; }
    int prepared = 0;
};

TEST_F(Credits, InitRunsPrepareFirst)
{
    PreparedCredits sub;
    // Only the logos are assigned: init needs neither the shader nor the staging buffers.
    for (int i = 0; i < CreditsEffect::kLogoCount; ++i)
        sub.m_logos[i] = logos[i].get();
    sub.init();
    EXPECT_EQ(sub.prepared, 1);
}

TEST_F(Credits, OnlyAnExactIndexPicksALogo)
{
    struct Case {
        float index;
        RGBA expected;  // the logo at the centre, or the sentinel when no logo is bound
    };
    // 1.9999999f is stored as the largest float below 2. Truncating it would pick logo 1 and
    // rounding it logo 2, so the sentinel proves that the index is compared exactly. Its trace
    // reads "index 2.000000", like that of the real 2, because to_string prints six decimals.
    const Case cases[] = {
        {0.0f, kLogoColours[0]}, {1.0f, kLogoColours[1]}, {2.0f, kLogoColours[2]},
        {3.0f, kLogoColours[3]}, {4.0f, kLogoColours[4]}, {5.0f, kLogoColours[5]},
        {2.5f, kSentinel},       {6.0f, kSentinel},       {-1.0f, kSentinel},
        {1.9999999f, kSentinel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        // A new effect for each case gives every track a single key, with nothing left from the
        // case before.
        CreditsEffect effect;
        effect.createTracks();
        for (int i = 0; i < CreditsEffect::kLogoCount; ++i)
            effect.m_logos[i] = logos[i].get();
        effect.m_shader = shader.get();
        effect.m_staging0 = staging0.get();
        effect.m_staging1 = staging1.get();
        zztest::keyTrack(effect, "index", c.index);
        zztest::keyTrack(effect, "xpos", 0.5f);
        zztest::keyTrack(effect, "ypos", 0.5f);
        zztest::keyTrack(effect, "scale", 0.2f);  // the logo covers the whole picture
        zztest::keyTrack(effect, "alpha", 1.0f);
        // Repeated for each case, because an earlier draw may have left its logo bound on unit 0.
        bindSentinelOnUnit0();
        effect.draw(1000, 16, target.get());
        EXPECT_EQ(zztest::fboPixel(target.get(), kSize / 2, kSize / 2), c.expected);
    }
}

TEST_F(Credits, HandsTheShaderTheTrackValues)
{
    keyAll(2.0f, 0.25f, 0.75f, 0.2f, 0.5f);
    // Cleared first, so that only the draw below can raise the flag.
    VLMZazever::glError = false;
    credits.draw(1000, 16, target.get());

    EXPECT_FALSE(VLMZazever::glError) << "a uniform the effect sets is missing from the shader";
    EXPECT_EQ(zztest::uniformValues(*shader, "position", 2), (std::vector<float>{0.25f, 0.75f}));
    // The second component is five times the first, 0.2 * 5 = 1. The logo's size is the
    // reciprocal: 1 / 0.2 = 5 picture widths by 1 / 1 = 1 picture height, so a larger scale gives
    // a smaller logo.
    EXPECT_EQ(zztest::uniformValues(*shader, "scale", 2), (std::vector<float>{0.2f, 1.0f}));
    // source0 is the logo and follows the alpha track; source1 is the background and stays at full
    // opacity.
    EXPECT_EQ(zztest::uniformValue(*shader, "source0_opacity"), 0.5f);
    EXPECT_EQ(zztest::uniformValue(*shader, "source1_opacity"), 1.0f);
    EXPECT_EQ(zztest::samplerUnit(*shader, "source0"), 0);
    EXPECT_EQ(zztest::samplerUnit(*shader, "source1"), 1);
}

TEST_F(Credits, BeforeTheFirstKeysTheFirstLogoIsInvisible)
{
    // Keys from row 20 (1000 ms): before that every track yields 0.
    for (const std::string& name : zztest::trackNames(credits))
        zztest::keyTrack(credits, name, name == "index" ? 3.0f : name == "alpha" ? 1.0f : 0.5f, 20);

    credits.draw(0, 16, target.get());
    // Index 0 is a valid choice, so logo 0 is selected here and only its zero opacity hides it.
    EXPECT_EQ(zztest::uniformValues(*shader, "scale", 2), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(zztest::uniformValue(*shader, "source0_opacity"), 0.0f);
    EXPECT_EQ(zztest::fboPixel(target.get(), kSize / 2, kSize / 2), kBackground);

    // Row 20 is now in force. Scale 0.5 makes the logo two pictures wide and 1 / 2.5 = 0.4 high,
    // which still covers the centre pixel.
    credits.draw(1000, 16, target.get());
    EXPECT_EQ(zztest::fboPixel(target.get(), kSize / 2, kSize / 2), kLogoColours[3]);
}

TEST_F(Credits, PositionScaleAndOpacityPlaceTheLogoOverTheBackground)
{
    struct Case {
        const char* what;
        float xpos, ypos, scale, alpha;
        int x, y;
        RGBA expected;
    };
    // Red and green are (255 + 64) / 2 = 159.5, which may round either way, and blue is 64 / 2 =
    // 32. Hence the comparison with a tolerance.
    const RGBA half{160, 160, 32, 255};  // yellow over the grey at opacity 0.5
    // Scale 1 gives a logo one picture wide and a fifth high, centred on the position.
    const Case cases[] = {
        {"left of a left-shifted logo", 0.25f, 0.5f, 1.0f, 1.0f, 4, 16, kLogoColours[3]},
        {"right of a left-shifted logo", 0.25f, 0.5f, 1.0f, 1.0f, 28, 16, kBackground},
        {"above and below the band", 0.25f, 0.5f, 1.0f, 1.0f, 4, 4, kBackground},
        {"low logo, low pixel", 0.5f, 0.25f, 1.0f, 1.0f, 16, 8, kLogoColours[3]},
        {"low logo, centre pixel", 0.5f, 0.25f, 1.0f, 1.0f, 16, 16, kBackground},
        {"half opacity", 0.5f, 0.5f, 0.2f, 0.5f, 16, 16, half},
        {"no opacity", 0.5f, 0.5f, 0.2f, 0.0f, 16, 16, kBackground},
    };
    // Worked example: at xpos 0.25 and scale 1 the logo spans -0.25 to 0.75 across, so column 4
    // (0.14) is inside and column 28 (0.89) outside. At ypos 0.25 it spans 0.15 to 0.35 upwards,
    // so row 8 is inside and row 16 outside.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreditsEffect effect;
        effect.createTracks();
        for (int i = 0; i < CreditsEffect::kLogoCount; ++i)
            effect.m_logos[i] = logos[i].get();
        effect.m_shader = shader.get();
        effect.m_staging0 = staging0.get();
        effect.m_staging1 = staging1.get();
        zztest::keyTrack(effect, "index", 3.0f);
        zztest::keyTrack(effect, "xpos", c.xpos);
        zztest::keyTrack(effect, "ypos", c.ypos);
        zztest::keyTrack(effect, "scale", c.scale);
        zztest::keyTrack(effect, "alpha", c.alpha);
        effect.draw(1000, 16, target.get());
        const RGBA got = zztest::fboPixel(target.get(), c.x, c.y);
        EXPECT_TRUE(near(got, c.expected)) << got << " expected " << c.expected;
    }
}

TEST_F(Credits, MarksOnlyTheWorkBufferDirty)
{
    keyAll(1.0f, 0.5f, 0.5f, 0.2f, 1.0f);
    credits.draw(1000, 16, target.get());
    EXPECT_TRUE(staging1->isDirty());
    EXPECT_FALSE(staging0->isDirty());
    EXPECT_FALSE(target->isDirty());
    // The finished picture is also in staging1, where the draw composes it before passing it on to
    // the target.
    EXPECT_EQ(zztest::fboPixel(staging1.get(), kSize / 2, kSize / 2), kLogoColours[1]);
}

TEST_F(Credits, OnTheScreenTheResultFillsTheLetterboxedViewport)
{
    // This dark blue differs from the logo, the grey background and black, so a draw that cleared
    // or covered the bars would show.
    const RGBA before{0, 0, 80, 255};
    zztest::paintFBO(nullptr, before);
    keyAll(5.0f, 0.5f, 0.5f, 0.2f, 1.0f);

    credits.draw(1000, 16, nullptr);

    // 320 x 240 letterboxes to 320 x 180 from row 30 up.
    EXPECT_EQ(zztest::fboPixel(nullptr, 160, 120), kLogoColours[5]);
    // The picture is 320 * 9 / 16 = 180 rows high with (240 - 180) / 2 = 30 rows below it, filling
    // rows 30 to 209. Row 31 is just inside; rows 10 and 230 lie in the bars and must keep the
    // earlier colour.
    EXPECT_EQ(zztest::fboPixel(nullptr, 5, 31), kLogoColours[5]);
    EXPECT_EQ(zztest::fboPixel(nullptr, 160, 10), before);
    EXPECT_EQ(zztest::fboPixel(nullptr, 160, 230), before);
}

}  // namespace
