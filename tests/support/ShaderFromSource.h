#pragma once
// GL test support: a linked Shader straight from two GLSL sources, for tests that render through
// a shader of their own. A compile or link failure fails the calling test with the driver's log
// and yields null.
#include "zazever/gl/Shader.h"

#include <memory>
#include <string>

namespace zztest {

// The vertex shader most full-screen passes need: passes position and texture coordinate 0.
extern const char* const kPassThroughVertexShader;

std::unique_ptr<Shader> shaderFromSource(const std::string& vertexSource,
                                         const std::string& fragmentSource);

}  // namespace zztest
