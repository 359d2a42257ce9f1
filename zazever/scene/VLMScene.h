#pragma once
// VLMScene: one loaded 3D scene: the objects of a 3D-object file with their tree, its cameras,
// materials and lights, node animations registered by name, the mesh batches of the batched draw
// path and the scene's bounding box.
//
// Built by ObjectLoader, stored and deleted by the scene pool (VLMZazever::sceneDataPool); the
// resource loader links its materials to textures (resolveTextures); the shader cache gives its
// objects shader instances. Times are in seconds.
//
// Two draw paths:
// - recursive: draw() walks the tree on GL's model-view stack; each object multiplies its own
//   matrix relative to its parent. It leaves relative matrices in the objects.
// - batched: update(time) stores every object's world matrix, then drawBatches() binds each mesh
//   once and draws its visible objects. Call update for the same time first.
//
// Ownership: the scene deletes its objects, cameras, registered animations, materials, lights and
// batches, and the meshes and animations handed to it with takeMesh / takeAnimation (the reader
// hands it everything it made). It does not own shader instances (the cache's), value sources
// (their supplier's) or textures (the texture pool's).
//
// Lookups of names that must exist and additions that repeat a name end the program with an
// assertion; test with the *Exists calls first.

#include "zazever/base/Matrix.h"
#include "zazever/base/Vector3f.h"

#include <map>
#include <string>
#include <vector>

class Light;
class Material;
class MeshBatch;
class NodeAnimation;
class SceneCamera;
class SceneMesh;
class SceneObject;
class ShaderInstance;
class ValueSource;

class VLMScene {
public:
    VLMScene();
    ~VLMScene();

    // Building. The scene takes ownership of what is added.
    void addObject(SceneObject* obj);  // a root when it has no parent
    // Copies a subtree (children named newName + "_c" + index); the copy's parent is the given one,
    // or the source's when null. The copy is not entered in that parent's children.
    SceneObject* addObjectCopy(SceneObject* source, const std::string& newName, SceneObject* parent);
    void addCamera(const std::string& name, SceneCamera* camera);
    // Registers the animation and gives it to the object of that name, else to the camera.
    void addAnimation(const std::string& name, NodeAnimation* animation);
    void addLight(const std::string& name, Light* light);
    void addMaterial(const std::string& name, Material* material);
    void takeMesh(SceneMesh* mesh);                 // owned from now on, shared by objects
    void takeAnimation(NodeAnimation* animation);   // owned, attached by the caller
    void computeBoundingBox();
    void buildMeshBatches();
    void resolveTextures();

    bool objectExists(const std::string& name) const;
    bool cameraExists(const std::string& name) const;
    bool animationExists(const std::string& name) const;
    bool lightExists(const std::string& name) const;
    bool materialExists(const std::string& name) const;

    SceneObject* getObject(const std::string& name);
    SceneObject* getObject(unsigned int i);  // in the order added
    int getObjectCount() const;
    SceneCamera* getCamera(const std::string& name);
    NodeAnimation* getAnimation(const std::string& name);
    Light* getLight(const std::string& name);
    Material* getMaterial(const std::string& name);

    int getRootCount() const;
    SceneObject* getRoot(int i) const;  // 0 <= i < getRootCount()
    int getBatchCount() const;
    MeshBatch* getBatch(SceneMesh* mesh) const;  // null when no object uses the mesh

    Vector3f getBoundsMin() const;
    Vector3f getBoundsMax() const;

    void setShaderInstance(ShaderInstance* instance);  // on every object
    void setShaderInstanceForMaterial(Material* material, ShaderInstance* instance);
    void setObjectShaderInstance(const std::string& name, ShaderInstance* instance);
    void setObjectValueSource(const std::string& name, ValueSource* source);

    // Per frame.
    void update(float time);  // world matrices for the batched path
    void draw(bool noShader);
    void draw(float time, int mode);
    void draw(float time, bool force, int mode);
    void drawWireframe();
    void drawBatches();
    void enableLights();  // lighting on with the first four lights in name order
    void disableLights();

    // Debugging aids.
    void drawLights();
    void drawBoundingBox();
    void drawBoundingBoxes();
    void drawHierarchy(float time);
    void drawHierarchy();

private:
    void drawRoots(float time, bool force, int mode, bool noShader);
    void deleteBatches();

    std::vector<SceneObject*> objectList;  // owned, in the order added
    std::map<std::string, SceneObject*> objectsByName;
    std::vector<SceneObject*> rootObjects;
    std::map<std::string, NodeAnimation*> animationsByName;  // owned
    std::map<std::string, SceneCamera*> camerasByName;       // owned
    std::map<std::string, Material*> materialsByName;        // owned
    std::map<std::string, Light*> lightsByName;              // owned
    Matrix rootMatrix;
    std::map<SceneMesh*, MeshBatch*> meshBatches;  // owned batches, by mesh identity
    Vector3f boundsMin;
    Vector3f boundsMax;
    std::vector<SceneMesh*> meshes;              // owned
    std::vector<NodeAnimation*> animations;      // owned, attached without a name
};
