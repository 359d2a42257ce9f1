// The show as the build makes it (the staged resources: images, shaders and the compiled
// timeline), loaded by the engine's loader with the production's own definition, as the program
// loads it. Checks what the definition promises and lints the timeline: mistakes in the show
// script that the loader accepts but the picture would show.
#include "production/BrivaneProgressBar.h"
#include "production/BrivaneResources.h"
#include "production/BrivaneShaderCache.h"
#include "production/effects/FluidEffect.h"
#include "production/effects/PostProcessEffect.h"
#include "tests/support/ConnectDisplay.h"
#include "tests/testprod/TestRegistry.h"
#include "zazever/timeline/DataEffectPool.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/gl/DataShaderPool.h"
#include "zazever/gl/DataTexturePool.h"
#include "zazever/timeline/Effect.h"
#include "zazever/gl/FBO.h"
#include "zazever/base/File.h"
#include "zazever/files/FileSystem.h"
#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/base/OpenGL.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Texture.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/base/VLMZazever.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

// Loads the staged show once for the whole suite and then inspects the result from several sides:
// the pools, the members of the effect instances, the start and stop keys, the raw track index and
// the keys of one parameter. The load runs through the same chain of loader steps for all tests,
// and its outcome is kept in static members. The tests reach the loaded objects through
// VLMZazever, so they depend on the suite's setup but not on one another.
const std::string kStage = std::string(ZZ_BINARY_DIR) + "/stage";

class BrivaneShow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Returning here leaves s_attempted false, which makes SetUp() skip the tests and
        // TearDownTestSuite() do nothing.
        if (!std::filesystem::exists(kStage + "/resources/tracks/track.data"))
            return;  // the build was made without the show's data
        zztest::resetRegistry();
        // Saved before the change of directory below, which is needed because the resources are
        // read through relative paths such as "resources/tracks/index.list".
        s_previous = new std::filesystem::path(std::filesystem::current_path());
        std::filesystem::current_path(kStage);
        s_settings = new ScreenSettings();
        s_settings->setSize(320, 180);
        s_settings->setFullscreen(false);
        s_settings->setVSync(false);
        s_settings->m_quality = 0;
        VLMZazever::progressBar = new BrivaneProgressBar();
        VLMZazever::shaderCache = s_cache = new BrivaneShaderCache();
        VLMZazever::resources = s_resources = new BrivaneResources();
        s_loader = new ResourceLoader();
        initFileSystem(FILE_MODE_DISK);
        // The chain stops at the first step that fails, and its order matters: the pools must
        // exist before resources go into them, glewInit() needs the context of the opened screen,
        // and loading calls OpenGL functions that GLEW has to resolve first.
        s_loaded = s_loader->createDataPools() && zztest::connectDisplay() &&
                   s_loader->openScreen(s_settings, "Vellmar Zazevertem") &&
                   glewInit() == GLEW_OK && s_loader->loadResources() && s_loader->setupEffects() &&
                   s_loader->createTrackData();
        closeFileSystem();
        // Set even when loading failed, so that a partial load is still taken down and SetUp()
        // reports a failure rather than a skip.
        s_attempted = true;
    }

    static void TearDownTestSuite()
    {
        if (!s_attempted)
            return;
        // The loader releases the pools, so this comes before the loader itself is deleted. The
        // settings, cache and resources go after the shutdown, as the registry was given their
        // addresses.
        s_loader->deletePools();
        VLMZazever::shutdown();
        delete s_loader;
        delete s_cache;
        delete s_resources;
        delete s_settings;
        std::filesystem::current_path(*s_previous);
        delete s_previous;
        zztest::resetRegistry();
    }

    void SetUp() override
    {
        if (!s_attempted)
            GTEST_SKIP() << "no staged show data under " << kStage;
        ASSERT_TRUE(s_loaded) << s_loader->getMessage();
    }

    // The timeline has 20 rows per second, 50 ms each. For an end time of 150850 ms this gives
    // 150850 * 20 / 1000 = 3017; a remainder would be cut off by the integer division.
    static unsigned lastRow() { return VLMZazever::endTime.getTotalMilliseconds() * 20u / 1000u; }

    static inline bool s_attempted = false;
    static inline bool s_loaded = false;
    static inline ResourceLoader* s_loader = nullptr;
    static inline ScreenSettings* s_settings = nullptr;
    static inline BrivaneShaderCache* s_cache = nullptr;
    static inline BrivaneResources* s_resources = nullptr;
    static inline std::filesystem::path* s_previous = nullptr;
};

