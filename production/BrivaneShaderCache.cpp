/*
 * Walks all loaded scenes and points each object at one shared shader instance, so the scenes must
 * be loaded before setup runs.
 */
#include "production/BrivaneShaderCache.h"

#include "zazever/scene/SceneObject.h"
#include "zazever/scene/ShaderInstance.h"
#include "zazever/scene/VLMScene.h"

BrivaneShaderCache::BrivaneShaderCache() : m_instance(nullptr) {}

BrivaneShaderCache::~BrivaneShaderCache()
{
    delete m_instance;
}

void BrivaneShaderCache::setup()
{
    Shader* shader = getShader("standard_light");
    // Null on the first call, so nothing is deleted; a repeated setup replaces the instance and
    // repoints every object below.
    delete m_instance;
    m_instance = new ShaderInstance(shader);
    for (int i = 0; i < getSceneCount(); ++i) {
        VLMScene* scene = getScene(i);
        for (int j = 0; j < scene->getObjectCount(); ++j)
            scene->getObject(static_cast<unsigned>(j))->setShaderInstance(m_instance);
    }
}
