// The scene's structure without GL: adding, lookups and their assertions, bounds, batches,
// copies, animations by name, shader instances.
#include "zazever/scene/Light.h"
#include "zazever/scene/Material.h"
#include "zazever/scene/MeshBatch.h"
#include "zazever/scene/NodeAnimation.h"
#include "zazever/scene/SceneCamera.h"
#include "zazever/scene/SceneMesh.h"
#include "zazever/scene/SceneObject.h"
#include "zazever/scene/VLMScene.h"

#include "tests/support/Death.h"
#include "tests/support/NewSceneObject.h"

#include <gtest/gtest.h>

namespace {

using zztest::newSceneObject;

// Only an object without a parent becomes a root. The child is added separately, because its link
// to the parent does not enter it in the scene's own list.
TEST(VLMScene, ObjectsRootsAndLookups)
{
    VLMScene scene;
    SceneObject* root = newSceneObject("root");
    SceneObject* child = newSceneObject("child", root);
    scene.addObject(root);
    scene.addObject(child);
    EXPECT_EQ(scene.getObjectCount(), 2);
    EXPECT_EQ(scene.getRootCount(), 1);
    EXPECT_EQ(scene.getRoot(0), root);
    EXPECT_EQ(scene.getObject("child"), child);
    // Indexes follow the order of adding, so the child is number 1.
    EXPECT_EQ(scene.getObject(1u), child);
    EXPECT_TRUE(scene.objectExists("root"));
    // Names are compared exactly, including upper and lower case.
    EXPECT_FALSE(scene.objectExists("Root"));
    // Objects and cameras are kept under separate names, so an object's name says nothing about
    // cameras.
    EXPECT_FALSE(scene.cameraExists("root"));
}

TEST(VLMScene, FailedRequirementsEndTheProgram)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing and get the scene
        // as their argument. Index -1 becomes the largest unsigned value and so fails the same
        // upper-bound check as index 1.
        void (*call)(VLMScene&);
        const char* message;
    } cases[] = {
        {"object index = count", [](VLMScene& s) { s.getObject(1u); },
         "i >= 0 && i < objectList.size\\(\\), file zazever/VLMScene, line 276"},
        {"object index -1", [](VLMScene& s) { s.getObject(static_cast<unsigned int>(-1)); },
         "i >= 0 && i < objectList.size\\(\\), file zazever/VLMScene, line 276"},
        {"object name", [](VLMScene& s) { s.getObject("nope"); }, "0, file zazever/VLMScene, line 270"},
        {"repeated object name", [](VLMScene& s) { s.addObject(newSceneObject("only")); },
         "!objectExists\\(obj->getName\\(\\)\\), file zazever/VLMScene, line 257"},
        {"null object", [](VLMScene& s) { s.addObject(nullptr); }, "obj != NULL, file zazever/VLMScene, line 256"},
        {"camera", [](VLMScene& s) { s.getCamera("c"); }, "0, file zazever/VLMScene, line 236"},
        {"repeated camera", [](VLMScene& s) { s.addCamera("c", new SceneCamera("c")); s.addCamera("c", nullptr); },
         "0, file zazever/VLMScene, line 242"},
        {"animation", [](VLMScene& s) { s.getAnimation("a"); }, "0, file zazever/VLMScene, line 220"},
        {"repeated animation", [](VLMScene& s) { s.addAnimation("a", new NodeAnimation()); s.addAnimation("a", nullptr); },
         "0, file zazever/VLMScene, line 199"},
        {"light", [](VLMScene& s) { s.getLight("l"); }, "0, file zazever/VLMScene, line 292"},
        {"repeated light", [](VLMScene& s) { s.addLight("l", new Light()); s.addLight("l", nullptr); },
         "!lightExists\\(name\\), file zazever/VLMScene, line 298"},
        {"material", [](VLMScene& s) { s.getMaterial("m"); }, "0, file zazever/VLMScene, line 320"},
        {"repeated material", [](VLMScene& s) { s.addMaterial("m", new Material()); s.addMaterial("m", nullptr); },
         "!materialExists\\(name\\), file zazever/VLMScene, line 312"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a fresh scene, so a name added by one cannot count as a repeat in another.
        VLMScene scene;
        // This one object makes 1 the first index out of range and "only" a name that is already
        // taken.
        scene.addObject(newSceneObject("only"));
        // In the repeated-name cases the second value is null, yet the message is about the name:
        // the name is checked before the pointer is used.
        ZZ_EXPECT_DEATH_STDOUT(c.call(scene), std::string("Assertion failed: ") + c.message);
    }
}

