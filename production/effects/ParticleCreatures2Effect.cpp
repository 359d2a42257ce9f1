/*
 * Builds a cloud of points once and redraws it each frame with every point turned by a rotation
 * that reaches it late. init computes the rest shape and keeps it in main memory in the same order
 * as the particle buffers, so one index serves both. draw turns the rest points afresh, not the
 * previous frame's result, so no rotation or rounding error builds up. The tracks, the resources
 * and init must all be in place before the first draw.
 */
#include "production/effects/ParticleCreatures2Effect.h"

#include "production/effects/DelayedRotation.h"
#include "zazever/gl/FBO.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ParticleSystem.h"
#include "zazever/timeline/TrackInterpolate.h"

#include <libnoise/noise.h>

#include <cmath>

namespace {

const int kStrands = 12;
const int kPointsPerStrand = 100;
// Each star is laid out in a plane through the vertical axis, so turns of 0, 30 and so on up to
// 150 degrees go all the way round; a turn of 180 would land in the first plane again.
const int kStars = kStrands / 2;
const float kAngleStep = 360.0f / kStrands;
const float kBaseRadius = 0.75f;
const float kParameterStep = 1.0f / kPointsPerStrand;
const double kDegToRadD = 3.14159265358979323846 / 180.0;

}  // namespace

ParticleCreatures2Effect::ParticleCreatures2Effect() = default;

ParticleCreatures2Effect::~ParticleCreatures2Effect()
{
    delete m_particles;
}

void ParticleCreatures2Effect::update(unsigned) {}

void ParticleCreatures2Effect::postDraw(unsigned) {}

Effect* ParticleCreatures2Effect::create()
{
    return new ParticleCreatures2Effect();
}

void ParticleCreatures2Effect::createTracks()
{
    addTrack("intensity", &m_intensity);
    addTrack("pos_x", &m_posX);
    addTrack("pos_y", &m_posY);
    addTrack("pos_z", &m_posZ);
    addTrack("delay", &m_delay);
    addTrack("active1", &m_active1);
    addTrack("active2", &m_active2);
    addTrack("pos_x2", &m_posX2);
    addTrack("pos_y2", &m_posY2);
    addTrack("pos_z2", &m_posZ2);
    addTrack("rot_x", &m_rotX);
    addTrack("rot_y", &m_rotY);
    addTrack("rot_z", &m_rotZ);
}

