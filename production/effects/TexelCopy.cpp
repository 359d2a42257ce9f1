/*
 * Tells whether two buffers match in size and keeps a texture on nearest sampling for the lifetime
 * of a guard object.
 */
#include "production/effects/TexelCopy.h"

#include "zazever/base/OpenGL.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/Texture.h"

bool texelForTexel(const FBO* source, const FBO* target)
{
    return source != nullptr && target != nullptr && source->getWidth() == target->getWidth() &&
           source->getHeight() == target->getHeight();
}

NearestSampling::NearestSampling(Texture* texture, bool exact) : m_texture(exact ? texture : nullptr)
{
    if (m_texture != nullptr)
        m_texture->setFilter(GL_NEAREST);
}

NearestSampling::~NearestSampling()
{
    // The earlier filter is not saved: a switched texture ends up linear whatever it had.
    if (m_texture != nullptr)
        m_texture->setFilter(GL_LINEAR);
}
