// Reading 3D-object files and their keyframe files into scenes, from loose files and from the
// archive, with fixtures from the objwrite writer; the failure messages; drawing what was read.
#include "zazever/scene/DataObjectPool.h"
#include "zazever/gl/DataTexturePool.h"
#include "zazever/files/FileSystem.h"
#include "zazever/scene/Light.h"
#include "zazever/scene/Material.h"
#include "zazever/scene/MeshBatch.h"
#include "zazever/scene/NodeAnimation.h"
#include "zazever/scene/ObjectLoader.h"
#include "zazever/scene/SceneCamera.h"
#include "zazever/scene/SceneMesh.h"
#include "zazever/scene/SceneObject.h"
#include "zazever/gl/Shader.h"
#include "zazever/scene/ShaderInstance.h"
#include "zazever/gl/Texture.h"
#include "zazever/scene/VLMScene.h"
#include "zazever/base/VLMZazever.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/FlatScreen.h"
#include "tests/support/GLTest.h"
#include "tests/support/TestArchive.h"
#include "tools/objwrite/ObjectFileWriter.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace objwrite;

// A fresh folder with resources/objects/ below it, made the working folder for the test.
class ObjectLoaderTest : public zztest::GLTest {
protected:
    // The base SetUp runs first. The working folder is then moved into the scratch folder, so the
    // relative resources/objects/ paths the reader uses resolve inside it.
    void SetUp() override
    {
        zztest::GLTest::SetUp();
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/objectloader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // Kept so that TearDown can step out of the scratch folder before deleting it.
        oldCwd = cwd;
        ASSERT_EQ(chdir(root.c_str()), 0);
        // The list is global and loading a file adds to it. Without this, definitions from an
        // earlier test would upset the counts checked below.
        VLMZazever::textureDefinitions.clear();
        loadMode = FILE_MODE_DISK;
    }
    // Puts the global state back and leaves the scratch folder before removing it. The base
    // TearDown comes last, after the buffer call that needs its GL context.
    void TearDown() override
    {
        loadMode = FILE_MODE_DISK;
        VLMZazever::textureDefinitions.clear();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        ASSERT_EQ(chdir(oldCwd.c_str()), 0);
        std::system(("rm -rf '" + root + "'").c_str());
        zztest::GLTest::TearDown();
    }
    // Writes resources/objects/<name> (and <name>.kf when keys are given) below folder.
    static void write(const std::string& folder, const std::string& name, const std::string& object,
                      const std::string* keys = nullptr)
    {
        // A fatal assertion returns only from this helper. The calling test carries on, and then
        // fails at the load of the missing file.
        ASSERT_TRUE(zztest::writeTestFile(folder + "/resources/objects/" + name, object));
        if (keys) {
            ASSERT_TRUE(zztest::writeTestFile(folder + "/resources/objects/" + name + ".kf", *keys));
        }
    }
    // Loads objectsPath + name; fails the test with the reader's message when it is not loaded.
    static VLMScene* load(const std::string& name)
    {
        // The reader is local and is gone on return, so the scene must stand without it. The
        // caller owns the scene and deletes it.
        ObjectLoader reader(objectsPath + name);
        VLMScene* scene = reader.load();
        // The fatal ASSERT macros need a function returning void, so a failed load is only
        // recorded here. Callers that go on to use the scene check the pointer themselves.
        EXPECT_TRUE(reader.isLoaded()) << reader.getErrorMessage();
        return scene;
    }
    // The reader's message for a file that must fail.
    static std::string failure(const std::string& name)
    {
        // Checks that load() and isLoaded() agree on the failure. The message is copied out before
        // the local reader is destroyed.
        ObjectLoader reader(objectsPath + name);
        EXPECT_EQ(reader.load(), nullptr);
        EXPECT_FALSE(reader.isLoaded());
        return reader.getErrorMessage();
    }

    std::string root;
    std::string oldCwd;
};

