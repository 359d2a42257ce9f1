/*
 * Copies a particle system's positions or colours into a vector, one entry for each of width times
 * height particles. Each reader maps, copies and then unmaps, because the pointer is valid only
 * while the buffer is mapped.
 */
#include "ParticleReadback.h"

#include "zazever/gl/ParticleSystem.h"

#include <gtest/gtest.h>

namespace zztest {

namespace {

// The count is in particles, not floats: particle 2 comes from data[6] to data[8].
std::vector<Vector3f> copyOut(const float* data, int count)
{
    std::vector<Vector3f> out;
    if (!data) {
        ADD_FAILURE() << "the particle buffer could not be mapped for reading";
        return out;
    }
    for (int i = 0; i < count; ++i)
        out.push_back(Vector3f(data[3 * i], data[3 * i + 1], data[3 * i + 2]));
    return out;
}

}  // namespace

std::vector<Vector3f> particlePositions(ParticleSystem& particles)
{
    particles.mapVertices(GL_READ_ONLY);
    const float* data = particles.getVertices();
    std::vector<Vector3f> out = copyOut(data, particles.getWidth() * particles.getHeight());
    // After a failed map there is nothing to unmap.
    if (data)
        particles.unmapVertices();
    return out;
}

std::vector<Vector3f> particleColours(ParticleSystem& particles)
{
    particles.mapColors(GL_READ_ONLY);
    const float* data = particles.getColors();
    std::vector<Vector3f> out = copyOut(data, particles.getWidth() * particles.getHeight());
    if (data)
        particles.unmapColors();
    return out;
}

}  // namespace zztest
