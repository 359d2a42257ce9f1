#pragma once
// A named scene object for scene tests, linked under its parent (parent and child lists both)
// and showing the mesh when one is given. The caller owns it, or hands it to a scene.
#include <string>

class SceneMesh;
class SceneObject;

namespace zztest {

SceneObject* newSceneObject(const std::string& name, SceneObject* parent = nullptr, SceneMesh* mesh = nullptr);

}  // namespace zztest
