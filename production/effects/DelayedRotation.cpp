#include "production/effects/DelayedRotation.h"

#include "zazever/base/Matrix.h"
#include "zazever/timeline/TrackInterpolate.h"

#include <limits>

namespace {

const float kDegToRad = 3.1415927f / 180.0f;

// The frame time moved back by delay milliseconds; before 0 (or not a number) it is 0.
unsigned delayedTime(unsigned timeMs, float delay)
{
    const double t = static_cast<double>(timeMs) - static_cast<double>(delay);
    if (!(t > 0.0)) {
        return 0;
    }
    if (t >= static_cast<double>(std::numeric_limits<unsigned>::max())) {
        return std::numeric_limits<unsigned>::max();
    }
    return static_cast<unsigned>(t);
}

}  // namespace

Vector3f delayedRotation(const Vector3f& p, unsigned timeMs, float delayPerUnit,
                         const TrackInterpolate* x, const TrackInterpolate* y,
                         const TrackInterpolate* z)
{
    const unsigned t = delayedTime(timeMs, p.length() * delayPerUnit);
    Matrix rx, ry, rz;
    rx.setRotationX(x->getValue(t) * kDegToRad);
    ry.setRotationY(y->getValue(t) * kDegToRad);
    rz.setRotationZ(z->getValue(t) * kDegToRad);
    return rz.transform(ry.transform(rx.transform(p)));
}
