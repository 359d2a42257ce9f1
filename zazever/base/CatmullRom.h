#pragma once
// The engine's one uniform Catmull-Rom spline (tension 0.5). Camera paths and the node
// animation of scenes both evaluate through here, so the two kinds of path bend alike.
//
// A segment runs from p1 (at x = 0) to p2 (at x = 1); p0 and p3, the neighbours outside the
// segment, only shape its tangents. The spacing of the keys does not enter the weights.

// Weights of p0..p3 at x, before the common factor 0.5: w0 = 2x^2 - x^3 - x,
// w1 = 3x^3 - 5x^2 + 2, w2 = -3x^3 + 4x^2 + x, w3 = x^3 - x^2 (they sum to 2 for every x).
struct CatmullRomWeights {
    float w0, w1, w2, w3;
};

inline CatmullRomWeights catmullRomWeights(float x)
{
    const float x2 = x * x;
    const float x3 = x2 * x;
    return CatmullRomWeights{2.0f * x2 - x3 - x, 3.0f * x3 - 5.0f * x2 + 2.0f,
                             -3.0f * x3 + 4.0f * x2 + x, x3 - x2};
}

// 0.5 * (w0 p0 + w1 p1 + w2 p2 + w3 p3); apply it per component for vectors.
inline float catmullRom(const CatmullRomWeights& w, float p0, float p1, float p2, float p3)
{
    return 0.5f * (w.w0 * p0 + w.w1 * p1 + w.w2 * p2 + w.w3 * p3);
}

inline float catmullRom(float p0, float p1, float p2, float p3, float x)
{
    return catmullRom(catmullRomWeights(x), p0, p1, p2, p3);
}
