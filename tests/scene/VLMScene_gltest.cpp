// Drawing scenes in the GL context: the recursive and the batched paths agree, lights,
// visibility, boxes, and shader instances binding their material and program.
#include "zazever/scene/Light.h"
#include "zazever/scene/Material.h"
#include "zazever/scene/NodeAnimation.h"
#include "zazever/scene/SceneMesh.h"
#include "zazever/scene/SceneObject.h"
#include "zazever/gl/Shader.h"
#include "zazever/scene/ShaderInstance.h"
#include "zazever/scene/VLMScene.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/FlatScreen.h"
#include "tests/support/NewSceneObject.h"
#include "tests/support/GLTest.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Records the model-view matrix and the material at every bind, instead of binding a shader.
class Recorder : public ShaderInstance {
public:
    // The null shader is never used, because both bind and unbind are overridden.
    Recorder() : ShaderInstance(nullptr) {}
    // Called by the scene just before it draws an object, when the model-view matrix already holds
    // that object's full transform. Reading it here lets two drawing paths be compared without
    // looking at pixels.
    void bind(Material* m) override
    {
        Matrix mv;
        glGetFloatv(GL_MODELVIEW_MATRIX, mv.m);
        modelViews.push_back(mv);
        materials.push_back(m);
    }
    void unbind() override {}
    std::vector<Matrix> modelViews;
    std::vector<Material*> materials;
};

// Drawing leaves a vertex buffer bound, and some tests switch lights on, so the fixture clears
// both before the base tears down.
class VLMSceneTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        zztest::GLTest::SetUp();
        zztest::flatBlackScreen();
    }
    void TearDown() override
    {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDisable(GL_LIGHTING);
        // Eight is the number of lights that every fixed-function GL must offer, so GL_LIGHT0 + i
        // is a valid name throughout.
        for (int i = 0; i < 8; ++i) {
            glDisable(GL_LIGHT0 + i);
        }
        zztest::GLTest::TearDown();
    }
};

SceneMesh* triangleMesh(VLMScene& scene)
{
    const float v[] = {-0.1f, -0.1f, 0, 0.1f, -0.1f, 0, 0, 0.1f, 0};
    SceneMesh* mesh = new SceneMesh();
    mesh->createVertexBuffer(3, 3, 0, 0, v);
    mesh->setBoundsMin(-0.1f, -0.1f, 0);
    mesh->setBoundsMax(0.1f, 0.1f, 0);
    scene.takeMesh(mesh);
    // The pointer is handed back so that several objects can share the mesh, which is what puts
    // them in one batch.
    return mesh;
}

SceneObject* add(VLMScene& scene, const std::string& name, SceneObject* parent, SceneMesh* mesh)
{
    SceneObject* o = zztest::newSceneObject(name, parent, mesh);
    scene.addObject(o);
    return o;
}

// A three-level tree with every kind of matrix source: a local matrix, a spin, a full
// animation and a rotation-only animation under translated parents.
struct Tree {
    VLMScene scene;
    NodeAnimation moving, turning;
    std::map<std::string, Recorder*> recorders;

