// The effect base: fallback draw, prototypes, parameter tracks and their ownership, and the
// lookups of resources that must exist.
#include "zazever/timeline/Effect.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/scene/ShaderCache.h"
#include "zazever/scene/ShaderInstance.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/base/VLMZazever.h"

#include "tests/support/AllPools.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/Death.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Both addTrack calls pass the same name and the same slot, so two tracks come into being and the
// slot ends up pointing at the second one.
class GlowLike : public Effect {
public:
    Effect* create() override { return new GlowLike(); }
    void createTracks() override {
        addTrack("radius", &radius);
        addTrack("radius", &radius);
    }
    TrackInterpolate* radius = nullptr;
};

// Four updates run over a START at row 1 and a STOP at row 2. Two lines are expected, so the
// complaint is repeated for each drawn frame and not printed just once per effect.
TEST(Effect, BaseDrawComplainsOncePerActiveFrame) {
    Effect effect;
    TrackManager manager;
    TrackGroup* group = new TrackGroup("plain");
    TrackStartStop* track = new TrackStartStop(0);
    track->addKeyframe(new KeyframeStartStop(1, KEYFRAME_START));
    track->addKeyframe(new KeyframeStartStop(2, KEYFRAME_STOP));
    group->setTrack(track);
    // The effect is a local declared before the manager, so it is still alive when the manager is
    // destroyed, and the group must not delete it.
    group->m_effect = &effect;
    manager.addGroup(group);
    manager.buildOrder();
    zztest::CapturedStdout captured;
    for (unsigned row = 0; row < 4; ++row)
        manager.update(row * 50, row, 50);
    EXPECT_EQ(captured.text(),
              "Fallback draw method! This should never happen!\n"
              "Fallback draw method! This should never happen!\n");
}

// The prototype already has its two tracks, yet the created object has none: create() builds an
// empty effect of the same class and leaves it to the caller to run createTracks() on it.
TEST(Effect, CreateGivesAFreshObjectOfTheSameClass) {
    Effect base;
    GlowLike prototype;
    prototype.createTracks();
    Effect* plain = base.create();
    Effect* glow = prototype.create();
    EXPECT_EQ(typeid(*plain), typeid(Effect));
    EXPECT_EQ(typeid(*glow), typeid(GlowLike));
    EXPECT_NE(glow, &prototype);
    EXPECT_EQ(glow->getNumTracks(), 0);
    delete plain;
    delete glow;
}

// Equal names are not merged. The tracks stay apart under index 0 and 1, and the member filled
// through the slot is the later one. Indexes just outside the range, 2 and -1, give null.
TEST(Effect, AddTrackTwiceWithOneNameGivesTwoTracks) {
    GlowLike effect;
    effect.createTracks();
    ASSERT_EQ(effect.getNumTracks(), 2);
    EXPECT_NE(effect.getTrack(0), effect.getTrack(1));
    EXPECT_EQ(effect.radius, effect.getTrack(1));
    EXPECT_EQ(effect.getTrack(0)->getName(), "radius");
    EXPECT_EQ(effect.getTrack(2), nullptr);
    EXPECT_EQ(effect.getTrack(-1), nullptr);
}

// Under the sanitizers a double delete or a leak of a track fails these.
TEST(Effect, TracksHandedToAGroupOutliveTheEffect) {
    // Declared outside the inner block, so the group is still there after the effect is destroyed
    // and the last two checks read the track through its new owner.
    TrackGroup group("glow");
    TrackInterpolate* radius;
    {
        GlowLike effect;
        effect.createTracks();
        radius = effect.radius;
        for (int i = 0; i < effect.getNumTracks(); ++i)
            group.addParamTrack(effect.getTrack(i));
        // Makes the effect give up its tracks. Without this call both the effect's destructor and
        // the group would delete them.
        effect.releaseTracks();
    }
    EXPECT_EQ(group.getParamTrack("radius"), radius);
    EXPECT_EQ(radius->getName(), "radius");
}

// There is no releaseTracks() here, so the destructor itself has to free both tracks. The test has
// no expectation of its own and relies on a leak check to fail.
TEST(Effect, TracksNoGroupTookDieWithTheEffect) {
    GlowLike* disabled = new GlowLike();
    disabled->createTracks();
    delete disabled;
}

TEST(Effect, ShaderInstanceComesFromTheShaderCache) {
    ShaderCache cache;
    ShaderInstance* instance = new ShaderInstance(nullptr);
    cache.addShaderInstance("water", instance);
    // The static lookup goes through this registry pointer. The cache is a local, so the pointer
    // is reset at the end and does not dangle into the next test.
    VLMZazever::shaderCache = &cache;
    EXPECT_EQ(Effect::getShaderInstance("water"), instance);
    VLMZazever::shaderCache = nullptr;
}

// Empty pools: every lookup misses.
class EffectLookups : public ::testing::Test {
protected:
    void SetUp() override { zztest::createAllPools(); }
    void TearDown() override { zztest::deleteAllPools(); }
};

using EffectLookupsDeathTest = EffectLookups;

// The expected output is a regular expression, which is why the brackets of the FBO line are
// escaped. That lookup prints a line of its own before the assertion, the others only the
// assertion. The fixture's alias ends in DeathTest because googletest runs suites with such names
// ahead of the rest.
TEST_F(EffectLookupsDeathTest, MissingResourcesEndTheProgramNamingTheLookup) {
    ZZ_EXPECT_DEATH_STDOUT(Effect::getShader("nope"),
                           "Assertion failed: shader != NULL, file zazever/Effect, line 54");
    ZZ_EXPECT_DEATH_STDOUT(Effect::getTexture("nope"), "Assertion failed: tex!=NULL, file zazever/Effect, line 61");
    ZZ_EXPECT_DEATH_STDOUT(Effect::getFBO("nope"),
                           "FBO::getFBO\\(nope\\) cannot find the requested VBO\n"
                           "Assertion failed: fbo != NULL, file zazever/Effect, line 68");
    ZZ_EXPECT_DEATH_STDOUT(Effect::getScene("nope"), "Assertion failed: scene != NULL, file zazever/Effect, line 75");
    ZZ_EXPECT_DEATH_STDOUT(Effect::getBinary("nope"), "Assertion failed: bin != NULL, file zazever/Effect, line 82");
    ZZ_EXPECT_DEATH_STDOUT(Effect::getAnimation("nope"),
                           "Assertion failed: anim != NULL, file zazever/Effect, line 89");
    ZZ_EXPECT_DEATH_STDOUT(Effect::getEffect("nope"),
                           "Assertion failed: effect != NULL, file zazever/Effect, line 96");
}

}  // namespace
