// A generated scene through the whole loading path, as a production would use it: defined by
// the production, read in the loader's 3D-object phase from loose files and from resources.7z,
// its texture loaded in the texture phase and linked, its objects given a shader instance by the
// production's shader cache, then drawn on both paths. Each run opens its own window through the
// loader, as the Demo does. Also what a repeated id names in the scene the reader builds.
#include "zazever/scene/DataObjectPool.h"
#include "zazever/gl/DataTexturePool.h"
#include "zazever/files/FileSystem.h"
#include "zazever/scene/Light.h"
#include "zazever/scene/Material.h"
#include "zazever/scene/NodeAnimation.h"
#include "zazever/scene/ObjectLoader.h"
#include "zazever/loading/ResourceDefinition.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/scene/SceneCamera.h"
#include "zazever/scene/SceneMesh.h"
#include "zazever/scene/SceneObject.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Shader.h"
#include "zazever/scene/ShaderCache.h"
#include "zazever/scene/ShaderInstance.h"
#include "zazever/gl/Texture.h"
#include "zazever/scene/VLMScene.h"
#include "zazever/base/VLMZazever.h"

#include "tests/support/ConnectDisplay.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/GLTest.h"
#include "tests/support/TestArchive.h"
#include "tests/testprod/TestProductionFiles.h"
#include "tests/testprod/TestRegistry.h"
#include "tools/objwrite/ObjectFileWriter.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Defines one shader and one object file and no texture, so a texture can reach the loader only
// through the object file.
class SceneProduction : public ResourceDefinition {
public:
    void setup(ScreenSettings& settings) override
    {
        // Must match the viewport set in the test, whose pixel reads reach up to row 235.
        settings.setSize(320, 240);
        settings.setFullscreen(false);
        settings.setVSync(false);
        settings.setAntialiasing(0);
    }
    void defineResources() override
    {
        // The shader's two source files, scene.vert and scene.frag, are written by writeWorld().
        addShader(ShaderDefinition{"scene", "scene", {}});
        // The first name is the key under which the test later finds the scene in the pool. The
        // second is the file name.
        addObject(FileDefinition{"world", "world.obj"});
    }
};

// Binds the material's texture along with the shader.
class TexturedInstance : public ShaderInstance {
public:
    explicit TexturedInstance(Shader* s) : ShaderInstance(s) {}
    void bind(Material* material) override
    {
        // The base class binds first, and the texture is then added to what it has set up.
        ShaderInstance::bind(material);
        // An object may have no material, and a material may have no texture linked yet. In both
        // cases only the shader is bound.
        if (material && material->getTexture()) {
            shader->setTexture0("tex", material->getTexture());
        }
    }
};

// The production's shader table: one textured instance for every object of every scene.
class SceneShaderCache : public ShaderCache {
public:
    // Needs the shader and the scenes to be loaded already, because it looks up the one and walks
    // through the others.
    void setup() override
    {
        ++setups;
        ShaderInstance* instance = new TexturedInstance(getShader("scene"));
        addShaderInstance("scene", instance);
        for (int i = 0; i < getSceneCount(); ++i) {
            getScene(i)->setShaderInstance(instance);
        }
    }
    // Lets the test check that the loader ran setup() exactly once.
    int setups = 0;
};

