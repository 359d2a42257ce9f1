/*
 * Renders one graded full-screen pass and then a textured quad on top of it. createTracks ties
 * nine named tracks to the pointers that draw samples at the frame's time, so it has to run before
 * the first draw. init puts the three drifting offsets at their start values and sets up how the
 * tone curve is sampled. draw hands the offsets to the shader first and advances them afterwards,
 * so each frame shows the positions left by the one before.
 */
#include "production/effects/PostProcessEffect.h"

#include "zazever/gl/FBO.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/Shader.h"
#include "zazever/gl/Texture.h"
#include "zazever/timeline/TrackInterpolate.h"

PostProcessEffect::PostProcessEffect() = default;

PostProcessEffect::~PostProcessEffect() = default;

void PostProcessEffect::update(unsigned) {}

void PostProcessEffect::postDraw(unsigned) {}

Effect* PostProcessEffect::create()
{
    return new PostProcessEffect();
}

void PostProcessEffect::createTracks()
{
    addTrack("brightness", &m_brightness);
    addTrack("contrast", &m_contrast);
    addTrack("negative", &m_negative);
    addTrack("fade", &m_fade);
    addTrack("fade_r", &m_fadeR);
    addTrack("fade_g", &m_fadeG);
    addTrack("fade_b", &m_fadeB);
    addTrack("noise_strength", &m_noiseStrength);
    addTrack("vignett_radius", &m_vignettRadius);
}

// threshold is dereferenced here, so it must be set before init and not just before the first
// draw.
void PostProcessEffect::init()
{
    m_noiseOffset = 0.0f;
    m_gradientScrollX = 0.5f;
    m_gradientScrollY = -0.125f;
    // The tone curve must not wrap its ends into each other.
    threshold->setWrap(GL_CLAMP_TO_EDGE);
    // A lookup table has no use for its mipmaps: it is indexed by colour, not by screen position,
    // so sampling only the base level is both right and spares the level selection per pixel.
    threshold->setMipmapped(false);
}

void PostProcessEffect::draw(unsigned timeMs, unsigned deltaMs, FBO* target)
{
    pushMatrices();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    FBO::bind(target);
    FBO::setDirty(target);

    Shader* shader = post_process_shader;
    shader->bind();
    shader->setUniform1f("brightness", m_brightness->getValue(timeMs));
    shader->setUniform1f("contrast", m_contrast->getValue(timeMs));
    shader->setUniform1f("negative", m_negative->getValue(timeMs));
    shader->setUniform1f("fade", m_fade->getValue(timeMs));
    shader->setUniform3f("fade_color", m_fadeR->getValue(timeMs), m_fadeG->getValue(timeMs),
                         m_fadeB->getValue(timeMs));
    shader->setTexture0("image", staging0->getTexture(0));
    shader->setUniform2f("gradient_scroll", m_gradientScrollX, m_gradientScrollY);
    shader->setUniform3f("gradient_col0", 0.0f, 0.25f, 0.5f);
    shader->setUniform3f("gradient_col1", 0.0f, 0.5f, 0.25f);
    shader->setUniform1f("vignett_radius", m_vignettRadius->getValue(timeMs));
    shader->setTexture1("noise", color_noise);
    shader->setUniform1f("noise_offset", m_noiseOffset);
    shader->setUniform1f("noise_strength", m_noiseStrength->getValue(timeMs));
    shader->setTexture2("threshold", threshold);
    drawQuad();
    shader->unbind();

    // The products are formed in double and rounded to float once, on storing. A frame of 20 ms
    // moves the gradient by 0.001 on x and -0.001 on y, and the noise by 0.005.
    const double delta = deltaMs;
    m_gradientScrollX = static_cast<float>(m_gradientScrollX + delta * 0.00005);
    m_gradientScrollY = static_cast<float>(m_gradientScrollY - delta * 0.00005);
    m_noiseOffset = static_cast<float>(m_noiseOffset + delta * 0.00025);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Texels with zero alpha are dropped before blending; the others are mixed in by their alpha.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    overlay->bind();
    glBegin(GL_QUADS);
    // Only part of the texture is shown: 0.9375 of its width and the range from 0.4727 to 1 of its
    // height. On a texture of 1024 x 1024 that would be about 960 x 540 texels.
    glTexCoord2f(0.0f, 0.4727f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(0.9375f, 0.4727f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(0.9375f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    overlay->unbind();

    // Depth test and culling end up enabled whatever they were on entry, since their earlier state
    // is not saved.
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    popMatrices();
}
