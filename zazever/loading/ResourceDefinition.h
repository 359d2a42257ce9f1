#pragma once
// ResourceDefinition: where a production tells the engine what a run consists of.
//
// A production derives from it and overrides the four hooks, which the ResourceLoader calls in
// this order: setup (before the display opens), defineResources and defineEffects (at the start
// of loading, with the OpenGL context current), createEffectInstances (once every defined
// resource is in its pool and the shader cache is set up). The overrides record what to load
// with the non-virtual calls below; the object keeps no data itself: every record goes into a
// VLMZazever static or straight into a pool, which owns what it stores. main creates the object
// in VLMZazever::resources; nothing deletes it before the process ends.
//
// Recording never checks for duplicates and never fails. The lookups are for resources the
// definition itself says must exist: an alias its pool lacks ends the program (always-on check).
#include <string>

#include "zazever/base/FileDefinition.h"
#include "zazever/base/ShaderDefinition.h"
#include "zazever/base/TextureDefinition.h"

class Animation;
class Binary;
class Effect;
class FBO;
class ScreenSettings;
class Shader;
class Texture;
class VLMScene;

class ResourceDefinition {
public:
    ResourceDefinition();
    virtual ~ResourceDefinition();

    // Base: 1280 x 768 windowed, near 1, far 1000, start 00:00:00, end 99:00:00; quality,
    // antialiasing, vertical sync and field of view are left alone. Overrides need not call it.
    virtual void setup(ScreenSettings& settings);
    virtual void defineResources();
    virtual void defineEffects();
    virtual void createEffectInstances();

    void setMusic(const std::string& file);  // a file inside resources/sound/; empty: no music
    void addTexture(const TextureDefinition& definition);
    void addShader(const ShaderDefinition& definition);
    void addObject(const FileDefinition& definition);
    void addBinary(const FileDefinition& definition);
    void addAnimation(const FileDefinition& definition);
    void addExtraFile(const FileDefinition& definition);  // counted in the progress total only
    // The FBO pool takes ownership; the FBO is cleared once and the screen is bound again.
    void addFBO(const std::string& alias, FBO* fbo);
    // The effect-class pool takes ownership of the prototype (replacing an earlier one).
    void defineEffect(const std::string& className, Effect* prototype);
    // Clones the prototype, sets its enabled flag, lets it declare its tracks and stores it in
    // the instance pool (which owns it); returned so the caller can hand it its resources.
    Effect* createEffect(const std::string& className, const std::string& alias, bool enabled);

    // Objects stay owned by their pools.
    Shader* getShader(const std::string& alias);
    Texture* getTexture(const std::string& alias);
    FBO* getFBO(const std::string& alias);
    VLMScene* getScene(const std::string& alias);
    Binary* getBinary(const std::string& alias);
    Animation* getAnimation(const std::string& alias);
};