// A quad over the whole viewport under a transform node, with the texture "checker.tga" (which
// the production does not define, so the object's texture record loads it), and a keyframe track.
void writeWorld(const std::string& root)
{
    using namespace objwrite;
    Scene s;
    Mesh quad;
    quad.id = 1;
    quad.name = "quad";
    quad.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    quad.normals = {0, 0, 1};
    quad.texcoords = {0, 0, 1, 0, 1, 1, 0, 1};
    // Each corner is a triple of position, normal and texture coordinate index. Corner 2, for
    // example, appends 2, 0, 2: the texture coordinates run parallel to the positions, and the one
    // normal is shared.
    for (int32_t v : {0, 1, 2, 0, 2, 3}) {
        quad.indices.insert(quad.indices.end(), {v, 0, v});
    }
    s.meshes.push_back(quad);
    s.textures.push_back(objwrite::Texture{1, "checker", "checker.tga"});
    objwrite::Material m;
    m.id = 1;
    m.name = "checkered";
    // Refers to the texture record by its id, not by its name or file.
    m.textureId = 1;
    s.materials.push_back(m);
    // The quad is node 2, using mesh 1, parent node 1 and material 1. These ids are counted
    // separately for each kind.
    s.nodes = {transformNode(1, kNoParent, "base"), meshNode(2, 1, 1, "quad", 1)};
    Keyframes k;
    Track t;
    // The track's target is the quad's node, id 2.
    t.objectType = 1;
    t.objectId = 2;
    t.times = {0.0f, 10.0f};
    // Both keys hold zeros, so the object gets an animation without being moved or turned, and
    // still fills the viewport at any time drawn.
    t.positions = {0, 0, 0, 0, 0, 0};
    t.rotations = {0, 0, 0, 0, 0, 0};
    k.tracks.push_back(t);
    ASSERT_TRUE(zztest::writeTestFile(root + "/resources/objects/world.obj", objectBytes(s)));
    ASSERT_TRUE(zztest::writeTestFile(root + "/resources/objects/world.obj.kf", keyframeBytes(k)));
    ASSERT_TRUE(zztest::writeShaderFile(root, "scene.vert",
                                        "void main() { gl_Position = ftransform(); }\n"));
    // Texel (0, 0) of level 0, whatever the fragment's place.
    ASSERT_TRUE(zztest::writeShaderFile(
        root, "scene.frag",
        "uniform sampler2D tex;\nvoid main() { gl_FragColor = texture2D(tex, vec2(0.125, 0.125)); }\n"));
}

// The parameter is the file mode, so the same test runs once on loose files and once on the
// archive.
class SceneLoading : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        zztest::resetRegistry();
        // Taken before the folder is changed, so that TearDown can return to it.
        previous = std::filesystem::current_path();
        root = zztest::makeScratchDir();
        ASSERT_TRUE(zztest::writeTestProductionFiles(root, false));
        writeWorld(root);
        // Packing comes after both writers, so the archive holds the production's files and the
        // world's.
        if (GetParam() == FILE_MODE_ARCHIVE) {
            ASSERT_TRUE(zztest::packTestProduction(root));
        }
        std::filesystem::current_path(root);
    }
    void TearDown() override
    {
        zztest::CapturedStdout out;
        // The pools go before shutdown(), because GL objects can only be deleted while there is a
        // current context. The capture around the call keeps its output out of the test log.
        loader.deletePools();
        out.text();
        // Still null if the test never got as far as creating it, and deleting null does nothing.
        delete cache;
        VLMZazever::shaderCache = nullptr;
        // The production is a member of this fixture, so the global pointer must not outlive it.
        VLMZazever::resources = nullptr;
        VLMZazever::shutdown();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
        zztest::resetRegistry();
    }

    std::string root;
    std::filesystem::path previous;
    ScreenSettings settings;
    SceneProduction production;
    // Created by the test and owned by the fixture, which deletes it only after the pools with the
    // scenes that use its instance.
    SceneShaderCache* cache = nullptr;
    ResourceLoader loader;
};

