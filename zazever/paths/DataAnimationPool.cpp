/*
 * Keeps animations in a map by alias and deletes them with the pool, so pointers from
 * getAnimation() die with it or when their alias is replaced.
 */
#include "zazever/paths/DataAnimationPool.h"

#include "zazever/paths/Animation.h"

#include <iostream>

DataAnimationPool::DataAnimationPool() : numAnimations(0) {}

DataAnimationPool::~DataAnimationPool()
{
    std::cout << "[Dispose animationPool]" << std::endl;
    for (auto& entry : m_animations)
        delete entry.second;
}

bool DataAnimationPool::animationExists(const std::string& alias) const
{
    return m_animations.count(alias) != 0;
}

Animation* DataAnimationPool::getAnimation(const std::string& alias) const
{
    auto it = m_animations.find(alias);
    return it != m_animations.end() ? it->second : nullptr;
}

void DataAnimationPool::addAnimation(const std::string& alias, Animation* animation)
{
    ++numAnimations;
    // A new alias gets a null slot, which delete ignores. Adding the same pointer again must not
    // delete it. One animation under two aliases would be deleted twice by the destructor.
    Animation*& slot = m_animations[alias];
    if (slot != animation)
        delete slot;
    slot = animation;
}

int DataAnimationPool::size() const
{
    return numAnimations;
}

std::string DataAnimationPool::toString() const
{
    std::string s = "AnimationPool {\n";
    for (const auto& entry : m_animations)
        s += "    " + entry.first + " = " + (entry.second ? entry.second->toString() : "null\n");
    return s + "}\n";
}
