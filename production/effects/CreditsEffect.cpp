/*
 * Composes a logo and a background in one full-screen pass, rendered into the work buffer and then
 * copied to the target. createTracks must have filled the track pointers, and init the logos' wrap
 * modes, before draw runs.
 */
#include "production/effects/CreditsEffect.h"

#include "zazever/gl/FBO.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/Shader.h"
#include "zazever/gl/TexelCopy.h"
#include "zazever/gl/Texture.h"
#include "zazever/timeline/TrackInterpolate.h"

CreditsEffect::CreditsEffect() = default;

CreditsEffect::~CreditsEffect() = default;

void CreditsEffect::update(unsigned) {}

void CreditsEffect::postDraw(unsigned) {}

void CreditsEffect::prepare() {}

Effect* CreditsEffect::create()
{
    return new CreditsEffect();
}

void CreditsEffect::createTracks()
{
    addTrack("index", &m_index);
    addTrack("xpos", &m_xpos);
    addTrack("ypos", &m_ypos);
    addTrack("scale", &m_scale);
    addTrack("alpha", &m_alpha);
}

void CreditsEffect::init()
{
    prepare();
    for (Texture* logo : m_logos)
        logo->setWrap(GL_CLAMP_TO_EDGE);
}

void CreditsEffect::draw(unsigned timeMs, unsigned, FBO* target)
{
    FBO::bind(m_staging1);
    FBO::setDirty(m_staging1);

    m_shader->bind();
    // Only a key of exactly 0..5 picks a logo; an in-between value shows none that frame.
    for (int i = 0; i < kLogoCount; ++i) {
        // The comparison is exact, so an index of 2.0 binds logo 2, while 2.5 matches nothing and
        // the loop ends without binding.
        if (m_index->getValue(timeMs) == static_cast<float>(i)) {
            m_shader->setTexture0("source0", m_logos[i]);
            break;
        }
    }
    // This has to be a named local: it lives until draw returns and so covers the quad, whereas an
    // unnamed temporary would be gone before it.
    NearestSampling nearestBackground(m_staging0->getTexture(0), texelForTexel(m_staging0, m_staging1));
    m_shader->setTexture1("source1", m_staging0->getTexture(0));
    m_shader->setUniform1f("source0_opacity", m_alpha->getValue(timeMs));
    m_shader->setUniform1f("source1_opacity", 1.0f);
    m_shader->setUniform2f("position", m_xpos->getValue(timeMs), m_ypos->getValue(timeMs));
    const float scale = m_scale->getValue(timeMs);
    // The vertical factor is five times the horizontal one: a track value of 0.2 gives the shader
    // (0.2, 1.0).
    m_shader->setUniform2f("scale", scale, 5.0f * scale);
    drawFullscreenQuad();
    m_shader->unbind();

    copyOnto(m_staging1, target);
}
