#include "zazever/gl/TexelCopy.h"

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
    if (m_texture != nullptr)
        m_texture->setFilter(GL_LINEAR);
}

void copyOnto(FBO* source, FBO* destination)
{
    if (!texelForTexel(source, destination)) {
        // With depth testing on, the quad would write the destination's depth buffer, and the
        // next copy at the same depth would fail the test and leave this one's picture there.
        const bool depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
        if (depthTest)
            glDisable(GL_DEPTH_TEST);
        FBO::bind(destination);
        FBO::draw(source);
        if (depthTest)
            glEnable(GL_DEPTH_TEST);
        return;
    }
    if (source->isComplete()) {
        // The source as the framebuffer read from; the destination's texture on the unit that
        // drawing it would have used, and unbound again as drawing leaves it.
        FBO::bind(source);
        glBindTexture(GL_TEXTURE_2D, destination->getTexture(0)->getId());
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, source->getWidth(), source->getHeight());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    FBO::bind(destination);
}