// Expects the list of texture definitions to have been empty before the load. A fatal assertion
// ends only this function, so the caller still reaches its delete of the scene.
void checkSampleScene(VLMScene* scene)
{
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getObjectCount(), 4);
    // Ascending node ids: root 10, child 11, grandchild 12, other 13.
    EXPECT_EQ(scene->getObject(0u)->getName(), "root");
    EXPECT_EQ(scene->getObject(3u)->getName(), "other");
    // The roots are "root" and "other". The remaining two objects hang below "root" in a chain, so
    // the first and last list entries happen to be the roots.
    ASSERT_EQ(scene->getRootCount(), 2);
    SceneObject* root = scene->getObject("root");
    SceneObject* child = scene->getObject("child");
    SceneObject* grandchild = scene->getObject("grandchild");
    EXPECT_EQ(child->getParent(), root);
    ASSERT_EQ(root->getChildCount(), 1);
    EXPECT_EQ(root->getChild(0), child);
    EXPECT_EQ(grandchild->getParent(), child);
    EXPECT_TRUE(root->hasNoMesh());
    EXPECT_EQ(child->getMesh(), grandchild->getMesh());  // shared
    EXPECT_EQ(child->getMesh()->getName(), "tri");
    EXPECT_EQ(child->getMesh()->getVertexCount(), 3);
    // 32 bytes hold eight floats: three for the position, three for the normal and two for a
    // texture coordinate. The 12 bytes of the other mesh hold a position alone.
    EXPECT_EQ(child->getMesh()->getStride(), 32);
    EXPECT_EQ(scene->getObject("other")->getMesh()->getStride(), 12);
    EXPECT_EQ(root->getLocalPosition().x, 1.0f);

    ::Material* skin = scene->getMaterial("skin");
    EXPECT_EQ(child->getMaterial(), skin);
    EXPECT_EQ(skin->getTextureName(), "sample.png");
    EXPECT_EQ(skin->getSpecular().x, 0.25f);  // the file carries ambient and diffuse only
    EXPECT_EQ(scene->getObject("other")->getMaterial(), nullptr);

    ASSERT_TRUE(scene->lightExists("sun"));
    const Vector4f c = scene->getLight("sun")->getColor();
    EXPECT_FLOAT_EQ(c.x, 0.9f);
    EXPECT_FLOAT_EQ(c.z, 0.7f);
    // A light record carries three colour values, so the fourth component does not come from the
    // file and is expected to be filled with 1.
    EXPECT_EQ(c.w, 1.0f);
    ASSERT_TRUE(scene->cameraExists("cam"));

    // Keyframes are attached directly, not registered by name.
    ASSERT_NE(child->getAnimation(), nullptr);
    EXPECT_FALSE(scene->animationExists("child"));
    // The end time is a whole number in thousandths, while positions and rotations are sampled
    // with a float time. A last key at 2.0 therefore reads as 2000 here.
    EXPECT_EQ(child->getAnimation()->getEndTime(), 2000);
    const Vector3f p = child->getAnimation()->getPosition(1.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FLOAT_EQ(child->getAnimation()->getRotation(1.0f).z, 90.0f);
    ASSERT_NE(scene->getCamera("cam")->getAnimation(), nullptr);
    EXPECT_FLOAT_EQ(scene->getCamera("cam")->getAnimation()->getPosition(2.0f).y, -20.0f);

    // There is one batch for each mesh in use. "tri" is shared by child and grandchild, "flat"
    // belongs to "other", and "root" adds no batch because it has no mesh.
    EXPECT_EQ(scene->getBatchCount(), 2);
    EXPECT_EQ(scene->getBatch(child->getMesh())->getObjectCount(), 2);
    // Box: the child's triangle at (1, 2, 0) + (0..1, 0..1, 0), the grandchild's 3 above it,
    // "other" at the origin, root without mesh at (0, 0, 0).
    const Vector3f lo = scene->getBoundsMin(), hi = scene->getBoundsMax();
    // The low x comes from "other" at the origin, since the child's triangle only starts at x = 1.
    // The high corner is 1 + 1 = 2 in x, 2 + 1 = 3 in y and 0 + 3 = 3 in z.
    EXPECT_EQ(lo.x, 0.0f);
    EXPECT_EQ(hi.x, 2.0f);
    EXPECT_EQ(hi.y, 3.0f);
    EXPECT_EQ(hi.z, 3.0f);

    // The sample has a single texture record, so exactly one definition may be waiting for the
    // texture phase.
    ASSERT_EQ(VLMZazever::textureDefinitions.size(), 1u);
    const TextureDefinition& def = VLMZazever::textureDefinitions[0];
    EXPECT_EQ(def.alias, "sample.png");
    EXPECT_EQ(def.file, "sample.png");
    EXPECT_EQ(def.target, GL_TEXTURE_2D);
    EXPECT_TRUE(def.mipmapped);
}

