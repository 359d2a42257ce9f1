// The particle tube rendered for real through the show's point-sprite shader: rings around the
// path read back from the particle buffer, the delayed rotation, the colours, the point size,
// the model-view it leaves and the four turned copies in the picture.
#include "production/effects/ParticleCreaturesEffect.h"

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

const float kPi = 3.14159265f;

using zztest::colourFBO;

// Opens the particle buffer and the path to the tests, which rebuild the expected rings from them.
class Creature : public ParticleCreaturesEffect {
public:
    using ParticleCreaturesEffect::m_particles;
    using ParticleCreaturesEffect::m_pathPoints;
};

bool finite(const Vector3f& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Holds the shared shader and image and one ready creature. The model-view starts at identity, so
// a test that checks the picture must first move the scene away from the eye; tests that only read
// the particle buffer need not.
class Creatures : public zztest::EffectGLTest {
protected:
    void SetUp() override
    {
        EffectGLTest::SetUp();
        sprite = zztest::showShader("particlesprite");
        ASSERT_TRUE(sprite);
        const std::vector<RGBA> white(16, RGBA{255, 255, 255, 255});
        image.reset(new Texture(4, 4, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, white.data()));
        // Runs after the shader and image exist, since the creature takes raw pointers to them.
        setUp(creature);

        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-8.0, 8.0, -8.0, 8.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
    }
    void TearDown() override
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        EffectGLTest::TearDown();
    }

    // Prepares one effect, the fixture's or a test's own; it differs from the framework's SetUp()
    // only in case. Call it once per effect, before keys are set, because it creates the tracks
    // they go on.
    void setUp(Creature& effect)
    {
        effect.particlesprite_shader = sprite.get();
        effect.particle = image.get();
        effect.particle2 = image.get();
        effect.createTracks();
        effect.init();
    }

    // Shader and image outlive the creature, which is declared last and destroyed first.
    std::unique_ptr<Shader> sprite;
    std::unique_ptr<Texture> image;
    Creature creature;
};

TEST_F(Creatures, DeclaresItsTenTracksInOrder)
{
    EXPECT_EQ(zztest::trackNames(creature),
              (std::vector<std::string>{"scale", "particle_monster_anim", "pos_x", "pos_y", "pos_z",
                                        "particle_monster_rotate_x", "particle_monster_rotate_y",
                                        "particle_monster_rotate_z", "particle_monster_intensity",
                                        "particle_monster_rot_delay"}));
    std::unique_ptr<Effect> made(creature.create());
    EXPECT_NE(dynamic_cast<ParticleCreaturesEffect*>(made.get()), nullptr);
    EXPECT_EQ(made->getNumTracks(), 0);
    // 220 path points with 10 particles each make 2200 particles; particle k of ring i sits at i *
    // 10 + k.
    EXPECT_EQ(creature.m_particles->getWidth(), 220);
    EXPECT_EQ(creature.m_particles->getHeight(), 10);
}

TEST_F(Creatures, EveryPathPointGetsARingOfTenAroundIt)
{
    zztest::keyTrack(creature, "particle_monster_anim", 0.7f);
    creature.draw(500, 16, nullptr);
    const std::vector<Vector3f> positions = zztest::particlePositions(*creature.m_particles);
    // The loops below index up to 2199, so a short buffer must end the test here.
    ASSERT_EQ(positions.size(), 2200u);

    // The first segment starts at the origin, where no frame can be built: its ring collapses
    // onto that point.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(positions[k].length(), 0.0f) << k;
    // Every other ring, the last point's included, is equidistant from its path point, in the
    // plane across the path.
    for (int i = 1; i < 220; ++i) {
        SCOPED_TRACE("ring " + std::to_string(i));
        const Vector3f* p = creature.m_pathPoints;
        // The tube stretches the stored path by 2 in x and y and by 6 in z, so the ring centres
        // need the same factors.
        const Vector3f centre(p[i].x * 2.0f, p[i].y * 2.0f, p[i].z * 6.0f);
        // The last point, 219, has no successor and borrows the direction of the segment from 218
        // to 219.
        const int segment = i < 219 ? i : 218;
        const Vector3f along = Vector3f(p[segment + 1].x * 2.0f, p[segment + 1].y * 2.0f, p[segment + 1].z * 6.0f) -
                               Vector3f(p[segment].x * 2.0f, p[segment].y * 2.0f, p[segment].z * 6.0f);
        // The radius varies from ring to ring, so the first particle of each ring sets the measure
        // for its other nine.
        const float radius = (positions[i * 10] - centre).length();
        for (int k = 0; k < 10; ++k) {
            const Vector3f q = positions[i * 10 + k];
            ASSERT_TRUE(finite(q));
            EXPECT_NEAR((q - centre).length(), radius, 1e-3f);
            const Vector3f r = q - centre;
            // The dot product is zero when the particle lies straight across the path. It grows
            // with the length of the segment, so the tolerance does too, and the small constant
            // keeps it above zero for very short segments.
            EXPECT_NEAR(r.x * along.x + r.y * along.y + r.z * along.z, 0.0f, 1e-3f * along.length() + 1e-5f);
        }
        EXPECT_LE(radius, 2.5f);  // 1.5 times the noise, which stays near -1..1
    }
}

