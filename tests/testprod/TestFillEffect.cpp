/*
 * Samples two tracks at the given time on each draw and fills the target with that colour, blue
 * staying 0. m_shader must be set and createTracks must have run before the first draw, because
 * both are used unchecked.
 */
#include "tests/testprod/TestFillEffect.h"

#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/Shader.h"
#include "zazever/timeline/TrackInterpolate.h"

TestFillEffect::TestFillEffect()
    : m_shader(nullptr), m_initCount(0), m_drawCount(0), m_red(nullptr), m_green(nullptr)
{
}

void TestFillEffect::draw(unsigned timeMs, unsigned, FBO* target)
{
    ++m_drawCount;
    FBO::bind(target);
    FBO::setDirty(target);
    m_shader->bind();
    m_shader->setUniform3f("color", m_red->getValue(timeMs), m_green->getValue(timeMs), 0.0f);
    drawFullscreenQuad();
    m_shader->unbind();
}

void TestFillEffect::init()
{
    ++m_initCount;
}

Effect* TestFillEffect::create()
{
    // The new instance starts with no shader, no tracks and zero counts; nothing is copied from
    // this one.
    return new TestFillEffect();
}

void TestFillEffect::createTracks()
{
    addTrack("red", &m_red);
    addTrack("green", &m_green);
}
