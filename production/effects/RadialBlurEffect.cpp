/*
 * Feeds a blended zoom pass back into itself and combines the outcome with a kept copy of the
 * input. draw seeds blurx with the input and clears blury; each pass then blends blurx into blury
 * and copies blury back, so a pass zooms the sum of the passes before it. createTracks must have
 * run before draw, which reads both tracks.
 */
#include "production/effects/RadialBlurEffect.h"

#include "zazever/gl/FBO.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/Shader.h"
#include "zazever/gl/TexelCopy.h"
#include "zazever/timeline/TrackInterpolate.h"

#include <cmath>

RadialBlurEffect::RadialBlurEffect() = default;

RadialBlurEffect::~RadialBlurEffect() = default;

void RadialBlurEffect::update(unsigned) {}

void RadialBlurEffect::postDraw(unsigned) {}

Effect* RadialBlurEffect::create()
{
    return new RadialBlurEffect();
}

void RadialBlurEffect::createTracks()
{
    addTrack("num_passes", &m_numPasses);
    addTrack("multiply", &m_multiply);
}

void RadialBlurEffect::init()
{
    m_zoomFactor = 0.0f;
    m_alpha = 1.0f;
}

void RadialBlurEffect::draw(unsigned timeMs, unsigned, FBO* target)
{
    pushMatrices();

    m_zoomFactor = 1.0f;
    m_alpha = 1.0f;

    FBO::bind(blurx);
    FBO::draw(staging0);
    copyOnto(staging0, offscreen0);
    FBO::bind(blury);
    FBO::bindAndClear(blury);

    m_zoomStep = 1.0f / kPasses;
    // The last pass runs at 1 - 29 / num_passes: about 0.03 for a value of 30 and about 0.52 for
    // 60.
    m_alphaStep = 1.0f / m_numPasses->getValue(timeMs);

    for (int pass = 0; pass < kPasses; ++pass) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        zoom_blend->bind();
        zoom_blend->setUniform1f("zoom_factor", m_zoomFactor);
        zoom_blend->setUniform1f("alpha", m_alpha);
        zoom_blend->setUniform1f("multiply", m_multiply->getValue(timeMs));
        zoom_blend->setTexture0("Texture", blurx->getTexture(0));
        FBO::bind(blury);
        FBO::draw(blurx);
        zoom_blend->unbind();
        glDisable(GL_BLEND);

        // The next pass samples blurx while drawing into blury. OpenGL leaves sampling the buffer
        // being drawn to undefined, so the sum has to be copied across first.
        copyOnto(blury, blurx);

        m_alpha -= m_alphaStep;
        m_zoomFactor += m_zoomStep;
        // num_passes of 0 (also before its first key) gives an infinite step: the passes after
        // the first then add nothing instead of handing the shader an infinite alpha.
        if (!std::isfinite(m_alpha))
            m_alpha = 0.0f;
    }

    FBO::bind(target);
    screen->bind();
    screen->setTexture0("source0", blury->getTexture(0));
    screen->setTexture1("source1", offscreen0->getTexture(0));
    drawQuad();
    screen->unbind();

    popMatrices();
}