TEST_F(ObjectLoaderTest, LoadsFromLooseFilesAndFromTheArchive)
{
    const std::string keys = keyframeBytes(sampleKeyframes());
    write(root + "/loose", "sample.obj", objectBytes(sampleScene()), &keys);
    // The archive is packed from the same folder the first load reads, so both loads see identical
    // bytes and must pass the same checks.
    ASSERT_TRUE(zztest::buildTestArchive(root + "/loose", root + "/packed/resources.7z"));

    ASSERT_EQ(chdir((root + "/loose").c_str()), 0);
    VLMScene* fromDisk = load("sample.obj");
    checkSampleScene(fromDisk);
    delete fromDisk;

    // The first load left its definition in the global list. The second check again expects
    // exactly one.
    VLMZazever::textureDefinitions.clear();
    ASSERT_EQ(chdir((root + "/packed").c_str()), 0);  // no loose files here
    // The archive has to be open before the load. It is closed before the checks, which shows that
    // the finished scene no longer needs it.
    initFileSystem(FILE_MODE_ARCHIVE);
    VLMScene* fromArchive = load("sample.obj");
    closeFileSystem();
    checkSampleScene(fromArchive);
    delete fromArchive;
}

TEST_F(ObjectLoaderTest, FailureMessagesNameTheFile)
{
    Scene v2;
    // Only the version number is wrong in this otherwise empty scene, so the version check alone
    // can refuse it.
    v2.version = 2;
    write(root, "v2.obj", objectBytes(v2));
    Scene bad = sampleScene();
    // The mesh has three positions, so 0 to 2 are valid and 3 is the first index out of range.
    bad.meshes[0].indices[0] = 3;
    write(root, "bad.obj", objectBytes(bad));
    // The track list is empty but the written count is 5, so the reader must compare the count
    // with the bytes that are left before it reads any track.
    const std::string badKeys = keyframeBytes(Keyframes{0, {}, 5});
    // The object file itself is valid and has a texture record. A bad keyframe file must still
    // refuse the whole load, so the texture may not be registered before the keyframes have been
    // accepted.
    write(root, "badkeys.obj", objectBytes(sampleScene()), &badKeys);

    EXPECT_EQ(failure("missing.obj"), "Object 'resources/objects/missing.obj' not found");
    EXPECT_EQ(failure("v2.obj"), "Invalid object version in file 'resources/objects/v2.obj', "
                                 "File version states version 2. Expected version 1.");
    EXPECT_EQ(failure("bad.obj"), "Malformed object file 'resources/objects/bad.obj': mesh 1: index 3 "
                                  "at position 0 is outside its 3 positions");
    EXPECT_EQ(failure("badkeys.obj"), "Malformed keyframe file 'resources/objects/badkeys.obj.kf': "
                                      "track count 5 is more than the file holds");
    // Nothing of a refused file reaches the texture phase.
    EXPECT_TRUE(VLMZazever::textureDefinitions.empty());
}

TEST_F(ObjectLoaderTest, VerboseLogListsEveryRecord)
{
    Scene s;
    // The mesh has texture coordinates but no normals, so each corner takes two indices, position
    // then texture coordinate. That gives the stride of 2, the texture coordinate offset of 1 and
    // 3 * 2 = 6 list entries expected below.
    s.meshes.push_back(triangle(3, "t", false, true));
    s.textures.push_back(objwrite::Texture{2, "tex", "rock.png"});
    // One node of each of two types. The log gives the reference, parent and name for the mesh
    // node, but only a type line and the matrix for the light node.
    s.nodes = {meshNode(4, 3, kNoParent, "m"), lightNode(5, 9, "l")};
    s.lights.push_back(objwrite::Light{9, 0, {1, 1, 1}});
    // A keyframe file without tracks is still valid, and its presence alone produces the last line
    // of the log.
    const std::string keys = keyframeBytes(Keyframes());
    write(root, "v.obj", objectBytes(s), &keys);
    ObjectLoader reader(objectsPath + "v.obj");
    reader.setVerbose(true);
    zztest::CapturedStdout captured;
    // The scene is deleted while output is still being captured, so the exact comparison also
    // requires the deletion to print nothing.
    delete reader.load();
    const std::string identity = "Matrix {\n  [1, 0, 0, 0]\n  [0, 1, 0, 0]\n  [0, 0, 1, 0]\n  [0, 0, 0, 1]\n}\n\n";
    EXPECT_EQ(captured.text(),
              "File version : 1\n"
              "Number of meshes : 1\n"
              "Mesh id : '3'\n"
              "Mesh name : 't'\n"
              "Vertex    : count = 3, offset = 0\n"
              "Normal    : count = 0, offset = 0\n"
              "Texcoord0 : count = 3, offset = 1\n"
              "IndexList : count = 6\n"
              "Index stride : 2\n"
              "Polygon indices : 3\n"
              "Number of textures 1\n"
              "Texture 2 : tex : rock.png\n"
              "Number of materials 0\n"
              "Number of lights 1\n"
              "--- Scene Tree ---\n"
              "Number of nodes 2\n"
              "-> Node id : 4\n"
              "-> Node type : 1\n"
              "-> Node type ref : 3\n"
              "-> Node parent : -1\n"
              "-> Node name : m\n"
              "-> Matrix : \n" + identity +
              "-> Node id : 5\n"
              "-> Node type : 3\n"
              "Light\n"
              "-> Matrix : \n" + identity +
              ".kf file found for resources/objects/v.obj\n");
}

