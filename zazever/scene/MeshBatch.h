#pragma once
// MeshBatch: the objects of one scene that share a SceneMesh, so that the batched draw path binds
// the mesh's buffers once for all of them (VLMScene::drawBatches).
//
// Made by VLMScene::buildMeshBatches and owned by the scene; the objects and the mesh are not
// owned. Drawing uses each object's stored world matrix, so VLMScene::update must run first.

#include <vector>

class SceneMesh;
class SceneObject;

class MeshBatch {
public:
    MeshBatch();

    void setMesh(SceneMesh* m);
    SceneMesh* getMesh() const;

    void addObject(SceneObject* object);
    SceneObject* getObject(int index) const;  // index below getObjectCount()
    int getObjectCount() const;

    // Binds the mesh, draws every visible object with its world matrix, unbinds.
    void draw();

private:
    std::vector<SceneObject*> objects;  // not owned, in the scene's object order
    SceneMesh* mesh;                    // not owned
};
