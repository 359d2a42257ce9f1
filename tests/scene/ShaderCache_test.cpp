// The cache's lookups and ownership; the pools are empty, so no GL is needed.
#include "zazever/scene/DataObjectPool.h"
#include "zazever/scene/ShaderCache.h"
#include "zazever/scene/ShaderInstance.h"
#include "zazever/scene/VLMScene.h"
#include "zazever/base/VLMZazever.h"

#include "tests/support/AllPools.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/Death.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pools are reached through static pointers of VLMZazever, so they are created and deleted
// around each test to keep one test's scenes out of the next.
class Pools : public testing::Test {
protected:
    void SetUp() override { zztest::createAllPools(); }
    void TearDown() override
    {
        // The capture starts before the pools are deleted, because deleting them prints; the text
        // is read and dropped.
        zztest::CapturedStdout captured;  // the pools' banners
        zztest::deleteAllPools();
        captured.text();
    }
};

// A lookup that finds nothing ends the program instead of returning null, so a caller that is
// unsure has to check first. The expected messages are regular expressions, hence the escaped
// parentheses, and they include the reported file and line.
TEST_F(Pools, LookupsOfMissingResourcesEndTheProgram)
{
    ShaderCache cache;
    EXPECT_EQ(cache.getSceneCount(), 0);
    // With no scenes even index 0 is out of range, while asking for the count is still allowed.
    ZZ_EXPECT_DEATH_STDOUT(cache.getScene(0),
                           "Assertion failed: i >= 0 && i < VLMZazever::sceneDataPool->size\\(\\), "
                           "file zazever/ShaderCache, line 90");
    ZZ_EXPECT_DEATH_STDOUT(cache.getShader("s"),
                           "Assertion failed: shader != NULL, file zazever/ShaderCache, line 65");
    ZZ_EXPECT_DEATH_STDOUT(cache.getTexture("t"),
                           "Assertion failed: tex!=NULL, file zazever/ShaderCache, line 72");
    ZZ_EXPECT_DEATH_STDOUT(cache.getScene("x"),
                           "Assertion failed: scene != NULL, file zazever/ShaderCache, line 79");
    ZZ_EXPECT_DEATH_STDOUT(cache.getShaderInstance("i"),
                           "Assertion failed: 0, file zazever/ShaderCache, line 40");
}

// Indexes follow the aliases in sorted order, not the order of adding: "b" goes in first but comes
// out at index 1. Adding a scene can therefore shift the index of those already there.
TEST_F(Pools, ScenesByAliasAndIndex)
{
    VLMScene* b = new VLMScene();
    VLMScene* a = new VLMScene();
    VLMZazever::sceneDataPool->addScene("b", b);
    VLMZazever::sceneDataPool->addScene("a", a);
    ShaderCache cache;
    EXPECT_EQ(cache.getSceneCount(), 2);
    EXPECT_EQ(cache.getScene(0), a);
    EXPECT_EQ(cache.getScene(1), b);
    EXPECT_EQ(cache.getScene("b"), b);
    ZZ_EXPECT_DEATH_STDOUT(cache.getScene(-1), "line 90");

    // A replaced alias: the pool's size counts three adds, the walk sees only the two scenes.
    VLMScene* b2 = new VLMScene();
    VLMZazever::sceneDataPool->addScene("b", b2);
    ASSERT_EQ(cache.getSceneCount(), 2);
    EXPECT_EQ(cache.getScene(0), a);
    EXPECT_EQ(cache.getScene(1), b2);
}

// Filled by destructors that run after the cache's block has ended, so the list lives outside the
// test body.
std::vector<std::string> destroyed;

// Notes its name when deleted, which makes the cache's ownership visible. It has no shader, since
// the test only stores and deletes it.
class Recording : public ShaderInstance {
public:
    explicit Recording(const std::string& n) : ShaderInstance(nullptr), name(n) {}
    ~Recording() override { destroyed.push_back(name); }
    std::string name;
};

TEST(ShaderCache, OwnsItsInstancesAndDeletesThemInAliasOrder)
{
    // The list is shared state, so a repeated run in the same process must start with it empty.
    destroyed.clear();
    {
        // The cache lives in an inner block so that its destructor has run by the time the list is
        // compared.
        ShaderCache cache;
        Recording* zeta = new Recording("zeta");
        cache.addShaderInstance("zeta", zeta);
        // Added after "zeta" but deleted before it, which tells alias order apart from insertion
        // order.
        cache.addShaderInstance("alpha", new Recording("alpha"));
        EXPECT_TRUE(cache.shaderInstanceExists("zeta"));
        EXPECT_FALSE(cache.shaderInstanceExists("beta"));
        EXPECT_EQ(cache.getShaderInstance("zeta"), zeta);
        // A taken alias ends the program; it does not replace the instance already stored.
        ZZ_EXPECT_DEATH_STDOUT(cache.addShaderInstance("zeta", nullptr),
                               "Assertion failed: 0, file zazever/ShaderCache, line 50");
        cache.setup();  // the base does nothing
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"alpha", "zeta"}));
}

}  // namespace
