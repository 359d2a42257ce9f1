/*
 * Maps a timeline position to a fraction of the span, has the animation evaluate it, then copies
 * the resulting pose to the shared camera and applies it. The millisecond update() only filters
 * and scales; the fraction update() does the work.
 */
#include "zazever/paths/CameraAnimator.h"

#include "zazever/paths/Animation.h"
#include "zazever/gl/Camera.h"
#include "zazever/base/VLMZazever.h"

#include <algorithm>
#include <cmath>

CameraAnimator::CameraAnimator() : m_animation(nullptr) {}

CameraAnimator::CameraAnimator(Animation* animation) : m_animation(animation) {}

void CameraAnimator::setStart(unsigned int milliseconds)
{
    m_start.clear();
    m_start.setMilliseconds(static_cast<int>(milliseconds));
}

void CameraAnimator::setEnd(unsigned int milliseconds)
{
    m_end.clear();
    m_end.setMilliseconds(static_cast<int>(milliseconds));
}

void CameraAnimator::update(double fraction)
{
    // std::clamp would pass NaN through, so it is stopped here.
    if (m_animation == nullptr || std::isnan(fraction))
        return;
    m_animation->update(std::clamp(fraction, 0.0, 1.0));
    Camera& camera = VLMZazever::camera;
    const Vector3f position = m_animation->getPosition();
    camera.setPosition(position.x, position.y, position.z);
    camera.setPitch(m_animation->getPitch());
    camera.setHeading(m_animation->getHeading());
    camera.apply();
}

void CameraAnimator::update(unsigned int milliseconds)
{
    if (m_animation == nullptr)
        return;
    // Both ends belong to the span: from 1000 to 3000, a time of 1500 gives 500 / 2000 = 0.25. If
    // the end lies before the start, every time is rejected.
    const unsigned int start = m_start.getTotalMilliseconds();
    const unsigned int end = m_end.getTotalMilliseconds();
    if (milliseconds < start || milliseconds > end)
        return;
    // A span of one instant would divide 0 by 0; it plays the path's start.
    const double fraction =
        end > start ? (double(milliseconds) - double(start)) / (double(end) - double(start)) : 0.0;
    update(fraction);
}