TEST_F(Creatures, ParticlesFurtherOutShowTheRotationOfAnEarlierTime)
{
    // Undelayed positions first, then the same frame with a delay: the difference is a turn
    // about z by the rotation's change over each particle's delay.
    struct Case {
        const char* name;
        unsigned time;
        float delay;
    };
    // At 20 ms per unit, a particle 5 units out shows the rotation of 100 ms earlier and trails by
    // 4.5 degrees. At 50 ms per unit and time 100, everything beyond 2 units is held at time 0,
    // which also limits the lag to 4.5 degrees.
    for (const Case& c : {Case{"lagging", 1000, 20.0f}, Case{"past the start reads time 0", 100, 50.0f}}) {
        SCOPED_TRACE(c.name);
        // Both creatures get the same keys and times and differ only in the delay, so any
        // difference in position comes from it.
        Creature still, lagging;
        for (Creature* effect : {&still, &lagging}) {
            setUp(*effect);
            // 45 degrees at 0 ms to 90 degrees at 1000 ms.
            zztest::keyLinear(*effect, "particle_monster_rotate_z", 45.0f, 0);
            zztest::keyLinear(*effect, "particle_monster_rotate_z", 90.0f, 20);
        }
        zztest::keyTrack(lagging, "particle_monster_rot_delay", c.delay);
        still.draw(c.time, 16, nullptr);
        lagging.draw(c.time, 16, nullptr);
        const std::vector<Vector3f> a = zztest::particlePositions(*still.m_particles);
        const std::vector<Vector3f> b = zztest::particlePositions(*lagging.m_particles);
        ASSERT_EQ(b.size(), 2200u);
        int checked = 0;
        for (size_t j = 0; j < a.size(); ++j) {
            // The undelayed position can stand in for the unturned one here, because a turn does
            // not change the distance from the origin.
            const double delayed = c.time - static_cast<double>(a[j].length() * c.delay);
            const double t = delayed > 0.0 ? std::floor(delayed) : 0.0;
            const float lag = static_cast<float>(45.0 * (c.time - t) / 1000.0) * kPi / 180.0f;
            // The angle grows with time, so an earlier time means a turn backwards, by minus the
            // lag.
            const Vector3f want(a[j].x * std::cos(lag) + a[j].y * std::sin(lag),
                                -a[j].x * std::sin(lag) + a[j].y * std::cos(lag), a[j].z);
            EXPECT_NEAR(b[j].x, want.x, 2e-3f) << j;
            EXPECT_NEAR(b[j].y, want.y, 2e-3f) << j;
            // A turn about z leaves z alone, hence the tighter tolerance.
            EXPECT_NEAR(b[j].z, want.z, 1e-4f) << j;
            // Adds 1 for a particle more than one unit from the axis. Those nearer barely move,
            // and a tube made only of them would pass without showing any lag.
            checked += std::hypot(a[j].x, a[j].y) > 1.0f;
        }
        EXPECT_GT(checked, 100);  // enough particles far enough out to show the lag
    }
}

TEST_F(Creatures, ColoursFollowTheIntensityAndNotTheTime)
{
    std::vector<Vector3f> seen[3];
    const float intensities[3] = {1.0f, 2.0f, 0.0f};
    const unsigned times[3] = {100, 9000, 100};
    // The second run changes time and animation as well as intensity. If its colours are still
    // exactly double those of the first, only the intensity can have mattered.
    for (int i = 0; i < 3; ++i) {
        Creature effect;
        setUp(effect);
        zztest::keyTrack(effect, "particle_monster_intensity", intensities[i]);
        zztest::keyTrack(effect, "particle_monster_anim", 0.1f * static_cast<float>(times[i]));
        effect.draw(times[i], 16, nullptr);
        seen[i] = zztest::particleColours(*effect.m_particles);
        ASSERT_EQ(seen[i].size(), 2200u);
    }
    float brightest = 0.0f;
    for (size_t j = 0; j < 2200; ++j) {
        const Vector3f& c = seen[0][j];
        EXPECT_TRUE(c.x == c.y && c.y == c.z) << j;
        EXPECT_GE(c.x, 0.0f) << j;
        // Doubling must hold for bright particles too, so the stored colours are not cut off at 1.
        EXPECT_FLOAT_EQ(seen[1][j].x, 2.0f * c.x) << j;
        EXPECT_EQ(seen[2][j].x, 0.0f) << j;
        brightest = std::max(brightest, c.x);
    }
    // Without this, a buffer of zeros would satisfy every comparison above.
    EXPECT_GT(brightest, 0.3f);
}

