#pragma once
// GL test support: the current fixed-function matrix, to check what a draw call leaves behind.
#include "zazever/base/OpenGL.h"

#include <array>

namespace zztest {

// which: GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX or GL_TEXTURE_MATRIX.
std::array<float, 16> glMatrix(GLenum which);

}  // namespace zztest
