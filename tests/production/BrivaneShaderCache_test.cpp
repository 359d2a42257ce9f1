// The show's shader table: every object of every loaded scene shares one "standard_light"
// instance; without scenes it changes nothing; without the shader the program stops.
#include "production/BrivaneShaderCache.h"
#include "tests/support/Death.h"
#include "tests/support/NewSceneObject.h"
#include "tests/testprod/TestRegistry.h"
#include "zazever/scene/DataObjectPool.h"
#include "zazever/gl/DataShaderPool.h"
#include "zazever/scene/SceneObject.h"
#include "zazever/gl/Shader.h"
#include "zazever/scene/VLMScene.h"
#include "zazever/base/VLMZazever.h"

#include <gtest/gtest.h>

namespace {

// Checks how BrivaneShaderCache::setup() connects the shader pool with the scene pool, both of
// which it finds through VLMZazever. The fixture creates the two pools empty, and each test adds
// the shader or scenes it needs before calling setup(). Nothing here draws, so a plain test
// fixture without an OpenGL context is enough.
class BrivaneShaderCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zztest::resetRegistry();
        VLMZazever::shaderDataPool = new DataShaderPool();
        VLMZazever::sceneDataPool = new DataObjectPool();
    }
    void TearDown() override
    {
        delete VLMZazever::sceneDataPool;
        delete VLMZazever::shaderDataPool;
        zztest::resetRegistry();
    }
};

}  // namespace

TEST_F(BrivaneShaderCacheTest, EveryObjectOfEverySceneSharesTheStandardLightInstance)
{
    VLMZazever::shaderDataPool->addShader("standard_light", new Shader());
    // Two objects in one scene and one in another show sharing both within a scene and across
    // scenes.
    auto* first = new VLMScene();
    first->addObject(zztest::newSceneObject("hull"));
    first->addObject(zztest::newSceneObject("mast"));
    auto* second = new VLMScene();
    second->addObject(zztest::newSceneObject("rock"));
    VLMZazever::sceneDataPool->addScene("ship", first);
    VLMZazever::sceneDataPool->addScene("reef", second);

    BrivaneShaderCache cache;
    cache.setup();
    ShaderInstance* shared = first->getObject(0u)->getShaderInstance();
    // Without this check three null pointers would compare equal and the test would pass with no
    // instance set.
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(first->getObject(1u)->getShaderInstance(), shared);
    EXPECT_EQ(second->getObject(0u)->getShaderInstance(), shared);
    EXPECT_FALSE(cache.shaderInstanceExists("standard_light"));  // not listed by alias
}

TEST_F(BrivaneShaderCacheTest, WithoutScenesNothingChanges)
{
    VLMZazever::shaderDataPool->addShader("standard_light", new Shader());
    BrivaneShaderCache cache;
    cache.setup();
    EXPECT_EQ(cache.getSceneCount(), 0);
    // The pool still holds just the shader added above.
    EXPECT_EQ(VLMZazever::shaderDataPool->size(), 1);
}

TEST_F(BrivaneShaderCacheTest, WithoutTheStandardLightShaderTheProgramStops)
{
    BrivaneShaderCache cache;
    // The shader pool is empty here, so the lookup finds nothing and the assertion ends the
    // program.
    ZZ_EXPECT_DEATH_STDOUT(cache.setup(), "Assertion failed: shader != NULL");
}
