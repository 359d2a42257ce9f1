#include "ReadPixelFloat.h"

#include "zazever/base/OpenGL.h"

namespace zztest {

std::array<float, 4> readPixelFloat(int x, int y)
{
    std::array<float, 4> c{{0, 0, 0, 0}};
    // Clamping on read applies to fixed-point buffers only; a float buffer reads back unclamped.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, c.data());
    return c;
}

}  // namespace zztest
