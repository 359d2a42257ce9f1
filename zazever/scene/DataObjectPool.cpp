/*
 * Keeps scenes in a map sorted by alias, looks them up by name or position, and deletes them when
 * they are replaced or the pool goes.
 */
#include "zazever/scene/DataObjectPool.h"

#include "zazever/scene/VLMScene.h"

#include <iostream>
#include <iterator>

DataObjectPool::DataObjectPool() = default;

DataObjectPool::~DataObjectPool()
{
    std::cout << "[Dispose objectPool]" << std::endl;
    for (auto& entry : m_scenes)
        delete entry.second;
}

bool DataObjectPool::sceneExists(const std::string& alias) const
{
    return m_scenes.count(alias) != 0;
}

VLMScene* DataObjectPool::getScene(const std::string& alias) const
{
    auto it = m_scenes.find(alias);
    return it != m_scenes.end() ? it->second : nullptr;
}

void DataObjectPool::addScene(const std::string& alias, VLMScene* scene)
{
    ++m_size;
    VLMScene*& slot = m_scenes[alias];
    if (slot != scene)
        delete slot;
    slot = scene;
}

VLMScene* DataObjectPool::getSceneByIndex(int i) const
{
    // The bound is the map's size, not m_size: after adding one alias twice, size() is 2 but only
    // index 0 exists. Adding an alias that sorts earlier shifts the indices after it.
    if (i < 0 || i >= static_cast<int>(m_scenes.size()))
        return nullptr;
    return std::next(m_scenes.begin(), i)->second;
}

const std::map<std::string, VLMScene*>& DataObjectPool::getSceneMap() const
{
    return m_scenes;
}

int DataObjectPool::size() const
{
    return m_size;
}

std::string DataObjectPool::toString() const
{
    return "DataObjectPool {\n}\n";
}