// Copies the pointers only; the keyframes stay with the track and must not be deleted by the
// caller.
std::vector<Keyframe*> keysOf(const Track* track)
{
    std::vector<Keyframe*> keys;
    track->getAllKeyframes(keys);
    return keys;
}

}  // namespace

TEST_F(BrivaneShow, EveryDefinedResourceIsLoadedAndEveryInstanceHoldsItsOwn)
{
    EXPECT_EQ(VLMZazever::textureDataPool->size(), 30);
    EXPECT_EQ(VLMZazever::shaderDataPool->size(), 22);
    EXPECT_EQ(VLMZazever::fboDataPool->size(), 19);
    EXPECT_EQ(VLMZazever::musicFile, "brivane_final_c.mp3");
    EXPECT_EQ(VLMZazever::textureDataPool->getTexture("threshold")->getTarget(), GLenum(GL_TEXTURE_1D));

    auto* post = dynamic_cast<PostProcessEffect*>(VLMZazever::effectDataPool->getEffect("postprocess_effect"));
    auto* fluid = dynamic_cast<FluidEffect*>(VLMZazever::effectDataPool->getEffect("fluid_effect"));
    // The cast gives null for a missing instance as well as for one of the wrong class, so both
    // stop the test before the members are read.
    ASSERT_NE(post, nullptr);
    ASSERT_NE(fluid, nullptr);
    EXPECT_EQ(post->staging0, VLMZazever::fboDataPool->getFBO("staging0"));
    EXPECT_EQ(post->threshold, VLMZazever::textureDataPool->getTexture("threshold"));
    EXPECT_EQ(fluid->staging0, post->staging0);  // the pools' objects are shared, not copied
    EXPECT_EQ(fluid->m_densities, VLMZazever::fboDataPool->getFBO("m_densities"));
    EXPECT_EQ(fluid->brivanelogo_small, VLMZazever::textureDataPool->getTexture("brivanelogo_small"));
}

TEST_F(BrivaneShow, ThePostProcessRunsOnEveryRowOfTheShow)
{
    TrackGroup* group = VLMZazever::tracks->getGroup("postprocess_effect");
    ASSERT_NE(group, nullptr);
    // The last row is included: row 3017 is asked about at 3017 * 50 = 150850 ms, the very end of
    // the show. The assertion stops at the first gap instead of reporting thousands of rows.
    for (unsigned row = 0; row <= lastRow(); ++row) {
        ASSERT_TRUE(group->isActive(row * 50u, row)) << "inactive at row " << row;
    }
}

TEST_F(BrivaneShow, StartAndStopKeysAlternateAndEveryTargetIsAnFBOOfTheDefinition)
{
    for (int g = 0; g < VLMZazever::tracks->getNumGroups(); ++g) {
        TrackGroup* group = VLMZazever::tracks->getGroupByIndex(g);
        SCOPED_TRACE(group->getName());
        ASSERT_NE(group->getTrack(), nullptr);
        const std::vector<Keyframe*> keys = keysOf(group->getTrack());
        ASSERT_FALSE(keys.empty());
        for (size_t i = 0; i < keys.size(); ++i) {
            // Keys at even positions must start an interval and those at odd positions must stop
            // it, so two starts in a row fail at the second one.
            EXPECT_EQ(keys[i]->type, i % 2 == 0 ? KEYFRAME_START : KEYFRAME_STOP) << "key at row " << keys[i]->row;
            auto* key = dynamic_cast<KeyframeStartStop*>(keys[i]);
            ASSERT_NE(key, nullptr);
            // Only start keys are checked for a target, and "screen" is accepted without being
            // looked up in the buffer pool.
            if (key->type != KEYFRAME_START || key->m_targetName == "screen")
                continue;
            EXPECT_TRUE(VLMZazever::fboDataPool->fboExists(key->m_targetName)) << key->m_targetName;
            EXPECT_EQ(key->m_target, VLMZazever::fboDataPool->getFBO(key->m_targetName));
        }
        // With alternating keys, an odd number means the last one is a start: start, stop, start
        // has 3 keys and leaves an interval open.
        EXPECT_EQ(keys.size() % 2, 0u) << "the last interval is not closed";
    }
}

