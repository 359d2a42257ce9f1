#pragma once
// GL test support: a Shader built by the engine's loader from one of the show's shader pairs
// in the repository's resources/shaders/ (includes and all), for tests that render an effect
// through its real shaders. A load failure fails the calling test with the loader's message and
// yields null.
#include "zazever/gl/Shader.h"

#include <memory>
#include <string>

namespace zztest {

// file: the pair's base name, as the shader table gives it ("Screen" for Screen.vert/.frag).
std::unique_ptr<Shader> showShader(const std::string& file);

}  // namespace zztest
