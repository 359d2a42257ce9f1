/*
 * Applies the material, if one is given, before binding the shader, which bind and unbind need
 * non-null.
 */
#include "zazever/ShaderInstance.h"

#include "zazever/Material.h"
#include "zazever/Shader.h"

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
