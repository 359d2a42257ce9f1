/*
 * Fills one scene and then walks it each frame. Adding an object enters the same pointer in a list
 * that owns it, in a name map and, when it has no parent, among the roots, from which update and
 * the draw calls recurse through the tree. Mesh batches and the bounding box are worked out from
 * the object list on request, so they show its state at that moment and need another build after
 * later additions.
 */
#include "zazever/scene/VLMScene.h"

#include "zazever/gl/BoxOutline.h"
#include "zazever/scene/Light.h"
#include "zazever/scene/Material.h"
#include "zazever/scene/MeshBatch.h"
#include "zazever/scene/NodeAnimation.h"
#include "zazever/base/OpenGL.h"
#include "zazever/scene/SceneCamera.h"
#include "zazever/scene/SceneMesh.h"
#include "zazever/scene/SceneObject.h"
#include "zazever/base/VLMAssert.h"

#include <cstddef>
#include <iostream>

// The assertions name this file and fixed lines: the engine's documented report for a scene
// element the program requires, or a name the program repeats.
static const char* const kFile = "zazever/VLMScene";

namespace {

template <typename T>
void deleteValues(std::map<std::string, T*>& m)
{
    for (typename std::map<std::string, T*>::iterator it = m.begin(); it != m.end(); ++it) {
        delete it->second;
    }
    m.clear();
}

// The line is the number the assertion reports, which tells the callers apart. assertionFailed
// must not return, since the end iterator would be dereferenced next.
template <typename T>
T* findOrFail(std::map<std::string, T*>& m, const std::string& name, int line)
{
    typename std::map<std::string, T*>::iterator it = m.find(name);
    if (it == m.end()) {
        vlm::assertionFailed("0", kFile, line);
    }
    return it->second;
}

}  // namespace

VLMScene::VLMScene() {}

VLMScene::~VLMScene()
{
    // Objects are deleted through this list alone; objectsByName and rootObjects hold the same
    // pointers and must not free them again.
    for (SceneObject* obj : objectList) {
        delete obj;
    }
    objectList.clear();
    deleteValues(camerasByName);
    deleteValues(animationsByName);
    deleteValues(materialsByName);
    deleteValues(lightsByName);
    deleteBatches();
    for (SceneMesh* mesh : meshes) {
        delete mesh;
    }
    for (NodeAnimation* anim : animations) {
        delete anim;
    }
}

void VLMScene::addObject(SceneObject* obj)
{
    VLM_ASSERT_AT(obj != NULL, kFile, 256);
    // The name is read here, so the null check has to come first. The map keeps the name the
    // object has now; a later setName does not move the entry.
    VLM_ASSERT_AT(!objectExists(obj->getName()), kFile, 257);
    objectList.push_back(obj);
    objectsByName[obj->getName()] = obj;
    // The parent must be set before the object is added: one linked later would stay among the
    // roots and be walked from there as well.
    if (obj->getParent() == nullptr) {
        rootObjects.push_back(obj);
    }
}

SceneObject* VLMScene::addObjectCopy(SceneObject* source, const std::string& newName,
                                     SceneObject* parent)
{
    SceneObject* copy = source->clone(newName);
    // Set before addObject, which would otherwise go by the source's parent when deciding whether
    // the copy is a root.
    if (parent) {
        copy->setParent(parent);
    }
    addObject(copy);
    // The clone starts with the source's own children in its list, so each slot is overwritten
    // with a copy of that child. Names nest: copying an object with two children as "b" gives
    // "b_c0" and "b_c1", and the first child of "b_c0" becomes "b_c0_c0". Each of these names must
    // still be free.
    for (int i = 0; i < source->getChildCount(); ++i) {
        SceneObject* childCopy =
            addObjectCopy(source->getChild(i), newName + "_c" + std::to_string(i), copy);
        copy->setChild(childCopy, i);
    }
    return copy;
}

void VLMScene::addCamera(const std::string& name, SceneCamera* camera)
{
    if (cameraExists(name)) {
        vlm::assertionFailed("0", kFile, 242);
    }
    camerasByName[name] = camera;
}

void VLMScene::addAnimation(const std::string& name, NodeAnimation* animation)
{
    if (animationExists(name)) {
        vlm::assertionFailed("0", kFile, 199);
    }
    animationsByName[name] = animation;
    // The name is matched only at this moment, so the object or camera has to be in the scene
    // already. When both carry the name, the object alone gets the animation.
    if (objectExists(name)) {
        objectsByName[name]->setAnimation(animation);
    } else if (cameraExists(name)) {
        camerasByName[name]->setAnimation(animation);
    }
}