// An object without mesh contributes a box of zero size at the origin, not at its own position.
// The child covers x 4 to 6, y 1 to 3 and z -1 to 1, and the parent's zeros pull the lower x and y
// down to 0.
TEST(VLMScene, BoundingBoxIncludesObjectsWithoutMesh)
{
    SceneMesh mesh;
    mesh.setBoundsMin(-1, -1, -1);
    mesh.setBoundsMax(1, 1, 1);
    VLMScene scene;
    scene.computeBoundingBox();  // no objects: stays zero
    EXPECT_EQ(scene.getBoundsMax().x, 0.0f);
    SceneObject* parent = newSceneObject("parent");
    parent->setLocalPosition(0, 2, 0);
    SceneObject* child = newSceneObject("child", parent, &mesh);
    child->setLocalPosition(5, 0, 0);
    scene.addObject(parent);
    scene.addObject(child);
    // The box is stored, not kept up to date, so it has to be computed again after objects are
    // added or moved.
    scene.computeBoundingBox();
    const Vector3f lo = scene.getBoundsMin(), hi = scene.getBoundsMax();
    EXPECT_EQ(lo.x, 0.0f);
    EXPECT_EQ(lo.y, 0.0f);
    EXPECT_EQ(lo.z, -1.0f);
    EXPECT_EQ(hi.x, 6.0f);
    EXPECT_EQ(hi.y, 3.0f);
    EXPECT_EQ(hi.z, 1.0f);
}

// There is one batch per mesh in use, holding its objects in the order they were added. An object
// without mesh belongs to no batch.
TEST(VLMScene, BatchesGroupObjectsByMesh)
{
    SceneMesh* shared = new SceneMesh();
    SceneMesh* single = new SceneMesh();
    VLMScene scene;
    scene.takeMesh(shared);
    scene.takeMesh(single);
    SceneObject* a = newSceneObject("a", nullptr, shared);
    SceneObject* b = newSceneObject("b", nullptr, single);
    SceneObject* c = newSceneObject("c", nullptr, shared);
    scene.addObject(a);
    scene.addObject(b);
    scene.addObject(c);
    scene.addObject(newSceneObject("empty"));
    // The second pass would find four objects under the shared mesh if building added to the old
    // batches instead of replacing them.
    for (int pass = 0; pass < 2; ++pass) {  // a rebuild gives the same grouping
        scene.buildMeshBatches();
        ASSERT_EQ(scene.getBatchCount(), 2);
        MeshBatch* batch = scene.getBatch(shared);
        // Checked with ASSERT because the next lines go through the pointer.
        ASSERT_NE(batch, nullptr);
        ASSERT_EQ(batch->getObjectCount(), 2);
        EXPECT_EQ(batch->getObject(0), a);
        EXPECT_EQ(batch->getObject(1), c);
        // The object added between the two sharers went to its own batch and did not split theirs.
        EXPECT_EQ(scene.getBatch(single)->getObjectCount(), 1);
    }
}

