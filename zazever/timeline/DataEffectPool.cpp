/*
 * Keeps effects in a map sorted by name and owns those in it: the destructor deletes each one.
 * Indexes follow name order, so adding or removing an effect can shift the index of others.
 */
#include "zazever/timeline/DataEffectPool.h"

#include "zazever/timeline/Effect.h"

#include <iostream>
#include <iterator>

DataEffectPool::DataEffectPool() {}

DataEffectPool::~DataEffectPool() {
    std::cout << "[Dispose effectPool]" << std::endl;
    for (std::map<std::string, Effect*>::iterator it = m_effects.begin(); it != m_effects.end(); ++it)
        delete it->second;
}

int DataEffectPool::size() const {
    return static_cast<int>(m_effects.size());
}

std::string DataEffectPool::toString() const {
    std::string text = "EffectPool {\n";
    for (std::map<std::string, Effect*>::const_iterator it = m_effects.begin(); it != m_effects.end(); ++it)
        text += "    " + it->first + " = Effect\n";
    return text + "}\n";
}

bool DataEffectPool::effectExists(const std::string& name) const {
    return m_effects.count(name) != 0;
}

Effect* DataEffectPool::getEffect(const std::string& name) {
    return m_effects[name];
}

void DataEffectPool::addEffect(const std::string& name, Effect* effect) {
    Effect*& slot = m_effects[name];
    // Adding the same pointer again must not delete it, or the slot would keep a freed effect. A
    // new name starts with a null slot, whose deletion does nothing.
    if (slot != effect)
        delete slot;
    slot = effect;
}

std::string DataEffectPool::getNameByIndex(int index) const {
    // With three effects, 0 to 2 are valid; -1 and 3 give an empty string.
    if (index < 0 || index >= static_cast<int>(m_effects.size()))
        return std::string();
    std::map<std::string, Effect*>::const_iterator it = m_effects.begin();
    std::advance(it, index);
    return it->first;
}

void DataEffectPool::removeEffect(const std::string& name) {
    m_effects.erase(name);
}
