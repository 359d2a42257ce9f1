#pragma once
// DataObjectPool: the loaded 3D scenes by alias (VLMZazever::sceneDataPool).
//
// Created by the resource loader; its 3D-object phase adds one scene per object definition; the
// scene texture links and the shader cache walk them by index. Owns its scenes and deletes them
// when it is deleted (the scenes' meshes delete GL buffers, so the context must still be current).
#include "zazever/base/DataPool.h"

#include <map>
#include <string>

class VLMScene;

class DataObjectPool : public DataPool {
public:
    DataObjectPool();
    // Prints "[Dispose objectPool]", then deletes the scenes.
    ~DataObjectPool() override;

    bool sceneExists(const std::string& alias) const;
    // Null for an alias the pool lacks.
    VLMScene* getScene(const std::string& alias) const;
    // Takes ownership and counts the add in m_size; replaces (and deletes) a different scene
    // stored under the alias.
    void addScene(const std::string& alias, VLMScene* scene);
    // The scene of entry i in alias order; null outside the entries.
    VLMScene* getSceneByIndex(int i) const;
    const std::map<std::string, VLMScene*>& getSceneMap() const;

    // m_size: the number of adds, also of aliases added again.
    int size() const override;
    // "DataObjectPool {\n}\n": the scenes are not listed.
    std::string toString() const override;

private:
    std::map<std::string, VLMScene*> m_scenes;  // owned
};
