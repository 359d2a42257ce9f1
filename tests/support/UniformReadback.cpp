/*
 * Reads uniforms back from the GL program behind a Shader, looking each one up by name first. The
 * calls need that program's context to be current, but the program itself need not be bound.
 */
#include "UniformReadback.h"

#include "zazever/base/OpenGL.h"
#include "zazever/gl/Shader.h"

#include <gtest/gtest.h>

namespace zztest {

namespace {

GLint location(const Shader& shader, const std::string& name)
{
    // GL also gives -1 for a uniform that is declared but was optimised away because it has no
    // effect.
    const GLint where = glGetUniformLocation(shader.getProgram(), name.c_str());
    if (where < 0)
        ADD_FAILURE() << "the shader has no uniform '" << name << "'";
    return where;
}

}  // namespace

std::vector<float> uniformValues(const Shader& shader, const std::string& name, int count)
{
    const GLint where = location(shader, name);
    if (where < 0)
        return {};
    // Sixteen floats hold the largest float uniform, a mat4. count must stay within 0 to 16, as it
    // is not checked.
    float values[16] = {0};
    glGetUniformfv(shader.getProgram(), where, values);
    return std::vector<float>(values, values + count);
}

float uniformValue(const Shader& shader, const std::string& name)
{
    const std::vector<float> values = uniformValues(shader, name, 1);
    return values.empty() ? 0.0f : values[0];
}

int samplerUnit(const Shader& shader, const std::string& name)
{
    // A missing sampler yields -1, which no real texture unit has.
    const GLint where = location(shader, name);
    GLint unit = -1;
    if (where >= 0)
        glGetUniformiv(shader.getProgram(), where, &unit);
    return unit;
}

}  // namespace zztest