TEST_F(ObjectLoaderTest, EmptyFileGivesAnEmptyScene)
{
    write(root, "empty.obj", objectBytes(Scene()));
    VLMScene* scene = load("empty.obj");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getObjectCount(), 0);
    // With no objects to measure, the box must collapse to zero and not keep the extreme start
    // values of a minimum and maximum search.
    EXPECT_EQ(scene->getBoundsMax().x, 0.0f);
    delete scene;
}

TEST_F(ObjectLoaderTest, DanglingReferencesAreReportedAndLoadingGoesOn)
{
    Scene s = sampleScene();
    s.nodes.push_back(meshNode(14, 7, 999, "lost"));  // mesh 7 and parent 999 do not exist
    // Mesh 8 does not exist either; the node naming it is replaced by a later one of its id, but
    // it was read, and is reported as it was.
    s.nodes.push_back(meshNode(15, 8, kNoParent, "replaced"));
    s.nodes.push_back(meshNode(15, 2, kNoParent, "replacement"));
    s.lights.push_back(objwrite::Light{4, 1, {1, 0, 0}});        // a light no node places
    Keyframes k = sampleKeyframes();
    Track t;
    // One key at time 0 is enough for a valid track. Only the target differs between the tracks
    // added below.
    t.times = {0};
    t.positions = {0, 0, 0};
    t.rotations = {0, 0, 0};
    // Pairs of target type and id. The first three name an absent object, camera and light, and
    // each gives an error. Type 9 is skipped silently although node 11 exists. The last finds
    // light 4, which was read even though no node places it, so it gives no error either.
    for (auto target : {std::pair<int, uint32_t>{0, 99}, {2, 98}, {3, 97}, {9, 11}, {3, 4}}) {
        t.objectType = target.first;
        t.objectId = target.second;
        k.tracks.push_back(t);
    }
    const std::string keys = keyframeBytes(k);
    write(root, "dangling.obj", objectBytes(s), &keys);
    zztest::CapturedStdout captured;
    VLMScene* scene = load("dangling.obj");
    const std::string out = captured.text();
    // The text is compared whole, so the order counts too: mesh errors in node order first, then
    // track errors in track order.
    EXPECT_EQ(out,
              "ERROR : Cannot find mesh 7\n"
              "ERROR : Cannot find mesh 8\n"
              "ERROR: Failed to find object with id 99\n"
              "ERROR: Failed to find camera with id 98\n"
              "ERROR: Failed to fing light with id 97\n");
    ASSERT_NE(scene, nullptr);
    SceneObject* lost = scene->getObject("lost");
    EXPECT_TRUE(lost->hasNoMesh());
    EXPECT_EQ(lost->getParent(), nullptr);  // a parent id naming no node makes a root
    ASSERT_TRUE(scene->objectExists("replacement"));
    EXPECT_FALSE(scene->getObject("replacement")->hasNoMesh());
    EXPECT_FALSE(scene->objectExists("replaced"));
    // The sample's own two roots, plus "lost" and "replacement".
    EXPECT_EQ(scene->getRootCount(), 4);
    EXPECT_FALSE(scene->lightExists("Object"));
    delete scene;  // the unplaced light went with the reader (LeakSanitizer watches)

    // Verbose: the keyframe file is announced when its tracks are attached, after the nodes.
    ObjectLoader verbose(objectsPath + "dangling.obj");
    verbose.setVerbose(true);
    zztest::CapturedStdout verboseLog;
    delete verbose.load();
    const std::string log = verboseLog.text();
    const size_t kf = log.find(".kf file found for resources/objects/dangling.obj\n");
    ASSERT_NE(kf, std::string::npos);
    // If the mesh error were missing, find would return npos, the largest size_t value, and this
    // comparison would fail as well.
    EXPECT_LT(log.find("ERROR : Cannot find mesh 7\n"), kf);
    // The search starts at the announcement, so a hit at exactly that line's length means the
    // first track error follows it directly.
    EXPECT_EQ(log.substr(kf).find("ERROR: Failed to find object with id 99\n"),
              std::string(".kf file found for resources/objects/dangling.obj\n").size());
}