void ParticleCreatures2Effect::init()
{
    noise::module::Perlin noise;
    m_restPoints.clear();
    m_restPoints.reserve(kStars * kStrands * kPointsPerStrand);

    float starAngle = 0.0f;
    for (int s = 0; s < kStars; ++s) {
        const double cosR = std::cos(starAngle * kDegToRadD);
        const double sinR = std::sin(starAngle * kDegToRadD);
        // Every star starts from the same cursor: all six have the same strands.
        float strandAngle = 0.0f;
        Vector3f cursor(0.5f, 0.75f, 0.0f);
        for (int k = 0; k < kStrands; ++k) {
            // Length of the strand: the absolute value keeps it at 0.75 or more, so noise of -0.2
            // gives 0.95. The cursor moves only a little between strands, which keeps neighbouring
            // lengths close.
            const float m = static_cast<float>(std::fabs(noise.GetValue(cursor.x, cursor.y, cursor.z))) +
                            kBaseRadius;
            const Vector3f tip(static_cast<float>(std::sin(strandAngle * kDegToRadD) * m),
                               static_cast<float>(std::cos(strandAngle * kDegToRadD) * m), 0.0f);
            float u = 0.0f;
            cursor += Vector3f(0.01f, 0.02f, 0.04f);
            for (int l = 0; l < kPointsPerStrand; ++l) {
                Vector3f p = Vector3f::lerp(Vector3f(), tip, u);
                if (l > 0) {
                    // 1/l falls from 1 to about 0.01, so this noise input changes fast near the
                    // centre and hardly at all further out. k + u gives each strand its own
                    // stretch: strand 2 reads 2.01 to 2.99.
                    const double inv = 1.0 / l;
                    const float along = static_cast<float>(k) + u;
                    p.x += static_cast<float>(noise.GetValue(along, 0.0, inv) / 4.0);
                    p.z += static_cast<float>(noise.GetValue(inv, k, along) / 4.0);
                }
                // Turns the finished point about y, after the offsets, so that each star is a
                // turned copy of the first: at 30 degrees (1, y, 0) becomes (0.87, y, 0.5).
                m_restPoints.push_back(Vector3f(static_cast<float>(p.x * cosR - p.z * sinR), p.y,
                                                static_cast<float>(p.x * sinR + p.z * cosR)));
                u += kParameterStep;
            }
            strandAngle += kAngleStep;
        }
        starAngle += kAngleStep;
    }

    delete m_particles;
    m_particles = new ParticleSystem(static_cast<int>(m_restPoints.size()), 1, true, false, false, false);
    m_particles->mapVertices(GL_WRITE_ONLY);
    float* positions = m_particles->getVertices();
    m_particles->mapColors(GL_WRITE_ONLY);
    float* colours = m_particles->getColors();
    for (size_t j = 0; j < m_restPoints.size(); ++j) {
        if (positions) {
            positions[3 * j] = m_restPoints[j].x;
            positions[3 * j + 1] = m_restPoints[j].y;
            positions[3 * j + 2] = m_restPoints[j].z;
        }
        if (colours) {
            colours[3 * j] = colours[3 * j + 1] = colours[3 * j + 2] = 1.0f;
        }
    }
    if (colours) {
        m_particles->unmapColors();
    }
    if (positions) {
        m_particles->unmapVertices();
    }
}

void ParticleCreatures2Effect::draw(unsigned timeMs, unsigned, FBO* target)
{
    m_particles->setPointSize(3.0f, FBO::getWidth(target));
    m_grey = m_intensity->getValue(timeMs);
    const float delay = m_delay->getValue(timeMs);
    // Waits for the first draw because the track pointers it takes are still null when the effect
    // is constructed.
    if (!m_rotation)
        m_rotation = std::make_unique<DelayedRotation>(m_rotX, m_rotY, m_rotZ);

    m_particles->mapVertices(GL_WRITE_ONLY);
    float* positions = m_particles->getVertices();
    m_particles->mapColors(GL_WRITE_ONLY);
    float* colours = m_particles->getColors();
    if (positions && colours) {
        const int count = m_particles->getWidth() * m_particles->getHeight();
        for (int j = 0; j < count; ++j) {
            colours[3 * j] = colours[3 * j + 1] = colours[3 * j + 2] = m_grey;
            // With a delay of 200, a point 0.5 from the centre takes its angles from 100 ms ago.
            const Vector3f p = m_rotation->rotate(m_restPoints[j], timeMs, delay);
            positions[3 * j] = p.x;
            positions[3 * j + 1] = p.y;
            positions[3 * j + 2] = p.z;
        }
    }
    // A failed map leaves its pointer null; only what was mapped is unmapped.
    if (colours) {
        m_particles->unmapColors();
    }
    if (positions) {
        m_particles->unmapVertices();
    }

    glPushMatrix();
    if (m_active1->getValue(timeMs) > 0.0f) {
        glTranslatef(m_posX->getValue(timeMs), m_posY->getValue(timeMs), m_posZ->getValue(timeMs));
        m_particles->drawWithTime(particlesprite_shader, particle2, -1.0f);
    }
    if (m_active2->getValue(timeMs) > 0.0f) {
        // Translations accumulate: with pos_x 1 and pos_x2 2 the second copy stands at x = 3, but
        // at x = 2 when the first is switched off, since its translation is then skipped.
        glTranslatef(m_posX2->getValue(timeMs), m_posY2->getValue(timeMs), m_posZ2->getValue(timeMs));
        m_particles->drawWithTime(particlesprite_shader, particle2, -1.0f);
    }
    glPopMatrix();
}
