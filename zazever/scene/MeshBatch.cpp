/*
 * Collects scene objects and draws the visible ones, in the order they were added, between one
 * bind and one unbind of a shared mesh. The constructor leaves the mesh null, so setMesh() must
 * come before draw().
 */
#include "zazever/scene/MeshBatch.h"

#include "zazever/scene/SceneMesh.h"
#include "zazever/scene/SceneObject.h"
#include "zazever/base/VLMAssert.h"

MeshBatch::MeshBatch() : mesh(nullptr) {}

void MeshBatch::setMesh(SceneMesh* m)
{
    mesh = m;
}

SceneMesh* MeshBatch::getMesh() const
{
    return mesh;
}

void MeshBatch::addObject(SceneObject* object)
{
    objects.push_back(object);
}

SceneObject* MeshBatch::getObject(int index) const
{
    VLM_ASSERT(index >= 0 && index < getObjectCount());
    return objects[index];
}

int MeshBatch::getObjectCount() const
{
    return static_cast<int>(objects.size());
}

void MeshBatch::draw()
{
    mesh->bind();
    for (SceneObject* object : objects) {
        if (object->isVisible()) {
            object->drawInBatch();
        }
    }
    mesh->unbind();
}
