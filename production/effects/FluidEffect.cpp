/*
 * Runs a grid fluid solver as a chain of full-screen shader passes and composites its density over
 * a background. Each draw reseeds the fields if the source value changed, then advances velocity,
 * then density, and finally renders the output. The steps communicate through the member FBO
 * pointers, whose current and previous roles are swapped along the way, so code must go by the
 * role a pointer has at that moment and not by the FBO it began with.
 */
#include "production/effects/FluidEffect.h"

#include "zazever/gl/FBO.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/Shader.h"
#include "zazever/gl/TexelCopy.h"
#include "zazever/gl/Texture.h"
#include "zazever/timeline/TrackInterpolate.h"

#include <utility>

namespace {

// Each iteration costs one quad and one copy, so this sets both how far the pressure converges and
// much of the cost of a frame.
const int kJacobiPasses = 8;
// Handed to the projection shaders as buffer_size; it has to agree with the real size of the
// velocity FBOs.
const float kVelocityGridSize = 64.0f;

}  // namespace

FluidEffect::FluidEffect() = default;

FluidEffect::~FluidEffect() = default;

void FluidEffect::update(unsigned) {}

void FluidEffect::postDraw(unsigned) {}

Effect* FluidEffect::create()
{
    return new FluidEffect();
}

void FluidEffect::createTracks()
{
    addTrack("source", &m_source);
    addTrack("time_step", &m_timeStep);
    addTrack("xpos", &m_xpos);
    addTrack("ypos", &m_ypos);
    addTrack("opacity", &m_opacity);
}

void FluidEffect::init()
{
    // The wrap modes are the only boundary condition: densities repeat their edge, velocities,
    // pressure and divergence read as zero outside the grid.
    for (FBO* fbo : {m_densities, m_densities_prev, m_d_tmp})
        fbo->getTexture(0)->setWrap(GL_CLAMP_TO_EDGE);
    for (FBO* fbo : {m_velocities_u, m_velocities_v, m_velocities_u_prev, m_velocities_v_prev, m_v_tmp})
        fbo->getTexture(0)->setWrap(GL_CLAMP_TO_BORDER);
    // Both start at 0, so a first frame whose source is 0 causes no reset, while any other value
    // seeds the fluid in that frame.
    m_currentSource = 0.0f;
    m_previousSource = 0.0f;
    reset(0.0f);
}

// Must list the same values as the seed table in reset, since draw uses it to decide whether to
// place the logo.
bool FluidEffect::isSeededSource(float source)
{
    return source == 1.0f || source == 2.0f || source == 3.0f || source == 4.0f || source == 5.0f ||
           source == 6.0f;
}

// Clears the previous fields, which the next addSource calls would otherwise mix into the new
// seed. The current fields are overwritten only when the source is in the table; for any other
// value, such as 0 or 2.5, they keep their contents.
void FluidEffect::reset(float source)
{
    for (FBO* fbo : {m_densities_prev, m_velocities_u_prev, m_velocities_v_prev}) {
        fbo->bind();
        fbo->bindAndClear();
    }
    // draw computes the step before calling reset, so this zero lasts for the rest of that frame:
    // the new seed is advected with a step of 0 and starts to move on the next frame.
    m_dt = 0.0f;

    struct Seed {
        float source;
        Texture* density;
        Texture* u;
        Texture* v;
    };
    // Source 4, for example, loads mulo_small as density with u_source3 and v_source2 as
    // velocities.
    const Seed seeds[] = {
        {1.0f, vellmarlogo_small, u_source3, v_source3}, {2.0f, brivanelogo_small, u_source2, v_source2},
        {3.0f, tesk_small, u_source2, v_source2},        {4.0f, mulo_small, u_source3, v_source2},
        {5.0f, uvok_small, u_source3, v_source3},        {6.0f, kestrim_small, u_source2, v_source3},
    };
    for (const Seed& seed : seeds) {
        if (seed.source == source) {
            loadDensity(seed.density);
            loadVelocityU(seed.u);
            loadVelocityV(seed.v);
            return;
        }
    }
}

void FluidEffect::loadDensity(Texture* image)
{
    m_densities_source->bind();
    image->drawFullscreen();
    m_densities->bind();
    m_densities_source->getTexture(0)->drawFullscreen();
}

// Works in two passes: the image is first drawn into the source FBO, whose texture the normalize
// shader then reads to fill the current u field. The v field is left alone, so a full reseed needs
// loadVelocityV as well.
void FluidEffect::loadVelocityU(Texture* image)
{
    m_velocities_u_source->bind();
    image->drawFullscreen();
    m_velocities_u->bind();
    normalize_shader->bind();
    normalize_shader->setTexture(0, "source", m_velocities_u_source->getTexture(0));
    drawFullscreenQuad();
    normalize_shader->unbind();
}

void FluidEffect::loadVelocityV(Texture* image)
{
    m_velocities_v_source->bind();
    image->drawFullscreen();
    m_velocities_v->bind();
    normalize_shader->bind();
    normalize_shader->setTexture(0, "source", m_velocities_v_source->getTexture(0));
    drawFullscreenQuad();
    normalize_shader->unbind();
}

void FluidEffect::beginPass(bool velocity)
{
    // The choice outlives the pass: endPass copies from it, and project keeps using it without
    // calling beginPass.
    m_scratch = velocity ? m_v_tmp : m_d_tmp;
    m_scratch->bind();
    m_scratch->bindAndClear();
}

void FluidEffect::endPass(FBO* destination)
{
    copyOnto(m_scratch, destination);
}

