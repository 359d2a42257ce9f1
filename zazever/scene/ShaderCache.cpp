#include "zazever/scene/ShaderCache.h"

#include "zazever/scene/DataObjectPool.h"
#include "zazever/gl/DataShaderPool.h"
#include "zazever/gl/DataTexturePool.h"
#include "zazever/scene/ShaderInstance.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/base/VLMZazever.h"

#include <cstddef>

// The assertions name this file and fixed lines: they are the engine's documented report for a
// resource the program requires.
static const char* const kFile = "zazever/ShaderCache";

ShaderCache::ShaderCache() {}

ShaderCache::~ShaderCache()
{
    for (std::map<std::string, ShaderInstance*>::iterator it = instances.begin();
         it != instances.end(); ++it) {
        delete it->second;
    }
    instances.clear();
}

void ShaderCache::setup() {}

Shader* ShaderCache::getShader(const std::string& alias)
{
    Shader* shader = VLMZazever::shaderDataPool->getShader(alias);
    VLM_ASSERT_AT(shader != NULL, kFile, 65);
    return shader;
}

Texture* ShaderCache::getTexture(const std::string& alias)
{
    Texture* tex = VLMZazever::textureDataPool->getTexture(alias);
    VLM_ASSERT_AT(tex!=NULL, kFile, 72);
    return tex;
}

VLMScene* ShaderCache::getScene(const std::string& alias)
{
    VLMScene* scene = VLMZazever::sceneDataPool->getScene(alias);
    VLM_ASSERT_AT(scene != NULL, kFile, 79);
    return scene;
}

// The scenes themselves, not the pool's size(), which counts adds: a walk up to this count never
// meets the null that an alias defined twice leaves at the end.
int ShaderCache::getSceneCount()
{
    return static_cast<int>(VLMZazever::sceneDataPool->getSceneMap().size());
}

VLMScene* ShaderCache::getScene(int i)
{
    VLM_ASSERT_AT(i >= 0 && i < VLMZazever::sceneDataPool->size(), kFile, 90);
    return VLMZazever::sceneDataPool->getSceneByIndex(i);
}

bool ShaderCache::shaderInstanceExists(const std::string& alias) const
{
    return instances.find(alias) != instances.end();
}

ShaderInstance* ShaderCache::getShaderInstance(const std::string& alias)
{
    std::map<std::string, ShaderInstance*>::iterator it = instances.find(alias);
    if (it == instances.end()) {
        vlm::assertionFailed("0", kFile, 40);
    }
    return it->second;
}

void ShaderCache::addShaderInstance(const std::string& alias, ShaderInstance* instance)
{
    if (shaderInstanceExists(alias)) {
        vlm::assertionFailed("0", kFile, 50);
    }
    instances[alias] = instance;
}
