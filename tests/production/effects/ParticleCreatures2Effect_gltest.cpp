// The star creature rendered for real through the show's point-sprite shader: the shape built
// once, the delayed rotations read back from its particle buffer, the point size, and the two
// positions drawn into whatever framebuffer is current.
#include "production/effects/ParticleCreatures2Effect.h"

#include "tests/support/ColourFBO.h"
#include "tests/support/EffectGLTest.h"
#include "tests/support/EffectTrackKeys.h"
#include "tests/support/GLMatrix.h"
#include "tests/support/PaintFBO.h"
#include "tests/support/ParticleReadback.h"
#include "tests/support/ShowShader.h"
#include "tests/support/UniformReadback.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ParticleSystem.h"
#include "zazever/gl/Texture.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using zztest::RGBA;
using zztest::kBlack;

// Differs from both the black of an empty picture and the grey of the particles, so a drawing or a
// clear that reaches the wrong buffer shows.
const RGBA kBlue{0, 0, 90, 255};
const float kPi = 3.14159265f;

using zztest::colourFBO;

// The probe reads what the effect built.
class Creature : public ParticleCreatures2Effect {
public:
    using ParticleCreatures2Effect::m_particles;
    using ParticleCreatures2Effect::m_restPoints;
};

// Turned about z by degrees, x towards y.
Vector3f turnedZ(const Vector3f& p, float degrees)
{
    // The angle comes in degrees as on the tracks: (1, 0, 0) turned by 90 lands on (0, 1, 0).
    const float a = degrees * kPi / 180.0f;
    return Vector3f(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), p.z);
}

// A tolerance of 0 demands exact equality, and a NaN fails at any tolerance. The index only labels
// the failure message.
void expectNear(const Vector3f& got, const Vector3f& want, float tolerance, int index)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << "particle " << index;
    EXPECT_NEAR(got.y, want.y, tolerance) << "particle " << index;
    EXPECT_NEAR(got.z, want.z, tolerance) << "particle " << index;
}

// Holds one creature wired to the real shader and a plain white image, under a camera whose scale
// turns track units into known pixels. Tests that need clean tracks build their own creature from
// the same shader and image.
class Creatures2 : public zztest::EffectGLTest {
protected:
    void SetUp() override
    {
        EffectGLTest::SetUp();
        sprite = zztest::showShader("particlesprite");
        // A fatal failure here keeps the test body from running, so no test draws with a null
        // shader.
        ASSERT_TRUE(sprite);
        const std::vector<RGBA> white(16, RGBA{255, 255, 255, 255});
        image.reset(new Texture(4, 4, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, white.data()));
        // The effect gets raw pointers and the fixture keeps ownership. Shader, images and tracks
        // are in place before init() runs, and the creatures built inside the tests follow the
        // same order.
        creature.particlesprite_shader = sprite.get();
        creature.particle2 = image.get();
        creature.particle3 = image.get();
        creature.createTracks();
        creature.init();

        // Looking down -z with 4 pixels per unit over 64 pixels; the creature 20 units away.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-8.0, 8.0, -8.0, 8.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The effect draws on top of this matrix. At a depth of 20 the small shape lies well
        // between the clipping planes at 1 and 100.
        glTranslatef(0.0f, 0.0f, -20.0f);
        glDisable(GL_DEPTH_TEST);
    }
    void TearDown() override
    {
        // Both matrices go back to identity, with the model-view left current, so the next test
        // does not inherit this camera.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        EffectGLTest::TearDown();
    }

    // Any lit pixel in the 3 x 3 block around (x, y).
    static bool litNear(FBO* fbo, int x, int y)
    {
        // Reading the red channel is enough because the particles are grey. The block of nine
        // pixels forgives a point that rounds to a neighbouring pixel.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (zztest::fboPixel(fbo, x + dx, y + dy).r > 0)
                    return true;
        return false;
    }

    // Declared before the creature and therefore destroyed after it, so its raw pointers stay
    // valid for its whole life.
    std::unique_ptr<Shader> sprite;
    std::unique_ptr<Texture> image;
    Creature creature;
};

TEST_F(Creatures2, DeclaresItsThirteenTracksInOrder)
{
    EXPECT_EQ(zztest::trackNames(creature),
              (std::vector<std::string>{"intensity", "pos_x", "pos_y", "pos_z", "delay", "active1",
                                        "active2", "pos_x2", "pos_y2", "pos_z2", "rot_x", "rot_y",
                                        "rot_z"}));
    // The caller owns what create() returns. It has no tracks yet because createTracks() is a
    // separate call.
    std::unique_ptr<Effect> made(creature.create());
    EXPECT_NE(dynamic_cast<ParticleCreatures2Effect*>(made.get()), nullptr);
    EXPECT_EQ(made->getNumTracks(), 0);
}

