/*
 * Wraps rings of particles around a fixed noise path and draws the result four times. init sets
 * the sizes first, since the path, the buffers and the brightness table are all made from them.
 * draw recomputes each position from the stored path, walking it ring by ring; that is also the
 * order of m_greys, so entry j there belongs to vertex j.
 */
#include "production/effects/ParticleCreaturesEffect.h"

#include "production/effects/DelayedRotation.h"
#include "production/effects/PerlinPath.h"
#include "zazever/gl/FBO.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ParticleSystem.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/base/Vector3f.h"

#include <cmath>

namespace {

const double kDegToRadD = 3.14159265358979323846 / 180.0;

// Stretches the path three times as much along z as along x and y. The stored points stay
// unstretched, so this is applied at each use.
Vector3f scaled(const Vector3f& p)
{
    return Vector3f(p.x * 2.0f, p.y * 2.0f, p.z * 6.0f);
}

}  // namespace

ParticleCreaturesEffect::ParticleCreaturesEffect() = default;

ParticleCreaturesEffect::~ParticleCreaturesEffect()
{
    delete m_particles;
    delete m_path;
}

void ParticleCreaturesEffect::update(unsigned) {}

void ParticleCreaturesEffect::postDraw(unsigned) {}

Effect* ParticleCreaturesEffect::create()
{
    return new ParticleCreaturesEffect();
}

void ParticleCreaturesEffect::createTracks()
{
    addTrack("scale", &m_scale);
    addTrack("particle_monster_anim", &m_anim);
    addTrack("pos_x", &m_posX);
    addTrack("pos_y", &m_posY);
    addTrack("pos_z", &m_posZ);
    addTrack("particle_monster_rotate_x", &m_rotateX);
    addTrack("particle_monster_rotate_y", &m_rotateY);
    addTrack("particle_monster_rotate_z", &m_rotateZ);
    addTrack("particle_monster_intensity", &m_intensity);
    addTrack("particle_monster_rot_delay", &m_rotDelay);
}

void ParticleCreaturesEffect::init()
{
    m_ringSize = 10;
    m_pathLength = 220;
    delete m_particles;
    delete m_path;
    m_path = new PerlinPath(Vector3f(0.0f, 0.0f, 0.0f), 0.005f, m_pathLength, 123456789);
    m_particles = new ParticleSystem(m_pathLength, m_ringSize, true, false, false, false);
    // The points belong to the path object, so the pointer has to be fetched again whenever init
    // replaces the path.
    m_pathPoints = m_path->getPoints();
    m_greys.resize(static_cast<size_t>(m_pathLength) * m_ringSize);
    float s = 0.0f;
    for (float& g : m_greys) {
        // Noise of 0 gives 0.125, 1 gives 0.375 and -1 gives 0.125 again, as the absolute value
        // folds negative results back up.
        g = static_cast<float>(std::fabs(m_noise.GetValue(s, 0.0, 0.0) / 4.0 + 0.125));
        s += 0.1f;
    }
}

void ParticleCreaturesEffect::draw(unsigned timeMs, unsigned, FBO* target)
{
    FBO::bind(target);
    FBO::setDirty(target);

    const float angleStep = 360.0f / static_cast<float>(m_ringSize);
    float cursor = m_anim->getValue(timeMs);
    const float delayRate = m_rotDelay->getValue(timeMs);
    if (!m_rotation)
        m_rotation = std::make_unique<DelayedRotation>(m_rotateX, m_rotateY, m_rotateZ);

    m_particles->mapVertices(GL_WRITE_ONLY);
    float* positions = m_particles->getVertices();
    m_particles->mapColors(GL_WRITE_ONLY);
    float* colours = m_particles->getColors();
    if (positions && colours) {
        int n = 0;
        // One ring per path point: ring i sits at point i in the frame of segment i; the last
        // point has no segment of its own and borrows the frame of the one before it.
        for (int i = 0; i < m_pathLength; ++i) {
            const int segment = i < m_pathLength - 1 ? i : m_pathLength - 2;
            const Vector3f a = scaled(m_pathPoints[segment]);
            const Vector3f b = scaled(m_pathPoints[segment + 1]);
            const Vector3f centre = segment == i ? a : b;
            const Vector3f d = b - a;
            // d x (b + a) equals 2 (b x a), so w is at right angles to both a and b and vanishes
            // when they lie on one line with the origin. Together v and w span the plane across
            // the segment.
            Vector3f w = d.cross(b + a);
            Vector3f v = w.cross(d);
            v.normalize();
            w.normalize();

            const float r = static_cast<float>(std::fabs(m_noise.GetValue(cursor, 0.0, 0.0))) * 1.5f;
            // Ring i reads the noise at the track value plus 0.02 i, so raising the track by 0.02
            // hands each ring the radius of the next and the bulges travel towards the start of
            // the path.
            cursor += 0.02f;

            float u = 0.0f;
            for (int k = 0; k < m_ringSize; ++k) {
                const double radians = u * kDegToRadD;
                const Vector3f q = v * static_cast<float>(r * std::cos(radians)) +
                                   w * static_cast<float>(r * std::sin(radians)) + centre;
                const Vector3f p = m_rotation->rotate(q, timeMs, delayRate);
                positions[3 * n] = p.x;
                positions[3 * n + 1] = p.y;
                positions[3 * n + 2] = p.z;
                ++n;
                u += angleStep;
            }
        }

        const float intensity = m_intensity->getValue(timeMs);
        for (size_t j = 0; j < m_greys.size(); ++j)
            colours[3 * j] = colours[3 * j + 1] = colours[3 * j + 2] = intensity * m_greys[j] * 2.5f;
    }
    // A failed map leaves its pointer null; only what was mapped is unmapped.
    if (colours) {
        // GL may not draw from a buffer that is still mapped, so this comes before the draw calls.
        m_particles->unmapColors();
    }
    if (positions) {
        m_particles->unmapVertices();
    }

    const float scale = m_scale->getValue(timeMs);
    glScalef(scale, scale, scale);
    // The scale is already in force and applies to the offset too: pos_x 2 at scale 0.5 moves the
    // tube by 1.
    glTranslatef(m_posX->getValue(timeMs), m_posY->getValue(timeMs), m_posZ->getValue(timeMs));
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    m_particles->setPointSize(5.0f, FBO::getWidth(target));
    for (int copy = 0; copy < 4; ++copy) {
        if (copy > 0) {
            // The turns add up, giving copies at 0, 90, 180 and 270 degrees from one set of
            // positions.
            glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
        }
        m_particles->drawWithTime(particlesprite_shader, particle2, -1.0f);
    }
}
