/*
 * Passes what a production declares on to the VLMZazever statics. The add calls for files, shaders
 * and textures only append a record to a list that ResourceLoader walks later, whereas addFBO,
 * defineEffect and createEffect act at once on a pool, so createDataPools must have run before
 * them. Effects take two stages: a prototype is stored under its class name, then createEffect
 * clones it under an alias. The getters read pools that loadResources fills, which is why they
 * belong in createEffectInstances.
 */
#include "zazever/loading/ResourceDefinition.h"

#include "zazever/paths/DataAnimationPool.h"
#include "zazever/files/DataBinaryPool.h"
#include "zazever/timeline/DataEffectPool.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/scene/DataObjectPool.h"
#include "zazever/gl/DataShaderPool.h"
#include "zazever/gl/DataTexturePool.h"
#include "zazever/timeline/Effect.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/base/VLMZazever.h"

// The check sites below name this file and fixed lines, which the engine's users look for.
static const char* const kSourceFile = "zazever/ResourceDefinition";

ResourceDefinition::ResourceDefinition() = default;

ResourceDefinition::~ResourceDefinition() = default;

void ResourceDefinition::setup(ScreenSettings& settings)
{
    settings.setSize(1280, 768);
    settings.setFullscreen(false);
    settings.setNear(1.0f);
    settings.setFar(1000.0f);
    VLMZazever::startTime.parse("00:00:00");
    VLMZazever::endTime.parse("99:00:00");
}

void ResourceDefinition::defineResources()
{
}

void ResourceDefinition::defineEffects()
{
}

void ResourceDefinition::createEffectInstances()
{
}

void ResourceDefinition::setMusic(const std::string& file)
{
    VLMZazever::musicFile = file;
}

void ResourceDefinition::addTexture(const TextureDefinition& definition)
{
    // push_back keeps the order of the calls, and the loader works through the list in that order;
    // texture records found in object files land behind these.
    VLMZazever::textureDefinitions.push_back(definition);
}

void ResourceDefinition::addShader(const ShaderDefinition& definition)
{
    VLMZazever::shaderDefinitions.push_back(definition);
}

void ResourceDefinition::addObject(const FileDefinition& definition)
{
    VLMZazever::objectDefinitions.push_back(definition);
}

void ResourceDefinition::addBinary(const FileDefinition& definition)
{
    VLMZazever::binaryDefinitions.push_back(definition);
}

void ResourceDefinition::addAnimation(const FileDefinition& definition)
{
    VLMZazever::animationDefinitions.push_back(definition);
}

void ResourceDefinition::addExtraFile(const FileDefinition& definition)
{
    VLMZazever::extraFileDefinitions.push_back(definition);
}

void ResourceDefinition::addFBO(const std::string& alias, FBO* fbo)
{
    VLMZazever::fboDataPool->addFBO(alias, fbo);
    FBO::bindAndClear(fbo);
    // The loader draws the progress bar right after the define hooks. With the FBO still bound,
    // that first bar would be drawn into it instead of the window.
    FBO::bind(nullptr);
}

void ResourceDefinition::defineEffect(const std::string& className, Effect* prototype)
{
    VLMZazever::effectClassDataPool->addEffect(className, prototype);
}

Effect* ResourceDefinition::createEffect(const std::string& className, const std::string& alias, bool enabled)
{
    Effect* effect = VLMZazever::effectClassDataPool->getEffect(className);
    // Checked before use, because the clone is made by a call through this pointer.
    VLM_ASSERT_AT(effect != NULL, kSourceFile, 45);
    Effect* instance = effect->create();
    instance->m_enabled = enabled;
    // Declared now so that the tracks exist when createTrackData hands the enabled instances to
    // the TrackLoader. A disabled instance declares its tracks too.
    instance->createTracks();
    VLMZazever::effectDataPool->addEffect(alias, instance);
    // The instance has not had init called yet; createTrackData does that later, which leaves the
    // caller time to pass in shaders, textures and other resources.
    return instance;
}

Shader* ResourceDefinition::getShader(const std::string& alias)
{
    Shader* shader = VLMZazever::shaderDataPool->getShader(alias);
    VLM_ASSERT_AT(shader != NULL, kSourceFile, 106);
    return shader;
}

Texture* ResourceDefinition::getTexture(const std::string& alias)
{
    Texture* tex = VLMZazever::textureDataPool->getTexture(alias);
    VLM_ASSERT_AT(tex!=NULL, kSourceFile, 113);
    return tex;
}

FBO* ResourceDefinition::getFBO(const std::string& alias)
{
    FBO* fbo = VLMZazever::fboDataPool->getFBO(alias);
    // Unlike the file-based resources, an FBO can be looked up as soon as addFBO has returned,
    // since nothing has to be loaded first.
    VLM_ASSERT_AT(fbo != NULL, kSourceFile, 120);
    return fbo;
}

VLMScene* ResourceDefinition::getScene(const std::string& alias)
{
    VLMScene* scene = VLMZazever::sceneDataPool->getScene(alias);
    VLM_ASSERT_AT(scene != NULL, kSourceFile, 127);
    return scene;
}

Binary* ResourceDefinition::getBinary(const std::string& alias)
{
    Binary* bin = VLMZazever::binaryDataPool->getBinary(alias);
    VLM_ASSERT_AT(bin != NULL, kSourceFile, 134);
    return bin;
}

Animation* ResourceDefinition::getAnimation(const std::string& alias)
{
    Animation* anim = VLMZazever::animationDataPool->getAnimation(alias);
    VLM_ASSERT_AT(anim != NULL, kSourceFile, 141);
    return anim;
}
