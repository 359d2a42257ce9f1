/*
 * Fills the registry's eight pool pointers with new pools and later deletes them again. Creation
 * overwrites the pointers without checking them, so each createAllPools needs a deleteAllPools
 * before the next, or the earlier pools leak.
 */
#include "AllPools.h"

#include "zazever/paths/DataAnimationPool.h"
#include "zazever/files/DataBinaryPool.h"
#include "zazever/timeline/DataEffectPool.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/scene/DataObjectPool.h"
#include "zazever/gl/DataShaderPool.h"
#include "zazever/gl/DataTexturePool.h"
#include "zazever/base/VLMZazever.h"

namespace zztest {

namespace {

// Takes the pointer by reference so that the registry's own copy becomes null. Deleting null does
// nothing, so an unset pool or a second deleteAllPools call has no effect.
template <class T>
void deleteAndClear(T*& pool)
{
    delete pool;
    pool = nullptr;
}

}  // namespace

void createAllPools()
{
    VLMZazever::sceneDataPool = new DataObjectPool();
    VLMZazever::textureDataPool = new DataTexturePool();
    VLMZazever::animationDataPool = new DataAnimationPool();
    VLMZazever::effectClassDataPool = new DataEffectPool();
    VLMZazever::effectDataPool = new DataEffectPool();
    VLMZazever::binaryDataPool = new DataBinaryPool();
    VLMZazever::shaderDataPool = new DataShaderPool();
    VLMZazever::fboDataPool = new DataFBOPool();
}

void deleteAllPools()
{
    deleteAndClear(VLMZazever::sceneDataPool);
    deleteAndClear(VLMZazever::textureDataPool);
    deleteAndClear(VLMZazever::animationDataPool);
    deleteAndClear(VLMZazever::effectClassDataPool);
    deleteAndClear(VLMZazever::effectDataPool);
    deleteAndClear(VLMZazever::binaryDataPool);
    deleteAndClear(VLMZazever::shaderDataPool);
    deleteAndClear(VLMZazever::fboDataPool);
}

}  // namespace zztest
