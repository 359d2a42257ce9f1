#pragma once
// GL test support: the current values of a float uniform (float, vec2, ...) of a linked Shader,
// as the driver holds them, so tests can check what an effect handed its shader. A name the
// program lacks fails the calling test and yields an empty list.
#include <string>
#include <vector>

class Shader;

namespace zztest {

std::vector<float> uniformValues(const Shader& shader, const std::string& name, int count);
float uniformValue(const Shader& shader, const std::string& name);
int samplerUnit(const Shader& shader, const std::string& name);

}  // namespace zztest