void VLMScene::addLight(const std::string& name, Light* light)
{
    VLM_ASSERT_AT(!lightExists(name), kFile, 298);
    lightsByName[name] = light;
}

void VLMScene::addMaterial(const std::string& name, Material* material)
{
    VLM_ASSERT_AT(!materialExists(name), kFile, 312);
    materialsByName[name] = material;
}

void VLMScene::takeMesh(SceneMesh* mesh)
{
    // Hand each mesh over once: the destructor deletes every entry, so a repeated pointer would be
    // freed twice.
    meshes.push_back(mesh);
}

void VLMScene::takeAnimation(NodeAnimation* animation)
{
    // An animation belongs either here or in addAnimation, not in both, because the destructor
    // deletes the contents of both containers.
    animations.push_back(animation);
}

void VLMScene::computeBoundingBox()
{
    if (objectList.empty()) {
        return;
    }
    // Starting from the first object rather than from zero keeps the origin out of the box unless
    // an object reaches it. Boxes spanning 2 to 3 and 5 to 6 in x give 2 to 6; an object without a
    // mesh reports (0, 0, 0) and widens that to 0 to 6.
    boundsMin = objectList[0]->getBoundsMin();
    boundsMax = objectList[0]->getBoundsMax();
    for (size_t i = 1; i < objectList.size(); ++i) {
        const Vector3f lo = objectList[i]->getBoundsMin();
        const Vector3f hi = objectList[i]->getBoundsMax();
        for (int c = 0; c < 3; ++c) {
            if (lo[c] < boundsMin[c]) {
                boundsMin[c] = lo[c];
            }
            if (hi[c] > boundsMax[c]) {
                boundsMax[c] = hi[c];
            }
        }
    }
}

void VLMScene::deleteBatches()
{
    for (std::map<SceneMesh*, MeshBatch*>::iterator it = meshBatches.begin();
         it != meshBatches.end(); ++it) {
        delete it->second;
    }
    meshBatches.clear();
}

void VLMScene::buildMeshBatches()
{
    // Dropping the old batches first makes a rebuild start empty, so no object ends up in a batch
    // twice.
    deleteBatches();
    for (SceneObject* obj : objectList) {
        SceneMesh* mesh = obj->getMesh();
        if (!mesh) {
            continue;
        }
        // The reference is to the map's own slot, which is null the first time a mesh is met, so
        // the new batch is stored through it. Two objects with one mesh, one with another and one
        // with none give two batches.
        MeshBatch*& batch = meshBatches[mesh];
        if (!batch) {
            batch = new MeshBatch();
            batch->setMesh(mesh);
        }
        batch->addObject(obj);
    }
}

void VLMScene::resolveTextures()
{
    // Goes by object, so a material shared by several objects is handled once for each of them,
    // and one that no object uses is not reached.
    for (SceneObject* obj : objectList) {
        obj->resolveTexture();
    }
}

bool VLMScene::objectExists(const std::string& name) const
{
    return objectsByName.find(name) != objectsByName.end();
}

bool VLMScene::cameraExists(const std::string& name) const
{
    return camerasByName.find(name) != camerasByName.end();
}

bool VLMScene::animationExists(const std::string& name) const
{
    return animationsByName.find(name) != animationsByName.end();
}

bool VLMScene::lightExists(const std::string& name) const
{
    return lightsByName.find(name) != lightsByName.end();
}

bool VLMScene::materialExists(const std::string& name) const
{
    return materialsByName.find(name) != materialsByName.end();
}

SceneObject* VLMScene::getObject(const std::string& name)
{
    return findOrFail(objectsByName, name, 270);
}

SceneObject* VLMScene::getObject(unsigned int i)
{
    // The index is unsigned, so a negative one fails here too.
    if (!(i < objectList.size())) {
        vlm::assertionFailed("i >= 0 && i < objectList.size()", kFile, 276);
    }
    return objectList[i];
}

int VLMScene::getObjectCount() const
{
    return static_cast<int>(objectList.size());
}

SceneCamera* VLMScene::getCamera(const std::string& name)
{
    return findOrFail(camerasByName, name, 236);
}

NodeAnimation* VLMScene::getAnimation(const std::string& name)
{
    return findOrFail(animationsByName, name, 220);
}

Light* VLMScene::getLight(const std::string& name)
{
    return findOrFail(lightsByName, name, 292);
}

Material* VLMScene::getMaterial(const std::string& name)
{
    return findOrFail(materialsByName, name, 320);
}

int VLMScene::getRootCount() const
{
    return static_cast<int>(rootObjects.size());
}