TEST_P(SceneLoading, GeneratedSceneLoadsLinksAndDraws)
{
    // The production and its cache have to be in place before loadResources() runs, since the
    // loader reaches them through these globals.
    VLMZazever::resources = &production;
    cache = new SceneShaderCache();
    VLMZazever::shaderCache = cache;
    zztest::CapturedStdout out;
    initFileSystem(GetParam());
    // The chain stops at the first failure, and the order matters: glewInit() needs the context
    // made by openScreen(), and loading needs the GL functions that glewInit() looks up.
    const bool ok = loader.createDataPools() && zztest::connectDisplay() &&
                    loader.openScreen(&settings, "Vellmar Zazevertem") &&
                    glewInit() == GLEW_OK && loader.loadResources();
    // Closed before the result is asserted, so a failed load does not leave the file system open.
    closeFileSystem();
    const std::string log = out.text();
    ASSERT_TRUE(ok) << loader.getMessage() << "\n" << log;
    // The texture phase must follow the object phase directly and begin with checker.tga, a name
    // that only reading world.obj can have supplied.
    EXPECT_NE(log.find("Loading : 'resources/objects/world.obj'\n[Loading Textures]\n"
                       "Load : resources/graphics/checker.tga\n"),
              std::string::npos)
        << log;

    VLMScene* scene = VLMZazever::sceneDataPool->getScene("world");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(cache->setups, 1);
    SceneObject* quad = scene->getObject("quad");
    ::Texture* checker = VLMZazever::textureDataPool->getTexture("checker.tga");
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(quad->getMaterial()->getTexture(), checker);
    EXPECT_EQ(quad->getShaderInstance(), cache->getShaderInstance("scene"));
    ASSERT_NE(quad->getAnimation(), nullptr);
    // The track's last key is at 10.0, and the end time is given in thousandths: 10.0 * 1000 =
    // 10000.
    EXPECT_EQ(quad->getAnimation()->getEndTime(), 10000);

    // Room for 4 by 4 texels of four bytes each.
    unsigned char texels[4 * 4 * 4];
    glBindTexture(GL_TEXTURE_2D, checker->getId());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The fragment shader samples at 0.125, which is 0.5 / 4, the centre of the first texel in a
    // texture four texels wide. The expected colour is read from the loaded texture and not
    // written into the test.
    const zztest::RGBA texel{texels[0], texels[1], texels[2], 255};
    // A clear value of 0.5 becomes 0.5 * 255 = 127.5, stored as 128.
    const zztest::RGBA grey{128, 128, 128, 255};  // the clear colour below
    // If the texel had the colour of the background, the pixel checks would pass without anything
    // being drawn.
    ASSERT_FALSE(texel == grey);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 320, 240);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With both matrices at identity, the quad's corners at -1 and 1 land exactly on the edges of
    // the viewport.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Only the colour buffer is cleared between the passes. With depth testing on, the first pass
    // could hide the second, which draws at the same depth.
    glDisable(GL_DEPTH_TEST);
    for (int path = 0; path < 2; ++path) {
        SCOPED_TRACE(path == 0 ? "recursive" : "batched");
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (path == 0) {
            scene->draw(1.0f, 0);
        } else {
            // The time lies inside the track's range of 0 to 10. The batched path takes it through
            // update(), which therefore comes first.
            scene->update(1.0f);
            scene->drawBatches();
        }
        EXPECT_EQ(zztest::readPixel(160, 120), texel);
        // A point near a corner, to show that the quad covers the whole window and not just its
        // middle.
        EXPECT_EQ(zztest::readPixel(5, 235), texel);
    }
    EXPECT_EQ(zztest::takeGLError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(BothLoadModes, SceneLoading, testing::Values(FILE_MODE_DISK, FILE_MODE_ARCHIVE),
                         [](const testing::TestParamInfo<int>& info) {
                             // Becomes part of the test's name, so the two values need distinct
                             // names of letters and digits.
                             return info.param == FILE_MODE_ARCHIVE ? "Archive" : "LooseFiles";
                         });

// ---------------------------------------------------------------------------------------------
// A repeated id within a kind: the id names the later record everywhere the file uses it, and
// the earlier one is released (the sanitizer build's leak check watches). One window for all.

// Names of the scene's objects in list order (a name lookup of a missing object asserts).
std::vector<std::string> objectNames(VLMScene& scene)
{
    std::vector<std::string> names;
    // The unsigned argument selects the lookup by position and not the one by name.
    for (int i = 0; i < scene.getObjectCount(); ++i)
        names.push_back(scene.getObject(static_cast<unsigned int>(i))->getName());
    return names;
}

struct RepeatedIdCase {
    // Used as the test name suffix, so it must be unique in the table and made of letters and
    // digits.
    const char* kind;
    void (*addLater)(objwrite::Scene& s);  // a record with an id the sample scene already uses
    // Both members are plain function pointers, so the lambdas in the table cannot capture
    // anything.
    void (*check)(VLMScene& scene);
};

const RepeatedIdCase kRepeatedIdCases[] = {
    {"Mesh", [](objwrite::Scene& s) { s.meshes.push_back(objwrite::triangle(1, "later", false, true)); },
     [](VLMScene& scene) {
         EXPECT_EQ(scene.getObject("child")->getMesh()->getName(), "later");
         EXPECT_EQ(scene.getObject("grandchild")->getMesh()->getName(), "later");
         // "other" uses a different mesh id, so the replacement must leave it alone.
         EXPECT_EQ(scene.getObject("other")->getMesh()->getName(), "flat");
     }},
    {"Texture", [](objwrite::Scene& s) { s.textures.push_back(objwrite::Texture{5, "later", "later.png"}); },
     [](VLMScene& scene) {
         EXPECT_EQ(scene.getMaterial("skin")->getTextureName(), "later.png");
         // Each record still names its file for the texture phase.
         ASSERT_EQ(VLMZazever::textureDefinitions.size(), 2u);
         EXPECT_EQ(VLMZazever::textureDefinitions[0].file, "sample.png");
         EXPECT_EQ(VLMZazever::textureDefinitions[1].file, "later.png");
     }},
    {"Material",
     [](objwrite::Scene& s) {
         // Copying the sample's material keeps its id, so the two records differ only in name.
         objwrite::Material later = s.materials[0];
         later.name = "later";
         s.materials.push_back(later);
     },
     [](VLMScene& scene) {
         EXPECT_EQ(scene.getObject("child")->getMaterial()->getName(), "later");
         EXPECT_EQ(scene.getMaterial("skin")->getName(), "skin") << "the scene keeps every material by name";
     }},
    {"Node", [](objwrite::Scene& s) { s.nodes.push_back(objwrite::meshNode(11, 2, objwrite::kNoParent, "later")); },
     [](VLMScene& scene) {
         // In id order: 10, 11, 12, 13.
         EXPECT_EQ(objectNames(scene), (std::vector<std::string>{"root", "later", "grandchild", "other"}));
         // The later node also brings its own mesh and has no parent, while the grandchild, which
         // names its parent by id 11, must now hang below it.
         SceneObject* later = scene.getObject("later");
         EXPECT_EQ(later->getMesh()->getName(), "flat");
         EXPECT_EQ(scene.getObject("grandchild")->getParent(), later);
         EXPECT_NE(later->getAnimation(), nullptr) << "the keyframe track of node 11";
     }},
    {"Camera", [](objwrite::Scene& s) { s.nodes.push_back(objwrite::cameraNode(20, "later")); },
     [](VLMScene& scene) {
         EXPECT_NE(scene.getCamera("later")->getAnimation(), nullptr) << "the keyframe track of camera 20";
         // The scene keeps every camera under its name.
         EXPECT_EQ(scene.getCamera("cam")->getAnimation(), nullptr);
     }},
    {"Light", [](objwrite::Scene& s) { s.lights.push_back(objwrite::Light{3, 1, {0.25f, 0.5f, 0.75f}}); },
     [](VLMScene& scene) {
         // The name "sun" comes from the node that places light 3. The light record has no name of
         // its own, so the replacement appears under the same one.
         Light* sun = scene.getLight("sun");
         EXPECT_EQ(sun->getType(), 1);
         EXPECT_EQ(sun->getColor().x, 0.25f);
         EXPECT_EQ(sun->getColor().z, 0.75f);
     }},
};

class RepeatedId : public testing::TestWithParam<RepeatedIdCase> {
protected:
    // Loading creates GL buffers, so a context is needed even though nothing is drawn. The window
    // is opened first, as glewInit() works only with a current context.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(zztest::connectDisplay()) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(64, 64, 32, SDL_OPENGL), nullptr) << SDL_GetError();
        ASSERT_EQ(glewInit(), GLenum(GLEW_OK));
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override
    {
        zztest::resetRegistry();
        previous = std::filesystem::current_path();
        root = zztest::makeScratchDir();
        std::filesystem::current_path(root);
        // The mode is global, and a test that ran earlier in this program may have left it on the
        // archive.
        loadMode = FILE_MODE_DISK;
    }
    void TearDown() override
    {
        // The folder is left before it is deleted, and the remembered path is the one SetUp found.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
        zztest::resetRegistry();
    }

    std::string root;
    std::filesystem::path previous;
};

TEST_P(RepeatedId, NamesTheLaterRecord)
{
    objwrite::Scene s = objwrite::sampleScene();
    // The extra record goes to the end of its list, so it is read after the sample record with the
    // same id.
    GetParam().addLater(s);
    ASSERT_TRUE(zztest::writeTestFile(root + "/resources/objects/repeat.obj", objwrite::objectBytes(s)));
    // The sample's tracks target node 11 and camera 20 by id, which is how the node and camera
    // cases can tell which record received them.
    ASSERT_TRUE(zztest::writeTestFile(root + "/resources/objects/repeat.obj.kf",
                                      objwrite::keyframeBytes(objwrite::sampleKeyframes())));

    ObjectLoader reader(objectsPath + "repeat.obj");
    // Releases the scene at the end of the test, even after a fatal assertion, while the suite's
    // window is still open.
    std::unique_ptr<VLMScene> scene(reader.load());
    // Has to be fatal, because the next line dereferences the scene.
    ASSERT_TRUE(reader.isLoaded()) << reader.getErrorMessage();
    GetParam().check(*scene);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RepeatedId, testing::ValuesIn(kRepeatedIdCases),
                         [](const testing::TestParamInfo<RepeatedIdCase>& info) { return info.param.kind; });

}  // namespace
