/*
 * Holds one key's position and angles as plain unchecked values and prints them in the order the
 * animation reader expects, pitch before heading.
 */
#include "zazever/paths/AnimationKeyframe.h"

#include <iostream>

AnimationKeyframe::AnimationKeyframe() : m_heading(0.0f), m_pitch(0.0f) {}

// Pitch comes before heading here, the reverse of the member order.
AnimationKeyframe::AnimationKeyframe(const Vector3f& position, float pitch, float heading)
    : m_position(position), m_heading(heading), m_pitch(pitch)
{
}

AnimationKeyframe::~AnimationKeyframe() = default;

void AnimationKeyframe::setPosition(float x, float y, float z)
{
    m_position.set(x, y, z);
}

void AnimationKeyframe::print() const
{
    std::cout << "pos " << m_position.x << " " << m_position.y << " " << m_position.z
              << std::endl;
    std::cout << "rot " << m_pitch << " " << m_heading << std::endl;
}
