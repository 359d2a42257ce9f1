// The definition's recording calls, effect creation and the lookups that must not fail.
#include "zazever/loading/ResourceDefinition.h"

#include "tests/support/AllPools.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/Death.h"
#include "tests/testprod/TestFillEffect.h"
#include "tests/testprod/TestRegistry.h"
#include "zazever/timeline/DataEffectPool.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/base/VLMZazever.h"

#include <gtest/gtest.h>

namespace {

// The pools exist, as they do whenever a definition's hooks run; nothing is opened.
class Definition : public ::testing::Test {
protected:
    // The registry is reset before the pools are made, so that they are created into clean static
    // state.
    void SetUp() override
    {
        zztest::resetRegistry();
        zztest::createAllPools();
    }
    void TearDown() override
    {
        // Deleting the pools prints lines of its own. The capture takes them and the text is
        // dropped, which keeps them out of the test output.
        zztest::CapturedStdout captured;
        zztest::deleteAllPools();
        captured.text();
        zztest::resetRegistry();
    }
    ResourceDefinition definition;
};

}  // namespace

TEST_F(Definition, BaseSetupSetsSizeWindowClippingAndTimeSpanOnly)
{
    // Size, fullscreen and end time start at values that differ from what setup must give, so that
    // a setup that skipped one would be seen. Antialiasing, vertical sync and quality are given
    // values that have to come back unchanged.
    ScreenSettings settings;
    settings.setSize(640, 480);
    settings.setFullscreen(true);
    settings.setAntialiasing(4);
    settings.setVSync(false);
    settings.m_quality = 3;
    // Five seconds, which setup must replace with the default of 99 minutes, or 5940000 ms.
    VLMZazever::endTime.parse("00:05:000");
    definition.setup(settings);
    EXPECT_EQ(settings.getWidth(), 1280);
    EXPECT_EQ(settings.getHeight(), 768);
    EXPECT_FALSE(settings.isFullscreen());
    EXPECT_FLOAT_EQ(settings.getNear(), 1.0f);
    EXPECT_FLOAT_EQ(settings.getFar(), 1000.0f);
    EXPECT_EQ(settings.getAntialiasing(), 4);
    EXPECT_FALSE(settings.getVSync());
    EXPECT_EQ(settings.m_quality, 3);
    EXPECT_EQ(VLMZazever::startTime.getTotalMilliseconds(), 0u);
    EXPECT_EQ(VLMZazever::endTime.getTotalMilliseconds(), 5940000u);
}

TEST_F(Definition, RecordsKeepOrderAndDuplicates)
{
    definition.setMusic("song.mp3");
    definition.addTexture(TextureDefinition{"a", "same.png", GL_TEXTURE_2D, false});
    // Names the same file under a second alias with another target. Recording merges nothing; it
    // is the loader that later skips a file it has already loaded.
    definition.addTexture(TextureDefinition{"b", "same.png", GL_TEXTURE_1D, true});
    definition.addShader(ShaderDefinition{"s", "base", {"ONE", "TWO"}});
    definition.addObject(FileDefinition{"o", "o.obj"});
    definition.addBinary(FileDefinition{"bin", "b.raw"});
    definition.addAnimation(FileDefinition{"anim", "a.ani"});
    definition.addExtraFile(FileDefinition{"x", "x.dat"});

    EXPECT_EQ(VLMZazever::musicFile, "song.mp3");
    ASSERT_EQ(VLMZazever::textureDefinitions.size(), 2u);
    EXPECT_EQ(VLMZazever::textureDefinitions[0].alias, "a");
    EXPECT_EQ(VLMZazever::textureDefinitions[1].alias, "b");
    EXPECT_EQ(VLMZazever::textureDefinitions[1].target, GL_TEXTURE_1D);
    EXPECT_TRUE(VLMZazever::textureDefinitions[1].mipmapped);
    ASSERT_EQ(VLMZazever::shaderDefinitions.size(), 1u);
    EXPECT_EQ(VLMZazever::shaderDefinitions[0].defines, (std::vector<std::string>{"ONE", "TWO"}));
    EXPECT_EQ(VLMZazever::objectDefinitions.size(), 1u);
    EXPECT_EQ(VLMZazever::binaryDefinitions[0].file, "b.raw");
    EXPECT_EQ(VLMZazever::animationDefinitions[0].alias, "anim");
    EXPECT_EQ(VLMZazever::extraFileDefinitions[0].file, "x.dat");
}

