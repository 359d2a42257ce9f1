/*
 * Lays out a chain of points by sampling Perlin noise at evenly stepped coordinates; recompute
 * shifts the sampling start and overwrites all points but the first in place.
 */
#include "production/effects/PerlinPath.h"

#include "zazever/base/VLMAssert.h"

PerlinPath::PerlinPath(Vector3f origin, float step, int numPoints, int seed)
    : m_origin(origin), m_step(step), m_numPoints(numPoints), m_points(nullptr)
{
    // Point 0 is always written.
    VLM_ASSERT(numPoints >= 1);
    m_points = new Vector3f[numPoints];
    // The seed has to be set before compute takes its first sample.
    SetSeed(seed);
    compute();
}

PerlinPath::~PerlinPath()
{
    delete[] m_points;
}

void PerlinPath::compute()
{
    SetFrequency(1.1);
    SetOctaveCount(2);
    SetPersistence(0.5);
    m_points[0] = m_origin;
    sample(Vector3f(0.3f, 0.5f, 0.0f));
}

void PerlinPath::recompute(Vector3f offset)
{
    sample(Vector3f(0.3f + offset.x, 0.5f + offset.y, offset.z));
}

void PerlinPath::sample(Vector3f c)
{
    for (int i = 1; i < m_numPoints; ++i) {
        // Each coordinate is a separate noise lookup; the origin is not added, so it places point
        // 0 alone.
        m_points[i].set(float(2.0 * GetValue(c.x, 0.5, c.z)), float(2.0 * GetValue(0.3, c.y, 0.0)),
                        float(2.0 * GetValue(0.0, 0.2, c.z)));
        c.x += m_step;
        c.y += m_step;
        c.z += m_step;
    }
}
