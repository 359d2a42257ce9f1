#include "production/effects/DelayedRotation.h"

#include "zazever/base/VLMAssert.h"
#include "zazever/timeline/TrackInterpolate.h"

#include <limits>

namespace {

const float kDegToRad = 3.1415927f / 180.0f;
// More than the span of delayed times of a frame (a few hundred milliseconds at the show's
// delays), so that the times of a frame rarely evict each other.
const size_t kTableSize = 2048;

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

DelayedRotation::DelayedRotation(const TrackInterpolate* x, const TrackInterpolate* y,
                                 const TrackInterpolate* z)
    : m_x(x), m_y(y), m_z(z), m_table(kTableSize)
{
    VLM_ASSERT(x != nullptr && y != nullptr && z != nullptr);
}

Vector3f DelayedRotation::rotate(const Vector3f& p, unsigned timeMs, float delayPerUnit)
{
    const unsigned t = delayedTime(timeMs, p.length() * delayPerUnit);
    Entry& entry = m_table[t % kTableSize];
    if (!entry.valid || entry.time != t) {
        entry.valid = true;
        entry.time = t;
        entry.rx = Matrix();
        entry.ry = Matrix();
        entry.rz = Matrix();
        entry.rx.setRotationX(m_x->getValue(t) * kDegToRad);
        entry.ry.setRotationY(m_y->getValue(t) * kDegToRad);
        entry.rz.setRotationZ(m_z->getValue(t) * kDegToRad);
    }
    return entry.rz.transform(entry.ry.transform(entry.rx.transform(p)));
}