TEST_F(Definition, CreateEffectClonesThePrototypeWithItsTracksAndFlag)
{
    // The test deletes neither the prototype nor the clones; it hands them to the pools, which
    // TearDown deletes.
    TestFillEffect* prototype = new TestFillEffect();
    definition.defineEffect("TestFillEffect", prototype);
    Effect* on = definition.createEffect("TestFillEffect", "on", true);
    Effect* off = definition.createEffect("TestFillEffect", "off", false);

    ASSERT_NE(on, nullptr);
    // The result must be a new object and not the prototype itself, while the cast below shows
    // that it keeps the prototype's concrete type.
    EXPECT_NE(on, prototype);
    EXPECT_NE(dynamic_cast<TestFillEffect*>(on), nullptr);
    EXPECT_TRUE(on->m_enabled);
    EXPECT_FALSE(off->m_enabled);
    // Tracks are added to the clone alone. Were they added to the prototype, the count of 0 on the
    // next line would fail.
    EXPECT_EQ(on->getNumTracks(), 2);
    EXPECT_EQ(prototype->getNumTracks(), 0);
    EXPECT_EQ(VLMZazever::effectDataPool->getEffect("on"), on);
    EXPECT_EQ(VLMZazever::effectDataPool->getEffect("off"), off);
    // Two instances were made from one class, and creating them adds nothing to the pool of
    // classes.
    EXPECT_EQ(VLMZazever::effectClassDataPool->size(), 1);
}

TEST_F(Definition, CreateEffectUnderATakenAliasReplacesTheInstance)
{
    definition.defineEffect("TestFillEffect", new TestFillEffect());
    Effect* first = definition.createEffect("TestFillEffect", "same", true);
    // Read before the second createEffect, since the first instance must not be used once the pool
    // has dropped it. The comparison below looks at the address only.
    EXPECT_EQ(first->getNumTracks(), 2);
    Effect* second = definition.createEffect("TestFillEffect", "same", true);  // the pool drops the first
    EXPECT_NE(second, first);
    EXPECT_EQ(VLMZazever::effectDataPool->getEffect("same"), second);
    EXPECT_EQ(second->getNumTracks(), 2);
    EXPECT_EQ(VLMZazever::effectDataPool->size(), 1);
}

TEST_F(Definition, FailedLookupsEndTheProgramNamingExpressionFileAndLine)
{
    struct Case {
        const char* what;
        // Takes the definition as a parameter because a lambda with a capture would not convert to
        // a function pointer.
        void (*lookup)(ResourceDefinition&);
        // Matched as a regular expression, which is why the row for the frame buffer escapes its
        // round brackets.
        const char* report;
    };
    const Case cases[] = {
        {"shader", [](ResourceDefinition& d) { d.getShader("none"); },
         "Assertion failed: shader != NULL, file zazever/ResourceDefinition, line 106"},
        {"texture", [](ResourceDefinition& d) { d.getTexture("none"); },
         "Assertion failed: tex!=NULL, file zazever/ResourceDefinition, line 113"},
        {"fbo", [](ResourceDefinition& d) { d.getFBO("none"); },
         "FBO::getFBO\\(none\\) cannot find the requested VBO\n"
         "Assertion failed: fbo != NULL, file zazever/ResourceDefinition, line 120"},
        {"scene", [](ResourceDefinition& d) { d.getScene("none"); },
         "Assertion failed: scene != NULL, file zazever/ResourceDefinition, line 127"},
        {"binary", [](ResourceDefinition& d) { d.getBinary("none"); },
         "Assertion failed: bin != NULL, file zazever/ResourceDefinition, line 134"},
        {"animation", [](ResourceDefinition& d) { d.getAnimation("none"); },
         "Assertion failed: anim != NULL, file zazever/ResourceDefinition, line 141"},
        {"effect class", [](ResourceDefinition& d) { d.createEffect("NoSuchEffect", "x", true); },
         "Assertion failed: effect != NULL, file zazever/ResourceDefinition, line 45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lookup ends the process that runs it, so it has to run as a death test for the loop
        // to reach the next row.
        ZZ_EXPECT_DEATH_STDOUT(c.lookup(definition), c.report);
    }
}
