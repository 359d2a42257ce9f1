#pragma once
// ShaderCache: the hook through which a production pairs shaders with the objects of loaded
// scenes, plus lookups of resources that must exist.
//
// A production derives from it and creates its ShaderInstances in setup(), which the resource
// loader calls once after shaders, 3D objects and textures are loaded and every scene's textures
// are linked, before binary data and animations. The registry holds the run's one cache
// (VLMZazever::shaderCache; the loader makes a plain one when the production sets none).
//
// The cache owns the instances added to it. Every lookup here is of something the program's own
// definition says exists: a miss is a broken invariant and ends the program with an assertion.
// shaderInstanceExists tests an alias without that risk.

#include <map>
#include <string>

class Shader;
class ShaderInstance;
class Texture;
class VLMScene;

class ShaderCache {
public:
    ShaderCache();
    virtual ~ShaderCache();  // deletes the instances in alias order

    virtual void setup();  // empty here; the production creates its instances

    Shader* getShader(const std::string& alias);    // from the shader pool
    Texture* getTexture(const std::string& alias);  // from the texture pool
    VLMScene* getScene(const std::string& alias);   // from the scene pool
    int getSceneCount();  // scenes in the pool; an alias added twice counts once
    VLMScene* getScene(int index);  // in alias order; 0 <= index < getSceneCount()

    bool shaderInstanceExists(const std::string& alias) const;
    ShaderInstance* getShaderInstance(const std::string& alias);
    // The cache takes ownership; an alias may be added once.
    void addShaderInstance(const std::string& alias, ShaderInstance* instance);

private:
    std::map<std::string, ShaderInstance*> instances;  // owned
};
