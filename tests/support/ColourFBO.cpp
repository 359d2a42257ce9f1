/*
 * Allocates a size by size FBO and hands its ownership to the caller.
 */
#include "ColourFBO.h"

#include "zazever/gl/FBO.h"

namespace zztest {

std::unique_ptr<FBO> colourFBO(int size, bool depth)
{
    return std::unique_ptr<FBO>(new FBO(size, size, depth, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE));
}

}  // namespace zztest