SceneObject* VLMScene::getRoot(int i) const
{
    VLM_ASSERT(i >= 0 && i < getRootCount());
    return rootObjects[i];
}

int VLMScene::getBatchCount() const
{
    return static_cast<int>(meshBatches.size());
}

MeshBatch* VLMScene::getBatch(SceneMesh* mesh) const
{
    // Using find keeps a query for an unknown mesh from adding a null batch, which drawBatches
    // would then call.
    std::map<SceneMesh*, MeshBatch*>::const_iterator it = meshBatches.find(mesh);
    return it == meshBatches.end() ? nullptr : it->second;
}

Vector3f VLMScene::getBoundsMin() const
{
    return boundsMin;
}

Vector3f VLMScene::getBoundsMax() const
{
    return boundsMax;
}

void VLMScene::setShaderInstance(ShaderInstance* instance)
{
    for (SceneObject* obj : objectList) {
        obj->setShaderInstance(instance);
    }
}

void VLMScene::setShaderInstanceForMaterial(Material* material, ShaderInstance* instance)
{
    for (SceneObject* obj : objectList) {
        // Materials are compared by pointer, not by content; a null material selects the objects
        // that have none.
        if (obj->getMaterial() == material) {
            obj->setShaderInstance(instance);
        }
    }
}

void VLMScene::setObjectShaderInstance(const std::string& name, ShaderInstance* instance)
{
    getObject(name)->setShaderInstance(instance);
}

void VLMScene::setObjectValueSource(const std::string& name, ValueSource* source)
{
    getObject(name)->setValueSource(source);
}

void VLMScene::update(float time)
{
    // Starting at the roots ensures a parent's world matrix is ready before its children need it.
    // A recursive draw afterwards replaces the stored matrices with relative ones, so update must
    // run again before drawBatches.
    for (SceneObject* root : rootObjects) {
        root->updateWorldRecursive(time, rootMatrix);
    }
}

void VLMScene::drawRoots(float time, bool force, int mode, bool noShader)
{
    for (SceneObject* root : rootObjects) {
        root->drawRecursive(time, force, mode, noShader);
    }
}

void VLMScene::draw(bool noShader)
{
    // With the time fixed at 0, animated objects stand in their pose for second 0, except those
    // whose value source replaces the time.
    drawRoots(0.0f, false, 0, noShader);
}

void VLMScene::draw(float time, int mode)
{
    drawRoots(time, false, mode, false);
}

void VLMScene::draw(float time, bool force, int mode)
{
    drawRoots(time, force, mode, false);
}

void VLMScene::drawWireframe()
{
    drawRoots(0.0f, false, 1, true);
}

void VLMScene::drawBatches()
{
    // The map is sorted by mesh address, so the drawing order is unrelated to the order of the
    // objects and can differ from run to run.
    for (std::map<SceneMesh*, MeshBatch*>::iterator it = meshBatches.begin();
         it != meshBatches.end(); ++it) {
        it->second->draw();
    }
}

void VLMScene::enableLights()
{
    glEnable(GL_LIGHTING);
    int i = 0;
    for (std::map<std::string, Light*>::iterator it = lightsByName.begin();
         it != lightsByName.end(); ++it, ++i) {
        if (i < 4) {
            // GL numbers its lights consecutively, so the offset selects the unit. With six lights
            // the first four names take units 0 to 3, and the other two print the message on every
            // call.
            it->second->enable(GL_LIGHT0 + i);
        } else {
            std::cout << "Too many light sources" << std::endl;
        }
    }
}

void VLMScene::disableLights()
{
    glDisable(GL_LIGHTING);
    for (std::map<std::string, Light*>::iterator it = lightsByName.begin();
         it != lightsByName.end(); ++it) {
        it->second->disable();
    }
}

void VLMScene::drawLights()
{
    for (std::map<std::string, Light*>::iterator it = lightsByName.begin();
         it != lightsByName.end(); ++it) {
        it->second->draw();
    }
}

void VLMScene::drawBoundingBox()
{
    // Draws the box last stored by computeBoundingBox, which does not follow animated objects.
    drawBoxOutline(boundsMin, boundsMax);
}

void VLMScene::drawBoundingBoxes()
{
    for (SceneObject* root : rootObjects) {
        root->drawBoundingBoxRecursive();
    }
}

void VLMScene::drawHierarchy(float time)
{
    for (SceneObject* root : rootObjects) {
        root->drawHierarchy(time);
    }
}

void VLMScene::drawHierarchy()
{
    drawHierarchy(0.0f);
}