TEST_F(BrivaneShow, EveryRecordInTheDataIsAnInstanceOrAParameterItsEffectDeclares)
{
    // The loader reads only the records the effects ask for, so a misspelt track in the script
    // would be dropped without a word: the index itself is read here.
    std::unique_ptr<File> index(loadFile("resources/tracks/index.list", FILE_MODE_DISK));
    ASSERT_TRUE(index->isOk());
    ASSERT_GE(index->getLength(), 4u);
    // The index begins with the number of entries. Each entry is a name ended by a zero byte,
    // followed by a four-byte offset.
    const int count = index->readInt();
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        std::string record;
        // The length check ends the loop when a name lacks its zero byte, so a damaged index
        // cannot make it read on past the end.
        while (index->getPos() < index->getLength()) {
            const unsigned char byte = index->readByte();
            if (byte == 0)
                break;
            record.push_back(static_cast<char>(byte));
        }
        // The four bytes of the offset must still be there before readInt() takes them.
        ASSERT_LE(index->getPos() + 4, index->getLength()) << "index ends inside entry " << i;
        // The value is not needed, but reading it moves the position to the next entry's name.
        index->readInt();  // the offset
        SCOPED_TRACE(record);
        const std::string suffix = ".track";
        // Guards the subtraction below, which is unsigned and would wrap round for a name shorter
        // than the suffix.
        ASSERT_GT(record.size(), suffix.size());
        ASSERT_EQ(record.substr(record.size() - suffix.size()), suffix);
        const std::string name = record.substr(0, record.size() - suffix.size());
        // "fluid_effect.source.track" gives the name "fluid_effect.source", the alias
        // "fluid_effect" and the parameter "source". For "fluid_effect.track" no dot is left,
        // find() returns npos and the alias is the whole name.
        const std::string alias = name.substr(0, name.find('.'));
        ASSERT_TRUE(VLMZazever::effectDataPool->effectExists(alias)) << "no effect instance '" << alias << "'";
        TrackGroup* group = VLMZazever::tracks->getGroup(alias);
        ASSERT_NE(group, nullptr);
        if (name.find('.') == std::string::npos)
            continue;  // the instance's start/stop record
        const std::string parameter = name.substr(name.find('.') + 1);
        Effect* effect = VLMZazever::effectDataPool->getEffect(alias);
        bool declared = false;
        // Compares with the tracks the effect itself declares, not with the group's loaded ones,
        // because a misspelt record would never appear among those.
        for (int t = 0; t < effect->getNumTracks(); ++t)
            declared = declared || effect->getTrack(t)->getName() == parameter;
        EXPECT_TRUE(declared) << "'" << parameter << "' is no parameter of " << alias;
    }
}

TEST_F(BrivaneShow, FluidSourceKeysAreStepsOnWholeNumbers)
{
    TrackGroup* group = VLMZazever::tracks->getGroup("fluid_effect");
    ASSERT_NE(group, nullptr);
    TrackInterpolate* source = group->getParamTrack("source");
    ASSERT_NE(source, nullptr);
    const std::vector<Keyframe*> keys = keysOf(source);
    // An empty track would let the loop below pass without checking anything.
    ASSERT_FALSE(keys.empty());
    for (Keyframe* k : keys) {
        auto* key = dynamic_cast<KeyframeInterpolate*>(k);
        ASSERT_NE(key, nullptr);
        SCOPED_TRACE("key at row " + std::to_string(key->row));
        // Any value between keys resets the fluid in every frame it lasts.
        EXPECT_EQ(key->m_interpolation, INTERPOLATION_STEP);
        // Rounding down leaves only whole numbers unchanged: 3.0 passes, while 3.5 becomes 3.0 and
        // fails.
        EXPECT_EQ(key->m_value, std::floor(key->m_value));
    }
}
