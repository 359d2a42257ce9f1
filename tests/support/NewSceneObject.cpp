/*
 * Builds a scene object and, given a parent, links both directions, as setParent and addChild are
 * called separately.
 */
#include "NewSceneObject.h"

#include "zazever/scene/SceneObject.h"

namespace zztest {

SceneObject* newSceneObject(const std::string& name, SceneObject* parent, SceneMesh* mesh)
{
    SceneObject* o = new SceneObject();
    o->setName(name);
    o->setMesh(mesh);
    if (parent) {
        o->setParent(parent);
        parent->addChild(o);
    }
    return o;
}

}  // namespace zztest