// Copying goes down the whole tree and names each copy after its parent's copy and its child
// index: "k0" becomes "copy_c0" and its child "g" becomes "copy_c0_c0". Since names must be
// unique, a scene that already has one of these names cannot take the copy.
TEST(VLMScene, AddObjectCopyCopiesTheSubtree)
{
    VLMScene scene;
    SceneObject* source = newSceneObject("src");
    SceneObject* kid0 = newSceneObject("k0", source);
    newSceneObject("g", kid0);
    newSceneObject("k1", source);
    scene.addObject(source);
    scene.addObject(kid0);
    // Every node of the tree is entered in the scene by hand, which makes four objects before
    // copying.
    scene.addObject(kid0->getChild(0));
    scene.addObject(source->getChild(1));

    SceneObject* copy = scene.addObjectCopy(source, "copy", nullptr);
    // Four originals and four copies.
    EXPECT_EQ(scene.getObjectCount(), 8);
    EXPECT_TRUE(scene.objectExists("copy_c0"));
    EXPECT_TRUE(scene.objectExists("copy_c1"));
    EXPECT_TRUE(scene.objectExists("copy_c0_c0"));
    EXPECT_EQ(scene.getRootCount(), 2);  // the source had no parent, so the copy is a root
    // Unlike clone, which shares the children, the copy's links lead to the new objects, and the
    // originals keep their own parent.
    EXPECT_EQ(copy->getChild(0), scene.getObject("copy_c0"));
    EXPECT_EQ(scene.getObject("copy_c0")->getParent(), copy);
    EXPECT_EQ(kid0->getParent(), source);

    SceneObject* under = scene.addObjectCopy(kid0, "under", source);
    EXPECT_EQ(under->getParent(), source);
    EXPECT_EQ(scene.getRootCount(), 2);
    // The link goes one way: the copy knows its parent, but the parent's children are still the
    // two originals. A walk down from the parent does not reach the copy.
    EXPECT_EQ(source->getChildCount(), 2);  // not entered in the parent's children
}

// addAnimation uses its name twice, as the key for getAnimation and to find who is to play it.
// Objects are tried first, so with both an object and a camera called "door" the camera gets
// nothing.
TEST(VLMScene, AnimationGoesToTheObjectBeforeTheCamera)
{
    VLMScene scene;
    SceneObject* door = newSceneObject("door");
    scene.addObject(door);
    SceneCamera* camera = new SceneCamera("door");
    scene.addCamera("door", camera);
    SceneCamera* cam2 = new SceneCamera("cam");
    scene.addCamera("cam", cam2);
    NodeAnimation* a = new NodeAnimation();
    NodeAnimation* b = new NodeAnimation();
    // The object and cameras are already in the scene here, so the animation finds its target at
    // the moment it is added.
    scene.addAnimation("door", a);
    scene.addAnimation("cam", b);
    EXPECT_EQ(door->getAnimation(), a);
    EXPECT_EQ(camera->getAnimation(), nullptr);
    EXPECT_EQ(cam2->getAnimation(), b);
    EXPECT_EQ(scene.getAnimation("door"), a);
}

TEST(VLMScene, ShaderInstancesByObjectAndMaterial)
{
    VLMScene scene;
    Material* red = new Material();
    scene.addMaterial("red", red);
    SceneObject* a = newSceneObject("a");
    SceneObject* b = newSceneObject("b");
    a->setMaterial(red);
    scene.addObject(a);
    scene.addObject(b);
    // Two made-up addresses serve as distinct marks. This works as long as the scene only stores
    // the pointers and neither calls nor deletes the instances, even when it is destroyed.
    ShaderInstance* one = reinterpret_cast<ShaderInstance*>(0x10);  // only compared, never used
    ShaderInstance* two = reinterpret_cast<ShaderInstance*>(0x20);
    // Gives the instance to every object. The calls after it override single objects, so the
    // general one has to come first.
    scene.setShaderInstance(one);
    EXPECT_EQ(b->getShaderInstance(), one);
    scene.setShaderInstanceForMaterial(red, two);
    EXPECT_EQ(a->getShaderInstance(), two);
    // "b" has no material, so the change for "red" passes it by.
    EXPECT_EQ(b->getShaderInstance(), one);
    scene.setObjectShaderInstance("b", two);
    EXPECT_EQ(b->getShaderInstance(), two);
}

}  // namespace
