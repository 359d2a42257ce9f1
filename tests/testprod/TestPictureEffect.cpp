/*
 * Draws a full-screen quad with a texture and a scale read from its track at the given time.
 * Shader, texture and track all start as null and are used unchecked, so they must be in place
 * before the first draw.
 */
#include "tests/testprod/TestPictureEffect.h"

#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/Shader.h"
#include "zazever/timeline/TrackInterpolate.h"

TestPictureEffect::TestPictureEffect() : m_shader(nullptr), m_texture(nullptr), m_drawCount(0), m_scale(nullptr)
{
}

void TestPictureEffect::draw(unsigned timeMs, unsigned, FBO* target)
{
    ++m_drawCount;
    FBO::bind(target);
    FBO::setDirty(target);
    m_shader->bind();
    m_shader->setTexture0("image", m_texture);
    m_shader->setUniform1f("scale", m_scale->getValue(timeMs));
    drawFullscreenQuad();
    m_shader->unbind();
}

Effect* TestPictureEffect::create()
{
    return new TestPictureEffect();
}

void TestPictureEffect::createTracks()
{
    addTrack("scale", &m_scale);
}