TEST_F(ObjectLoaderTest, MaterialsFindTheirTexturesAfterTheTexturePhase)
{
    write(root, "sample.obj", objectBytes(sampleScene()));
    VLMScene* scene = load("sample.obj");
    ASSERT_NE(scene, nullptr);
    // The test builds the pool itself to stand in for the texture phase. resolveTextures() looks
    // there, so the pool must be filled before that call.
    VLMZazever::textureDataPool = new DataTexturePool();
    GLuint id = 0;
    glGenTextures(1, &id);
    ::Texture* tex = new ::Texture("sample.png", id);
    // The key must equal the material's texture name, which is the file name from the texture
    // record.
    VLMZazever::textureDataPool->addTexture("sample.png", tex);
    scene->resolveTextures();
    EXPECT_EQ(scene->getMaterial("skin")->getTexture(), tex);

    VLMZazever::sceneDataPool = new DataObjectPool();
    // The pool owns the scene from here on, so this test does not delete it directly.
    VLMZazever::sceneDataPool->addScene("sample", scene);
    zztest::CapturedStdout captured;
    delete VLMZazever::sceneDataPool;  // deletes the scene and its GL buffers
    // Goes after the scene pool, so the texture outlives the material that points to it.
    delete VLMZazever::textureDataPool;
    captured.text();
    // These pointers are global and would otherwise dangle into later tests.
    VLMZazever::sceneDataPool = nullptr;
    VLMZazever::textureDataPool = nullptr;
}

TEST_F(ObjectLoaderTest, LoadedSceneDrawsOnBothPaths)
{
    Scene s;
    Mesh quad;  // two triangles over the viewport, coloured by their normals
    quad.id = 1;
    quad.name = "quad";
    quad.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    quad.normals = {0, 1, 0};
    // Pairs of position and normal index. The corners 0, 1, 2 and 0, 2, 3 form the two triangles,
    // and each corner uses the single normal 0.
    quad.indices = {0, 0, 1, 0, 2, 0, 0, 0, 2, 0, 3, 0};
    s.meshes.push_back(quad);
    Node parent = transformNode(1, kNoParent, "parent");
    // The quad spans -1 to 1 in x, so under this parent it covers -0.5 to 1.5. The left quarter of
    // a viewport from -1 to 1 stays uncovered, and the pixel at column 20 is read there.
    translate(parent.matrix, 0.5f, 0, 0);
    // Node ids and mesh ids are separate: the quad's node 2 refers to mesh 1 and also to parent
    // node 1.
    s.nodes = {parent, meshNode(2, 1, 1, "quad")};
    write(root, "quad.obj", objectBytes(s));
    VLMScene* scene = load("quad.obj");
    ASSERT_NE(scene, nullptr);

    Shader shader;
    ASSERT_TRUE(shader.compileVertexShader(
        "varying vec3 n; void main() { n = gl_Normal; gl_Position = ftransform(); }"));
    ASSERT_TRUE(shader.compileFragmentShader(
        "varying vec3 n; void main() { gl_FragColor = vec4(n, 1.0); }"));
    ASSERT_TRUE(shader.link()) << shader.getLog();
    // The scene is given only a pointer to this local instance, which in turn uses the shader.
    // Both have to outlive the scene, which is deleted at the end of the test.
    ShaderInstance instance(&shader);
    scene->setShaderInstance(&instance);

    for (int path = 0; path < 2; ++path) {
        SCOPED_TRACE(path == 0 ? "recursive" : "batched");
        // Clearing before each pass keeps the second path from passing on pixels the first one
        // drew.
        zztest::flatBlackScreen();
        if (path == 0) {
            scene->draw(0.0f, 0);
        } else {
            // The batched path needs update() first, since drawBatches() takes no time. The
            // recursive draw() is given the time itself.
            scene->update(0.0f);
            scene->drawBatches();
        }
        // Moved right by half the viewport by its parent: green on the right, black on the left.
        EXPECT_EQ(zztest::readPixel(300, 120), (zztest::RGBA{0, 255, 0, 255}));
        EXPECT_EQ(zztest::readPixel(20, 120), (zztest::RGBA{0, 0, 0, 255}));
    }
    delete scene;
}

}  // namespace
