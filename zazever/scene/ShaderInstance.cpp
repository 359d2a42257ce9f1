/*
 * Applies an optional material first and then binds the shader; unbind releases only the shader,
 * not the material.
 */
#include "zazever/scene/ShaderInstance.h"

#include "zazever/scene/Material.h"
#include "zazever/gl/Shader.h"

ShaderInstance::ShaderInstance(Shader* s) : shader(s) {}

ShaderInstance::~ShaderInstance() {}

void ShaderInstance::bind(Material* material)
{
    if (material) {
        material->apply();
    }
    shader->bind();
}

void ShaderInstance::unbind()
{
    shader->unbind();
}
