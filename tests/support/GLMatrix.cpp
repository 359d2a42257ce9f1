/*
 * Reads sixteen floats in OpenGL's column-major order, so a translation sits at indices 12 to 14.
 */
#include "GLMatrix.h"

namespace zztest {

std::array<float, 16> glMatrix(GLenum which)
{
    std::array<float, 16> m;
    glGetFloatv(which, m.data());
    return m;
}

}  // namespace zztest
