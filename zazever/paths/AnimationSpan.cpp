/*
 * Rebuilds a span's start or end from a millisecond count, clearing the old time code before
 * setting it.
 */
#include "zazever/paths/AnimationSpan.h"

AnimationSpan::AnimationSpan() : m_animation(nullptr) {}

void AnimationSpan::setStart(unsigned int milliseconds)
{
    m_start.clear();
    m_start.setMilliseconds(static_cast<int>(milliseconds));
}

void AnimationSpan::setEnd(unsigned int milliseconds)
{
    m_end.clear();
    m_end.setMilliseconds(static_cast<int>(milliseconds));
}