TEST_F(Creatures2, InitBuildsSixTurnedCopiesOfOneStarIntoTheBuffers)
{
    const std::vector<Vector3f>& rest = creature.m_restPoints;
    // 6 stars of 12 strands of 100 points: point i of strand k of star s sits at s * 1200 + k *
    // 100 + i. The loops below index by this layout, so a wrong size must end the test here.
    ASSERT_EQ(rest.size(), 7200u);
    EXPECT_EQ(creature.m_particles->getWidth(), 7200);
    EXPECT_EQ(creature.m_particles->getHeight(), 1);

    for (size_t j = 0; j < rest.size(); ++j) {
        ASSERT_TRUE(std::isfinite(rest[j].x) && std::isfinite(rest[j].y) && std::isfinite(rest[j].z)) << j;
        if (j % 100 == 0)  // every strand starts at the centre
            expectNear(rest[j], Vector3f(), 0.0f, static_cast<int>(j));
    }
    // Star s is star 0 turned about y by 30 s degrees (x towards z).
    for (int s = 1; s < 6; ++s) {
        // For s = 3 the angle is 90 degrees and (x, y, z) becomes (-z, y, x).
        const float a = 30.0f * s * kPi / 180.0f;
        // A stride of 37 does not divide the 100 points of a strand, so the samples fall at
        // varying distances from the centre instead of always on the same spot.
        for (int j = 0; j < 1200; j += 37) {
            const Vector3f& p = rest[j];
            expectNear(rest[s * 1200 + j],
                       Vector3f(p.x * std::cos(a) - p.z * std::sin(a), p.y, p.x * std::sin(a) + p.z * std::cos(a)),
                       1e-4f, s * 1200 + j);
        }
    }
    // Strands point out from the centre: the tip lies 0.75 to 1.75 from it, the noise aside.
    for (int k = 0; k < 12; ++k) {
        // The last point of strand k, up to index 1199 for k = 11. Only x and y count, as star 0
        // lies in that plane apart from the noise; the limits leave 0.25 on either side for it.
        const float reach = std::hypot(rest[k * 100 + 99].x, rest[k * 100 + 99].y);
        EXPECT_GT(reach, 0.5f) << "strand " << k;
        EXPECT_LT(reach, 2.0f) << "strand " << k;
    }

    // Nothing has been drawn yet, so the buffers must hold exactly the unturned shape in white.
    const std::vector<Vector3f> positions = zztest::particlePositions(*creature.m_particles);
    const std::vector<Vector3f> colours = zztest::particleColours(*creature.m_particles);
    ASSERT_EQ(positions.size(), 7200u);
    for (size_t j = 0; j < rest.size(); j += 13) {
        expectNear(positions[j], rest[j], 0.0f, static_cast<int>(j));
        expectNear(colours[j], Vector3f(1.0f, 1.0f, 1.0f), 0.0f, static_cast<int>(j));
    }
}

TEST_F(Creatures2, PointsTurnWithTheRotationOfTheirDelayedTime)
{
    struct Case {
        const char* name;
        unsigned time;
        float delay;  // ms per unit of distance
    };
    // With 200 ms per unit at time 1000, a point 1.5 units out shows time 700, an angle of 45 +
    // 31.5 = 76.5 degrees. With 400 ms per unit at time 100, points beyond 0.25 units would need a
    // negative time and stay at 45 degrees.
    for (const Case& c : {Case{"no delay: the shape turns rigidly", 1000, 0.0f},
                          Case{"outer points lag", 1000, 200.0f},
                          Case{"a delay past the start reads time 0", 100, 400.0f}}) {
        SCOPED_TRACE(c.name);
        // A new creature for each case, so that keys from the previous case cannot mix with these.
        Creature effect;
        effect.particlesprite_shader = sprite.get();
        effect.particle2 = image.get();
        effect.createTracks();
        effect.init();
        zztest::keyTrack(effect, "delay", c.delay);
        // rot_z runs from 45 degrees at 0 ms to 90 degrees at 1000 ms.
        zztest::keyLinear(effect, "rot_z", 45.0f, 0);
        // The last argument counts steps of 50 ms, so 20 means 1000 ms.
        zztest::keyLinear(effect, "rot_z", 90.0f, 20);
        effect.draw(c.time, 16, nullptr);

        const std::vector<Vector3f> positions = zztest::particlePositions(*effect.m_particles);
        ASSERT_EQ(positions.size(), 7200u);
        for (size_t j = 0; j < positions.size(); j += 7) {
            const Vector3f& rest = effect.m_restPoints[j];
            // Computed in double because the time is unsigned: an integer subtraction below zero
            // would wrap to a huge time instead of going negative.
            const double delayed = c.time - static_cast<double>(rest.length() * c.delay);
            // Tracks are read at whole milliseconds, so the fraction is dropped, and times before
            // the start count as 0.
            const double t = delayed > 0.0 ? std::floor(delayed) : 0.0;
            const float angle = static_cast<float>(45.0 + 45.0 * t / 1000.0);
            expectNear(positions[j], turnedZ(rest, angle), 1e-4f, static_cast<int>(j));
        }
    }
}

