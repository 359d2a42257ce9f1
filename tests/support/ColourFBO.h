#pragma once
// GL test support: a square 8-bit RGBA FBO, with a depth buffer when asked, for effects to read
// from and draw into.
#include <memory>

class FBO;

namespace zztest {

std::unique_ptr<FBO> colourFBO(int size, bool depth = false);

}  // namespace zztest