    // Objects are added parents first, then batched, and only then given their recorders. Batches
    // group by mesh, so assigning shader instances afterwards does not make them stale.
    Tree()
    {
        SceneMesh* mesh = triangleMesh(scene);
        SceneObject* root = add(scene, "root", nullptr, mesh);
        root->setLocalPosition(0.2f, 0.1f, 0);
        // Turns 30 degrees per second about Z, so every descendant inherits a rotation that
        // changes between frames.
        root->setSpin(0, 0, 1, 30);
        SceneObject* mid = add(scene, "mid", root, mesh);
        mid->setLocalPosition(0, 0.3f, 0);
        moving.setInterpolation(NodeAnimation::LINEAR);
        // Key times are in milliseconds: at 0.5 s the x position is a quarter of the way, 0.2 *
        // 500 / 2000 = 0.05.
        moving.addPositionKey(0, Vector3f(0, 0.1f, 0));
        moving.addPositionKey(2000, Vector3f(0.2f, 0.1f, 0));
        moving.addRotationKey(0, Vector3f(0, 0, 0));
        moving.addRotationKey(2000, Vector3f(0, 0, 45));
        SceneObject* leafA = add(scene, "leafA", mid, mesh);
        leafA->setAnimation(&moving);
        // With no position keys this object takes its translation from its previous world matrix,
        // the case in which a parent's movement could leak into the next frame.
        turning.addRotationKey(0, Vector3f(0, 0, 0));
        // The last key is at 1000 ms, so the frame at 1.5 s also covers a time past the end of the
        // animation.
        turning.addRotationKey(1000, Vector3f(30, 0, 60));
        SceneObject* leafB = add(scene, "leafB", mid, mesh);
        leafB->setAnimation(&turning);
        add(scene, "other", nullptr, mesh)->setLocalPosition(-0.5f, 0, 0);
        scene.buildMeshBatches();
        for (int i = 0; i < scene.getObjectCount(); ++i) {
            SceneObject* o = scene.getObject(static_cast<unsigned int>(i));
            Recorder* r = new Recorder();
            // One recorder per object, kept by name, because the two drawing paths need not visit
            // the objects in the same order.
            recorders[o->getName()] = r;
            o->setShaderInstance(r);
        }
    }
    ~Tree()
    {
        // The recorders belong to the tree; this body runs while the scene still exists, and the
        // scene member is destroyed after it.
        for (auto& e : recorders) delete e.second;
    }
    // Drops only the matrices. The materials pile up over the frames, so materials[0] stays the
    // one from the first bind.
    void clear()
    {
        for (auto& e : recorders) {
            e.second->modelViews.clear();
        }
    }
};

// The recursive path applies each matrix while walking down the tree; the batched path computes
// the world matrices in update and then draws mesh by mesh, so update has to come before
// drawBatches. Both must give every object the same model-view matrix.
TEST_F(VLMSceneTest, RecursiveAndBatchedPathsGiveTheSameModelView)
{
    // Each path gets its own tree, because drawing changes world matrices and one path would
    // otherwise feed on the other's results.
    Tree recursive, batched;
    // The second frame starts from matrices left by the first, so an error that only builds up
    // over time is caught too.
    for (float t : {0.5f, 1.5f}) {  // two frames
        SCOPED_TRACE(testing::Message() << "time " << t);
        recursive.clear();
        batched.clear();
        // Both paths start from the identity, so the recorded matrix is the object's world
        // transform alone.
        glLoadIdentity();
        recursive.scene.draw(t, 0);
        glLoadIdentity();
        batched.scene.update(t);
        batched.scene.drawBatches();
        for (auto& e : recursive.recorders) {
            SCOPED_TRACE(e.first);
            const Recorder* a = e.second;
            const Recorder* b = batched.recorders[e.first];
            // The counts are checked before element 0 is read, and they also show that each object
            // was bound exactly once.
            ASSERT_EQ(a->modelViews.size(), 1u);
            ASSERT_EQ(b->modelViews.size(), 1u);
            for (int k = 0; k < 16; ++k) {
                EXPECT_NEAR(a->modelViews[0].m[k], b->modelViews[0].m[k], 1e-5f) << "element " << k;
            }
        }
    }
    // Objects without material bind with the default one.
    EXPECT_EQ(recursive.recorders["mid"]->materials[0], &SceneObject::defaultMaterial);
}

// Hiding "mid" also hides "leafA" below it, although the leaf's own flag is still set, because the
// walk does not go down past a hidden object.
TEST_F(VLMSceneTest, InvisibleSubtreeIsSkippedUnlessForced)
{
    Tree tree;
    tree.scene.getObject("mid")->setVisible(false, false);
    tree.scene.draw(0.0f, 0);
    EXPECT_EQ(tree.recorders["root"]->modelViews.size(), 1u);
    EXPECT_EQ(tree.recorders["mid"]->modelViews.size(), 0u);
    EXPECT_EQ(tree.recorders["leafA"]->modelViews.size(), 0u);
    // This overload's flag draws hidden objects as well, so the leaf is bound for the first time.
    tree.scene.draw(0.0f, true, 0);
    EXPECT_EQ(tree.recorders["leafA"]->modelViews.size(), 1u);
    tree.scene.draw(true);  // noShader: nothing bound
    // The root's count is 2 from the plain and the forced draw; the draw without shaders adds
    // nothing.
    EXPECT_EQ(tree.recorders["root"]->modelViews.size(), 2u);
}

