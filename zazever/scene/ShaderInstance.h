#pragma once
// ShaderInstance: one Shader paired with material state, so that a scene object binds both in one
// call (SceneObject::bindShaderInstance). A production derives from it to set its own uniforms or
// textures around the shader.
//
// Created by the production's ShaderCache::setup and owned by the cache (addShaderInstance);
// scene objects only point at it. The Shader is not owned: it stays in the shader pool.

class Material;
class Shader;

class ShaderInstance {
public:
    explicit ShaderInstance(Shader* shader);
    virtual ~ShaderInstance();

    // Applies the material's fixed-function colours (null: none), then binds the shader.
    virtual void bind(Material* material);
    virtual void unbind();

protected:
    Shader* shader;  // not owned: the shader pool's
};