TEST_F(Creatures2, EveryParticleTakesTheIntensityAsItsGrey)
{
    // 0.375 is exact in binary, which allows the comparison without tolerance below.
    zztest::keyTrack(creature, "intensity", 0.375f);
    creature.draw(500, 16, nullptr);
    const std::vector<Vector3f> colours = zztest::particleColours(*creature.m_particles);
    ASSERT_EQ(colours.size(), 7200u);
    for (size_t j = 0; j < colours.size(); j += 11)
        expectNear(colours[j], Vector3f(0.375f, 0.375f, 0.375f), 0.0f, static_cast<int>(j));
}

TEST_F(Creatures2, PointsAreThreePercentOfTheTargetWidthAndNothingOnTheScreen)
{
    zztest::keyTrack(creature, "active1", 1.0f);
    std::unique_ptr<FBO> target = colourFBO(128);
    struct Case {
        FBO* target;
        float size;
    };
    // 3 percent of 128 pixels is 3.84. Without a target there is no width to take, and the size
    // becomes 0.
    for (const Case& c : {Case{target.get(), 3.84f}, Case{nullptr, 0.0f}}) {
        SCOPED_TRACE(c.target ? "fbo" : "screen");
        creature.draw(500, 16, c.target);
        EXPECT_FLOAT_EQ(zztest::uniformValue(*sprite, "PointSize"), c.size);
    }
}

// At 4 pixels per unit around the centre column 32, pos_x = -4 lands on column 16, pos_x2 = 6
// alone on 56, and both together, 2 units, on 40.
TEST_F(Creatures2, DrawsAtUpToTwoPositionsIntoTheCurrentFramebufferOnly)
{
    // Centres, in pixels of the 64 x 64 buffer: the first position, the sum of both, the second
    // alone.
    const int first = 16, sum = 40, second = 56;
    struct Case {
        float active1, active2;
        bool atFirst, atSum, atSecond;
    };
    // A negative switch counts as off. In the last case the second position adds to the first, so
    // column 56 stays dark.
    const Case cases[] = {
        {0.0f, 0.0f, false, false, false},
        {-1.0f, 0.0f, false, false, false},
        {1.0f, 0.0f, true, false, false},
        {0.0f, 1.0f, false, false, true},
        {1.0f, 1.0f, true, true, false},
    };
    // Two buffers tell the bound framebuffer apart from the one passed to draw(), which must
    // receive no pixels and no dirty mark.
    std::unique_ptr<FBO> current = colourFBO(64);
    std::unique_ptr<FBO> named = colourFBO(64);
    for (const Case& c : cases) {
        SCOPED_TRACE("active1 " + std::to_string(c.active1) + ", active2 " + std::to_string(c.active2));
        Creature effect;
        effect.particlesprite_shader = sprite.get();
        effect.particle2 = image.get();
        effect.createTracks();
        effect.init();
        zztest::keyTrack(effect, "intensity", 1.0f);
        zztest::keyTrack(effect, "active1", c.active1);
        zztest::keyTrack(effect, "active2", c.active2);
        zztest::keyTrack(effect, "pos_x", -4.0f);
        zztest::keyTrack(effect, "pos_x2", 6.0f);
        zztest::paintFBO(current.get(), kBlack);
        zztest::paintFBO(named.get(), kBlue);
        // Bound after both buffers are painted, so that this one is current when draw() starts.
        FBO::bind(current.get());

        effect.draw(500, 16, named.get());

        EXPECT_EQ(litNear(current.get(), first, 32), c.atFirst);
        EXPECT_EQ(litNear(current.get(), sum, 32), c.atSum);
        EXPECT_EQ(litNear(current.get(), second, 32), c.atSecond);
        // 28 pixels below the row of the creature, far more than its reach of about 8 pixels, so
        // only a stray drawing could light it.
        EXPECT_EQ(zztest::fboPixel(current.get(), 32, 4), kBlack);
        EXPECT_EQ(zztest::fboPixel(named.get(), first, 32), kBlue);
        EXPECT_FALSE(named->isDirty());
        EXPECT_FALSE(current->isDirty());
    }
}

TEST_F(Creatures2, PutsTheModelViewBack)
{
    // Both positions are on and both have an offset, so every translation the effect makes has to
    // be undone.
    zztest::keyTrack(creature, "active1", 1.0f);
    zztest::keyTrack(creature, "active2", 1.0f);
    zztest::keyTrack(creature, "pos_x", 3.0f);
    zztest::keyTrack(creature, "pos_y2", -2.0f);
    const std::array<float, 16> before = zztest::glMatrix(GL_MODELVIEW_MATRIX);
    creature.draw(500, 16, nullptr);
    // Compared exactly: a matrix restored by opposite translations could differ by rounding, a
    // saved one cannot.
    EXPECT_EQ(zztest::glMatrix(GL_MODELVIEW_MATRIX), before);
}

}  // namespace
