#pragma once
// BrivaneShaderCache: the show's shader table for scene objects. Every object of every loaded
// scene gets one shared instance of the "standard_light" shader.
//
// main stores it in VLMZazever::shaderCache; the loader calls setup once after the shaders, 3D
// objects and textures are loaded. Nothing deletes it during a run.
#include "zazever/scene/ShaderCache.h"

class BrivaneShaderCache : public ShaderCache {
public:
    BrivaneShaderCache();
    ~BrivaneShaderCache() override;

    // Ends the program with the cache's assertion when "standard_light" is not in the shader pool.
    void setup() override;

private:
    // The one instance the scene objects share; owned here, as it is not listed by alias.
    ShaderInstance* m_instance;
};