void FluidEffect::addSource(FBO* source, FBO* destination, bool velocity)
{
    beginPass(velocity);
    add_source_shader->bind();
    add_source_shader->setTexture(0, "source", source->getTexture(0));
    add_source_shader->setTexture(1, "destination", destination->getTexture(0));
    // This step comes from the track and not from m_dt, so it does not grow with the length of the
    // frame and stays in force even in a frame that was reset.
    add_source_shader->setUniform1f("time_step", m_timeStep->getValue(static_cast<unsigned>(m_frameTime)));
    drawFullscreenQuad();
    add_source_shader->unbind();
    endPass(destination);
}

void FluidEffect::advect(FBO* field, FBO* destination, FBO* u, FBO* v, bool velocity)
{
    beginPass(velocity);
    advect_shader->bind();
    advect_shader->setTexture0("velocities_u", u->getTexture(0));
    advect_shader->setTexture1("velocities_v", v->getTexture(0));
    advect_shader->setTexture2("prev_densities", field->getTexture(0));
    advect_shader->setUniform1f("time_step", m_dt);
    drawFullscreenQuad();
    advect_shader->unbind();
    endPass(destination);
}

// Writes the divergence of u and v into the previous v field, solves for pressure in the previous
// u field, then corrects u and v with that pressure. Both previous fields are overwritten, so
// addSource must have consumed them first.
void FluidEffect::project()
{
    // Every pass renders into the scratch FBO the velocity addSource left selected.
    auto pass = [this](Shader* shader, const char* sampler0, FBO* texture0, const char* sampler1,
                       FBO* texture1, FBO* destination) {
        m_scratch->bind();
        m_scratch->bindAndClear();
        shader->bind();
        shader->setTexture0(sampler0, texture0->getTexture(0));
        shader->setTexture1(sampler1, texture1->getTexture(0));
        shader->setUniform1f("buffer_size", kVelocityGridSize);
        drawFullscreenQuad();
        shader->unbind();
        endPass(destination);
    };

    pass(project_pass0_shader, "velocities_u", m_velocities_u, "velocities_v", m_velocities_v,
         m_velocities_v_prev);
    // The pressure iteration starts from zero; without this clear it would start from the
    // velocities that addSource has just read from this buffer.
    m_velocities_u_prev->bind();
    m_velocities_u_prev->bindAndClear();
    // Each pass refines the pressure left by the one before, while the divergence in source1 stays
    // fixed.
    for (int i = 0; i < kJacobiPasses; ++i)
        pass(project_pass1_shader, "source0", m_velocities_u_prev, "source1", m_velocities_v_prev,
             m_velocities_u_prev);
    pass(project_pass2u_shader, "velocities_u", m_velocities_u, "velocities_u_prev", m_velocities_u_prev,
         m_velocities_u);
    pass(project_pass2v_shader, "velocities_v", m_velocities_v, "velocities_u_prev", m_velocities_u_prev,
         m_velocities_v);
}

void FluidEffect::velocityStep()
{
    addSource(m_velocities_u_prev, m_velocities_u, true);
    addSource(m_velocities_v_prev, m_velocities_v, true);
    project();
    // Only the pointers change places. The previous pair now holds the projected velocities, and
    // the current pair holds spent pressure and divergence, which the advect calls overwrite.
    std::swap(m_velocities_u, m_velocities_u_prev);
    std::swap(m_velocities_v, m_velocities_v_prev);
    // Both calls take their carrying velocity from the previous pair, so writing the new u here
    // does not disturb the input for v.
    advect(m_velocities_u_prev, m_velocities_u, m_velocities_u_prev, m_velocities_v_prev, true);
    advect(m_velocities_v_prev, m_velocities_v, m_velocities_u_prev, m_velocities_v_prev, true);
}

void FluidEffect::densityStep()
{
    addSource(m_densities_prev, m_densities, false);
    // Makes the density with its source added the input of the advection, which then writes the
    // result into the current field.
    std::swap(m_densities, m_densities_prev);
    advect(m_densities_prev, m_densities, m_velocities_u, m_velocities_v, false);
}

void FluidEffect::draw(unsigned timeMs, unsigned deltaMs, FBO* target)
{
    // Half a unit per second of frame time: 20 ms gives a step of 0.01.
    m_dt = static_cast<float>(static_cast<double>(deltaMs) * 0.0005);
    m_currentSource = m_source->getValue(timeMs);
    // Exact comparison, so a source track that slides between two values would reset the fluid on
    // every frame of the slide; it should jump from one value to the next.
    if (m_currentSource != m_previousSource) {
        reset(m_currentSource);
        m_previousSource = m_currentSource;
    }
    // Kept for addSource, which is not passed the time. A float holds whole milliseconds exactly
    // up to 16,777,216, more than four and a half hours.
    m_frameTime = static_cast<float>(timeMs);

    // Velocity goes first because the density is carried by the velocities of this same frame.
    velocityStep();
    densityStep();

    FBO::bind(target);
    FBO::setDirty(target);
    screen_opacity2->bind();
    screen_opacity2->setTexture(0, "source0", m_densities->getTexture(0));
    screen_opacity2->setTexture(1, "source1", staging0->getTexture(0));
    screen_opacity2->setUniform1f("source0_opacity", m_opacity->getValue(timeMs));
    screen_opacity2->setUniform1f("source1_opacity", 1.0f);
    // For other source values these two uniforms are not set, so the shader program keeps the ones
    // it last had.
    if (isSeededSource(m_currentSource)) {
        screen_opacity2->setUniform2f("position", m_xpos->getValue(timeMs), m_ypos->getValue(timeMs));
        screen_opacity2->setUniform2f("scale", 3.0f, 1.8f);
    }
    drawFullscreenQuad();
    screen_opacity2->unbind();
}