TEST_F(VLMSceneTest, ObjectWithoutShaderInstanceDrawsItsRedBox)
{
    VLMScene scene;
    SceneMesh* mesh = new SceneMesh();
    // The mesh would fill the whole viewport while its bounds are only half as wide, so the pixels
    // tell whether the mesh or the box outline was drawn.
    const float v[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    mesh->createVertexBuffer(3, 3, 0, 0, v);
    mesh->setBoundsMin(-0.5f, -0.5f, 0);
    mesh->setBoundsMax(0.5f, 0.5f, 0);
    scene.takeMesh(mesh);
    add(scene, "box", nullptr, mesh);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        glClear(GL_COLOR_BUFFER_BIT);
        scene.draw(0.0f, mode);
        // The box's left edge at x = -0.5 (pixel 80) is red; the centre is not drawn.
        EXPECT_EQ(zztest::readPixel(80, 120), (zztest::RGBA{255, 0, 0, 255}));
        EXPECT_EQ(zztest::readPixel(160, 120), (zztest::RGBA{0, 0, 0, 255}));
    }
    // Drawing the box must not leave colour material on, or a later glColor would overwrite
    // material values.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

TEST_F(VLMSceneTest, AtMostFourLightsInNameOrder)
{
    VLMScene scene;
    std::vector<Light*> lights;
    // Five lights, one more than the scene enables, added out of name order.
    for (const char* name : {"e", "c", "a", "d", "b"}) {
        Light* l = new Light();
        l->setName(name);
        scene.addLight(name, l);
    }
    // The capture starts before enableLights, which prints the message as soon as it meets the
    // surplus light.
    zztest::CapturedStdout captured;
    scene.enableLights();
    EXPECT_EQ(captured.text(), "Too many light sources\n");
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + i)) << i;
    }
    EXPECT_FALSE(glIsEnabled(GL_LIGHT4));
    // Disabling has to undo the whole set: the general lighting switch and each light that was
    // enabled.
    scene.disableLights();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + i)) << i;
    }
}

TEST_F(VLMSceneTest, ShaderInstanceAppliesTheMaterialAndBindsTheProgram)
{
    Shader shader;
    ASSERT_TRUE(shader.compileVertexShader("void main() { gl_Position = ftransform(); }"));
    // The colour comes straight from GL's material state, so the pixel proves both that bind
    // applied the material and that the program was in use.
    ASSERT_TRUE(shader.compileFragmentShader(
        "void main() { gl_FragColor = gl_FrontMaterial.diffuse; }"));
    ASSERT_TRUE(shader.link()) << shader.getLog();
    ShaderInstance instance(&shader);

    VLMScene scene;
    SceneMesh* mesh = new SceneMesh();
    const float v[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    mesh->createVertexBuffer(3, 3, 0, 0, v);
    scene.takeMesh(mesh);
    Material* green = new Material();
    green->setDiffuse(0, 1, 0);
    scene.addMaterial("green", green);
    add(scene, "tri", nullptr, mesh)->setMaterial(green);
    // Set after the object was added, since the call gives the instance to the objects in the
    // scene.
    scene.setShaderInstance(&instance);
    scene.draw(0.0f, 0);
    EXPECT_EQ(zztest::readPixel(160, 120), (zztest::RGBA{0, 255, 0, 255}));
    // Starts at -1, so a query that failed to write could not pass for "no program".
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);  // unbound after the object

    scene.getObject("tri")->setMaterial(nullptr);  // the default material is red
    scene.draw(0.0f, 0);
    EXPECT_EQ(zztest::readPixel(160, 120), (zztest::RGBA{255, 0, 0, 255}));
}

// Each debug draw must pop as many matrices as it pushes. A missed pop would shift everything
// drawn later and overflow the stack after some frames.
TEST_F(VLMSceneTest, DebugDrawsLeaveTheMatrixStack)
{
    Tree tree;
    // The bounds are computed first so that drawBoundingBox has a real box to draw.
    tree.scene.computeBoundingBox();
    GLint depth = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    tree.scene.drawBoundingBox();
    tree.scene.drawBoundingBoxes();
    tree.scene.drawHierarchy();
    tree.scene.drawLights();
    tree.scene.drawWireframe();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, depth);
}

}  // namespace