TEST_F(Creatures, PointsAreFivePercentOfTheTargetWidthAndNothingOnTheScreen)
{
    std::unique_ptr<FBO> target = colourFBO(64);
    struct Case {
        FBO* target;
        float size;
    };
    // 5 percent of 64 pixels is 3.2; without a target the size is 0.
    for (const Case& c : {Case{target.get(), 3.2f}, Case{nullptr, 0.0f}}) {
        SCOPED_TRACE(c.target ? "fbo" : "screen");
        creature.draw(500, 16, c.target);
        EXPECT_FLOAT_EQ(zztest::uniformValue(*sprite, "PointSize"), c.size);
    }
    // The draw into this target has to mark it, even though the later draw had none.
    EXPECT_TRUE(target->isDirty());
}

// The effect does not restore the model-view, so a caller that needs the old matrix must save it.
// The test pins down the exact remainder.
TEST_F(Creatures, LeavesItsScaleTranslationAndTurnsOnTheModelView)
{
    zztest::keyTrack(creature, "scale", 0.5f);
    zztest::keyTrack(creature, "pos_x", 1.0f);
    zztest::keyTrack(creature, "pos_y", -2.0f);
    zztest::keyTrack(creature, "pos_z", 3.0f);
    glTranslatef(0.0f, 0.0f, -20.0f);
    const std::array<float, 16> start = zztest::glMatrix(GL_MODELVIEW_MATRIX);
    creature.draw(500, 16, nullptr);
    const std::array<float, 16> after = zztest::glMatrix(GL_MODELVIEW_MATRIX);

    // Rebuilds the expected matrix with the same GL calls. The order matters: the scale comes
    // first and shrinks the translation to (0.5, -1, 1.5). Four copies have three quarter turns
    // between them, which leaves 270 degrees.
    glLoadMatrixf(start.data());
    glScalef(0.5f, 0.5f, 0.5f);
    glTranslatef(1.0f, -2.0f, 3.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(270.0f, 0.0f, 0.0f, 1.0f);
    const std::array<float, 16> want = zztest::glMatrix(GL_MODELVIEW_MATRIX);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(after[k], want[k], 1e-5f) << k;
}

TEST_F(Creatures, TheTubeIsDrawnFourTimesAQuarterTurnApart)
{
    std::unique_ptr<FBO> target = colourFBO(64);
    zztest::paintFBO(target.get(), kBlack);
    zztest::keyTrack(creature, "scale", 0.4f);
    zztest::keyTrack(creature, "particle_monster_intensity", 1.0f);
    // Undo the effect's quarter turn about x: its copies then turn about the viewing axis, and
    // the picture must look the same after a quarter turn about its centre.
    glTranslatef(0.0f, 0.0f, -40.0f);
    // The two turns about x cancel although the effect scales between them, because the scale is
    // the same on all axes and the position tracks have no keys.
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    creature.draw(500, 16, target.get());

    // Lit 2 x 2 blocks, so that points on a pixel border cannot break the symmetry.
    bool lit[32][32] = {};
    // glReadPixels reads from the bound framebuffer, so the target is bound explicitly.
    FBO::bind(target.get());
    std::vector<unsigned char> pixels(64 * 64 * 4);
    // A row is 64 * 4 = 256 bytes, a multiple of the default alignment of 4, so the rows follow
    // each other without padding.
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (pixels[(y * 64 + x) * 4] > 0)
                lit[y / 2][x / 2] = true;
    int count = 0, matched = 0, upperRight = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (lit[y][x]) {
                ++count;
                // Row 0 is the bottom of the picture, so large x and y mean the upper right
                // quarter.
                upperRight += x >= 16 && y >= 16;
                // A quarter turn about the centre takes block (x, y) to (31 - y, x).
                const bool near = lit[x][31 - y] || (x > 0 && lit[x - 1][31 - y]) || (x < 31 && lit[x + 1][31 - y]) ||
                                  (y > 0 && lit[x][32 - y]) || (y < 31 && lit[x][30 - y]);
                // Block (20, 16), for example, goes to (15, 20), read as lit[20][15]. One of its
                // four direct neighbours also counts, since rounding can push a point into the
                // next block; the range checks keep those reads inside the array.
                matched += near;
            }
    // An almost empty picture would pass the symmetry check trivially, so the test stops here
    // first.
    ASSERT_GT(count, 15);
    // An even spread puts about a quarter of the blocks here; asking for more than an eighth
    // leaves room for uneven rounding.
    EXPECT_GT(upperRight, count / 8);
    // In whole numbers: of 200 lit blocks, at least 190 need a partner.
    EXPECT_GE(matched, count * 95 / 100) << matched << " of " << count;
}

}  // namespace
