/*
 * Supplies what effect classes inherit: empty hooks, a list of parameter tracks guarded by one
 * ownership flag, and lookups of shared resources by alias. addTrack fills the list during setup,
 * the loader walks it by index, and releaseTracks then flips the flag that the destructor reads.
 * The resource getters ask the matching pool or cache in VLMZazever, so those objects must exist
 * before a getter is called.
 */
#include "zazever/timeline/Effect.h"

#include "zazever/paths/DataAnimationPool.h"
#include "zazever/files/DataBinaryPool.h"
#include "zazever/timeline/DataEffectPool.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/scene/DataObjectPool.h"
#include "zazever/gl/DataShaderPool.h"
#include "zazever/gl/DataTexturePool.h"
#include "zazever/scene/ShaderCache.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/base/VLMZazever.h"

#include <iostream>

Effect::Effect() : m_enabled(false), m_ownsTracks(true) {}

Effect::~Effect() {
    // The pointers stay in the list after releaseTracks, so without this test the tracks a group
    // has taken would be deleted twice.
    if (m_ownsTracks) {
        for (size_t i = 0; i < m_tracks.size(); ++i)
            delete m_tracks[i];
    }
}

void Effect::update(unsigned) {}

void Effect::draw(unsigned, unsigned, FBO*) {
    std::cout << "Fallback draw method! This should never happen!" << std::endl;
}

void Effect::postDraw(unsigned) {}

void Effect::init() {}

Effect* Effect::create() {
    return new Effect();
}

void Effect::createTracks() {}

void Effect::addTrack(const std::string& name, TrackInterpolate** member) {
    // The new track has no keys yet. getValue gives 0 for such a track, so an effect can read a
    // parameter that the data never fills.
    TrackInterpolate* track = new TrackInterpolate(name);
    *member = track;
    m_tracks.push_back(track);
}

int Effect::getNumTracks() const {
    return static_cast<int>(m_tracks.size());
}

TrackInterpolate* Effect::getTrack(int index) const {
    if (index < 0 || index >= getNumTracks())
        return nullptr;
    return m_tracks[index];
}

void Effect::releaseTracks() {
    // Only the flag changes: getNumTracks and getTrack go on answering, with pointers that stay
    // valid as long as the group keeps the tracks.
    m_ownsTracks = false;
}

// The assertion sites below keep fixed file names and lines: they are part of what the engine
// reports when a production names a resource it never defined.
Shader* Effect::getShader(const std::string& alias) {
    Shader* shader = VLMZazever::shaderDataPool->getShader(alias);
    VLM_ASSERT_AT(shader != NULL, "zazever/Effect", 54);
    return shader;
}

Texture* Effect::getTexture(const std::string& alias) {
    Texture* tex = VLMZazever::textureDataPool->getTexture(alias);
    VLM_ASSERT_AT(tex!=NULL, "zazever/Effect", 61);
    return tex;
}

FBO* Effect::getFBO(const std::string& alias) {
    FBO* fbo = VLMZazever::fboDataPool->getFBO(alias);
    VLM_ASSERT_AT(fbo != NULL, "zazever/Effect", 68);
    return fbo;
}

VLMScene* Effect::getScene(const std::string& alias) {
    VLMScene* scene = VLMZazever::sceneDataPool->getScene(alias);
    VLM_ASSERT_AT(scene != NULL, "zazever/Effect", 75);
    return scene;
}

Binary* Effect::getBinary(const std::string& alias) {
    Binary* bin = VLMZazever::binaryDataPool->getBinary(alias);
    VLM_ASSERT_AT(bin != NULL, "zazever/Effect", 82);
    return bin;
}

Animation* Effect::getAnimation(const std::string& alias) {
    Animation* anim = VLMZazever::animationDataPool->getAnimation(alias);
    VLM_ASSERT_AT(anim != NULL, "zazever/Effect", 89);
    return anim;
}

Effect* Effect::getEffect(const std::string& alias) {
    // For an unknown alias this lookup leaves a null entry in the pool before the assertion below
    // fires.
    Effect* effect = VLMZazever::effectDataPool->getEffect(alias);
    VLM_ASSERT_AT(effect != NULL, "zazever/Effect", 96);
    return effect;
}

ShaderInstance* Effect::getShaderInstance(const std::string& alias) {
    return VLMZazever::shaderCache->getShaderInstance(alias);
}
