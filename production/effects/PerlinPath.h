#pragma once
// PerlinPath: a fixed-length path of 3D points drawn from coherent Perlin noise. Point 0 is the
// origin; point i (i >= 1) samples the path's own noise along a cursor that advances by the step
// on all three axes per point. The path is itself the noise module that generates it.
//
// Its creator (an effect) owns it. The points are owned by the path; getPoints gives read access
// to all of them. recompute rewrites points 1 onward from a shifted cursor and keeps point 0, so
// an effect can animate a path every frame without reallocating. Points 1 onward depend on the
// seed, the step and the cursor only, never on the origin.
#include "zazever/base/Vector3f.h"

#include <libnoise/noise.h>

class PerlinPath : public noise::module::Perlin {
public:
    // numPoints must be at least 1.
    PerlinPath(Vector3f origin, float step, int numPoints, int seed);
    ~PerlinPath();

    PerlinPath(const PerlinPath&) = delete;
    PerlinPath& operator=(const PerlinPath&) = delete;

    // Sets the noise (frequency 1.1, 2 octaves, persistence 0.5) and fills every point.
    void compute();
    // Points 1 onward from the cursor (0.3, 0.5, 0) + offset, with the noise settings in force.
    void recompute(Vector3f offset);
    // m_numPoints consecutive points from point 0; not to be freed.
    Vector3f* getPoints() { return m_points; }

private:
    void sample(Vector3f cursor);

    Vector3f m_origin;     // point 0
    float m_step;          // cursor advance per point, on each axis
    int m_numPoints;
    Vector3f* m_points;    // owned
};
