#include "production/effects/GlowEffect.h"

#include "zazever/gl/FBO.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/Shader.h"
#include "zazever/gl/TexelCopy.h"
#include "zazever/timeline/TrackInterpolate.h"

GlowEffect::GlowEffect() = default;

GlowEffect::~GlowEffect() = default;

void GlowEffect::update(unsigned) {}

void GlowEffect::postDraw(unsigned) {}

void GlowEffect::init() {}

Effect* GlowEffect::create()
{
    return new GlowEffect();
}

void GlowEffect::createTracks()
{
    addTrack("pre_brightness", &m_preBrightness);
    addTrack("pre_contrast", &m_preContrast);
    addTrack("post_brightness", &m_postBrightness);
    addTrack("post_contrast", &m_postContrast);
    addTrack("blur_radius", &m_blurRadius);
    addTrack("kernel_amp", &m_kernelAmp);
}

namespace {

// One blur pass from source into output; the uniforms in the order the shaders expect them.
void blurPass(Shader* shader, FBO* source, FBO* output, Texture* kernel, float radius, float amp,
              float brightness, float contrast)
{
    FBO::bind(output);
    FBO::setDirty(output);
    shader->bind();
    shader->setTexture0("source", source->getTexture(0));
    shader->setTexture1("kernel", kernel);
    shader->setUniform1f("blur_radius", radius);
    shader->setUniform1f("texture_size", static_cast<float>(source->getWidth()));
    shader->setUniform1f("adjustment", amp);
    shader->setUniform1f("brightness", brightness);
    shader->setUniform1f("contrast", contrast);
    drawQuad();
    shader->unbind();
}

}  // namespace

void GlowEffect::draw(unsigned timeMs, unsigned, FBO* target)
{
    pushMatrices();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Every pixel of the blur reads the eight kernel weights at their texel centres, so nearest
    // sampling returns the weights themselves, for a quarter of the reads of linear filtering.
    NearestSampling nearestKernel(gaussian_kernel, true);

    blurPass(blur_x, glow_pre, blury, gaussian_kernel, m_blurRadius->getValue(timeMs),
             m_kernelAmp->getValue(timeMs), m_preBrightness->getValue(timeMs),
             m_preContrast->getValue(timeMs));
    blurPass(blur_y, blury, blur_pre, gaussian_kernel, m_blurRadius->getValue(timeMs),
             m_kernelAmp->getValue(timeMs), m_postBrightness->getValue(timeMs),
             m_postContrast->getValue(timeMs));

    FBO::bind(target);
    FBO::setDirty(target);
    screen->bind();
    screen->setTexture0("source0", blur_pre->getTexture(0));
    screen->setTexture1("source1", glow_pre->getTexture(0));
    drawQuad();
    screen->unbind();

    // The passes after this one expect the 3D state the frame started with.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    popMatrices();
}
