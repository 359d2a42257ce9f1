#include "tests/testprod/TestPictureEffect.h"

#include "zazever/FBO.h"
#include "zazever/ScreenQuad.h"
#include "zazever/Shader.h"
#include "zazever/TrackInterpolate.h"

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
