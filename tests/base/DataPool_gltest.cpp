// The shader, texture and FBO pools with real GL objects: dumps exactly as documented,
// replacement of an alias deleting the old GL object, lookups that never insert, bounded
// by-index lookups, and clearDirtyFBOs clearing only the dirty FBOs and binding the screen.
#include "zazever/gl/DataFBOPool.h"
#include "zazever/gl/DataShaderPool.h"
#include "zazever/gl/DataTexturePool.h"

#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Shader.h"
#include "zazever/gl/Texture.h"
#include "zazever/base/VLMZazever.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/GLTest.h"

#include <memory>
#include <string>
#include <vector>

using zztest::readPixel;
using zztest::RGBA;

namespace {

// Shaders, textures and FBOs are created in a live GL context, handed to their pools under an
// alias, and then looked up, listed, replaced and cleared. Whether a pool really deleted something
// is checked by asking GL about an id that was saved beforehand. The pools own what is added, so
// the tests do not delete those objects themselves. Some pool calls also print to standard output,
// which is captured and compared as exactly as the returned text.
Shader* linkedShader()
{
    Shader* shader = new Shader;
    EXPECT_TRUE(shader->compileVertexShader("void main() { gl_Position = ftransform(); }"));
    EXPECT_TRUE(shader->compileFragmentShader("void main() { gl_FragColor = vec4(1.0); }"));
    EXPECT_TRUE(shader->link());
    return shader;
}

// A real GL texture object (1 x 1) wrapped with the size and depth the pool adds up.
Texture* texture(const std::string& file, int width, int height, int bpp)
{
    // The GL object has a single pixel, while the wrapper is told any size the test wants. The
    // pool's memory total follows the wrapper, so large textures can be counted without being
    // allocated.
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const unsigned char pixel[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindTexture(GL_TEXTURE_2D, 0);
    Texture* t = new Texture(file, id);
    t->setSize(width, height);
    t->setBpp(bpp);
    t->setBytesPerPixel(bpp / 8);
    return t;
}

using DataShaderPoolTest = zztest::GLTest;

TEST_F(DataShaderPoolTest, EmptyPoolDumpsEmptyAndPrintsItsCount)
{
    DataShaderPool pool;
    zztest::CapturedStdout captured;
    EXPECT_EQ(pool.toString(), "ShaderPool {\n<Empty>\n}\n");
    // toString prints the count to standard output besides returning the dump, so both are
    // checked.
    EXPECT_EQ(captured.text(), "Shaders in pool : 0\n");
    EXPECT_EQ(pool.getShader("missing"), nullptr);
    EXPECT_FALSE(pool.shaderExists("missing"));
    // The size is read after the failed lookups, so an entry inserted by a lookup would show here.
    EXPECT_EQ(pool.size(), 0);
}

TEST_F(DataShaderPoolTest, DumpListsEntriesInAliasOrder)
{
    DataShaderPool pool;
    Shader* b = linkedShader();
    Shader* a = linkedShader();
    // "b" goes in first, so a dump in the order of adding would fail.
    pool.addShader("b", b);
    pool.addShader("a", a);
    zztest::CapturedStdout captured;
    EXPECT_EQ(pool.toString(), "ShaderPool {\n  a = " + a->toString() + "\n  b = " + b->toString() + "\n}\n");
    EXPECT_EQ(captured.text(), "Shaders in pool : 2\n");
    EXPECT_EQ(pool.size(), 2);
    EXPECT_EQ(pool.getShader("a"), a);
}

TEST_F(DataShaderPoolTest, ReaddingAnAliasDeletesTheOldShaderOnly)
{
    DataShaderPool pool;
    Shader* first = linkedShader();
    Shader* second = linkedShader();
    // The program id must be read now, as the first shader is deleted by the next add under the
    // same alias.
    const GLuint firstProgram = first->getProgram();
    pool.addShader("s", first);
    pool.addShader("s", second);
    // Adding the very same shader again must not delete it, or the pool would be left holding a
    // dead pointer.
    pool.addShader("s", second);
    EXPECT_FALSE(glIsProgram(firstProgram));
    EXPECT_TRUE(glIsProgram(second->getProgram()));
    EXPECT_EQ(pool.getShader("s"), second);
    EXPECT_EQ(pool.size(), 1);
}

using DataTexturePoolTest = zztest::GLTest;

TEST_F(DataTexturePoolTest, DumpOfOne256SquareTextureOf32Bits)
{
    // The pool is held by pointer so that the test can destroy it while the output is captured.
    std::unique_ptr<DataTexturePool> pool(new DataTexturePool);
    Texture* t = texture("big.png", 256, 256, 32);
    pool->addTexture("big", t);
    // 256 x 256 pixels of 4 bytes are 262144 bytes, which the dump shows as 0.25 MB of 1048576
    // bytes each.
    EXPECT_EQ(pool->getTotalMemorySize(), 262144);
    EXPECT_EQ(pool->getTotalFileSize(), 4);
    EXPECT_EQ(pool->toString(),
              "DataTexturePool {\n"
              "    total memory size : 0.25 MB - 262144 bytes\n"
              "    total file size : 3.8147e-06 mb - 4 bytes\n"
              "    numTextures = 1\n"
              "    big = " + t->toString() +
              "}\n");
    zztest::CapturedStdout captured;
    pool.reset();
    EXPECT_EQ(captured.text(), "[Dispose texturePool]\n");
}

TEST_F(DataTexturePoolTest, ReaddingAnAliasCountsTwiceListsOnceAndDeletesTheOldTexture)
{
    std::unique_ptr<DataTexturePool> pool(new DataTexturePool);
    Texture* first = texture("first.png", 2, 2, 24);
    Texture* second = texture("second.png", 4, 4, 32);
    const GLuint firstId = first->getId();
    pool->addTexture("t", first);
    pool->addTexture("t", second);
    EXPECT_FALSE(glIsTexture(firstId));
    // size() counts every texture added, including the replaced one, while the map holds one entry
    // per alias. The dump's numTextures shows the former.
    EXPECT_EQ(pool->size(), 2);
    EXPECT_EQ(pool->getTextureMap().size(), 1u);
    EXPECT_EQ(pool->getTexture("t"), second);
    EXPECT_FALSE(pool->textureFileExists("first.png"));
    EXPECT_TRUE(pool->textureFileExists("second.png"));
    // The memory total is that of the second texture alone, 4 x 4 x 4 = 64 bytes. The 12 bytes of
    // the replaced one (2 x 2 x 3) are no longer in it.
    EXPECT_EQ(pool->toString(),
              "DataTexturePool {\n"
              "    total memory size : 6.10352e-05 MB - 64 bytes\n"
              "    total file size : 3.8147e-06 mb - 4 bytes\n"
              "    numTextures = 2\n"
              "    t = " + second->toString() +
              "}\n");

    const GLuint secondId = second->getId();
    zztest::CapturedStdout captured;
    pool.reset();
    EXPECT_EQ(captured.text(), "[Dispose texturePool]\n");
    EXPECT_FALSE(glIsTexture(secondId));
}

TEST_F(DataTexturePoolTest, LookupsByAliasAndByFileName)
{
    // The capture encloses the pool's scope, so it also gets the line printed when the pool is
    // destroyed. That this is the only line shows that failed texture lookups print nothing.
    zztest::CapturedStdout captured;
    {
        DataTexturePool pool;
        Texture* b = texture("b.png", 1, 1, 24);
        Texture* a = texture("a.png", 1, 1, 24);
        pool.addTexture("b", b);
        pool.addTexture("a", a);
        // A second alias for the same file takes over that file's record.
        Texture* again = texture("a.png", 1, 1, 24);
        pool.addTexture("c", again);

        // The ids come in alias order a, b, c, although b was added first.
        EXPECT_EQ(pool.getTextureIds(), (std::vector<GLuint>{a->getId(), b->getId(), again->getId()}));
        EXPECT_EQ(pool.getTextureId("b"), b->getId());
        EXPECT_EQ(pool.getTextureId("missing"), 0u);
        EXPECT_EQ(pool.getTextureIdByFileName("a.png"), again->getId());
        EXPECT_EQ(pool.getTextureIdByFileName("missing.png"), 0u);
        EXPECT_EQ(pool.getFileMap(), (std::map<std::string, std::string>{{"a.png", "c"}, {"b.png", "b"}}));

        // Replacing "a" keeps the file record that now belongs to "c".
        pool.addTexture("a", texture("other.png", 1, 1, 24));
        EXPECT_TRUE(pool.textureFileExists("a.png"));
        EXPECT_EQ(pool.getTextureIdByFileName("a.png"), again->getId());

        EXPECT_EQ(pool.getTexture("missing"), nullptr);
        EXPECT_FALSE(pool.textureExists("missing"));
        EXPECT_EQ(pool.getTextureMap().size(), 3u);
        // Four textures have been added, b, a, c and a again, while the map above still has three
        // aliases.
        EXPECT_EQ(pool.size(), 4);

        // This overload takes a bare GL id and makes the Texture around it.
        GLuint id = 0;
        glGenTextures(1, &id);
        pool.addTexture("wrapped", "wrapped.png", id);
        EXPECT_EQ(pool.getTexture("wrapped")->getFileName(), "wrapped.png");
        EXPECT_EQ(pool.getTextureIdByFileName("wrapped.png"), id);
    }
    EXPECT_EQ(captured.text(), "[Dispose texturePool]\n");
}

// These tests need a known screen, because binding the screen must also restore its viewport. The
// settings belong to the fixture but are reached through a static pointer, so they have to be in
// place before the first bind and the pointer must be cleared before the fixture goes away.
class DataFBOPoolTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_screen.m_viewportX = 0;
        // The offset of 30 makes this viewport differ from one that simply starts at the corner,
        // so a missed restore shows up.
        m_screen.m_viewportY = 30;
        m_screen.m_viewportWidth = 320;
        m_screen.m_viewportHeight = 180;
        VLMZazever::screenSettings = &m_screen;
        FBO::bind(nullptr);
    }
    void TearDown() override
    {
        FBO::bind(nullptr);
        VLMZazever::screenSettings = nullptr;
        GLTest::TearDown();
    }

    static void fill(FBO* fbo, float r, float g, float b)
    {
        // The FBO stays bound and the clear colour stays changed afterwards; callers that depend
        // on either must set them again.
        FBO::bind(fbo);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static RGBA pixelOf(FBO* fbo)
    {
        // Reading a pixel binds the FBO and leaves it bound, so expectScreenBound has to come
        // before any call of this.
        FBO::bind(fbo);
        RGBA c = readPixel(1, 1);
        return c;
    }
    static void expectScreenBound()
    {
        // Both the class's own record of the binding and GL's real state are checked, since the
        // two could drift apart.
        EXPECT_EQ(FBO::currentFBO, 0u);
        GLint binding = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
        EXPECT_EQ(binding, 0);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 30, 320, 180}));
    }

    ScreenSettings m_screen;
};

TEST_F(DataFBOPoolTest, MissingAliasPrintsOncePerLookupAndYieldsNull)
{
    DataFBOPool pool;
    zztest::CapturedStdout captured;
    EXPECT_EQ(pool.getFBO("glow"), nullptr);
    EXPECT_EQ(pool.getFBO("glow"), nullptr);
    EXPECT_EQ(captured.text(),
              "FBO::getFBO(glow) cannot find the requested VBO\n"
              "FBO::getFBO(glow) cannot find the requested VBO\n");
    EXPECT_FALSE(pool.fboExists("glow"));
    EXPECT_EQ(pool.size(), 0);
    EXPECT_EQ(pool.toString(), "FBOPool {\n}\n");
}

TEST_F(DataFBOPoolTest, AddingOrderListsAndReplacement)
{
    DataFBOPool pool;
    FBO* b = new FBO(16, 8, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    FBO* oldA = new FBO(4, 4, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    FBO* a = new FBO(8, 8, true, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    // The id is saved before the second add under "a" deletes this FBO.
    const GLuint oldId = oldA->getId();
    pool.addFBO("b", b);
    pool.addFBO("a", oldA);
    pool.addFBO("a", a);
    EXPECT_FALSE(glIsFramebufferEXT(oldId));
    EXPECT_EQ(pool.size(), 2);
    EXPECT_EQ(pool.getFBO("a"), a);

    // The index list has one entry per add, so "a" appears twice although size() is 2. Both
    // entries lead to the new FBO; a stored pointer to the replaced one would dangle.
    const std::vector<FBO*> fbos = {pool.getFBOByIndex(0), pool.getFBOByIndex(1), pool.getFBOByIndex(2)};
    EXPECT_EQ(fbos, (std::vector<FBO*>{b, a, a}));
    const std::vector<std::string> names = {pool.getNameByIndex(0), pool.getNameByIndex(1), pool.getNameByIndex(2)};
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "a"}));
    for (int i : {-1, 3}) {
        EXPECT_EQ(pool.getFBOByIndex(i), nullptr);
        EXPECT_EQ(pool.getNameByIndex(i), "");
    }
    // The dump goes by alias, unlike the index order above, where "b" comes first.
    EXPECT_EQ(pool.toString(),
              "FBOPool {\n"
              "  a = FBO(8,8,COLOR_BUFFER,DEPTH_BUFFER)\n"
              "  b = FBO(16,8,COLOR_BUFFER)\n"
              "}\n");
}

TEST_F(DataFBOPoolTest, ClearDirtyFBOsClearsOnlyTheDirtyOnesAndBindsTheScreen)
{
    DataFBOPool pool;
    FBO* drawn = new FBO(8, 8, true, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    FBO* kept = new FBO(8, 8, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    pool.addFBO("drawn", drawn);
    pool.addFBO("kept", kept);
    // An alias may hold a null FBO, and the clearing loop has to get past it.
    pool.addFBO("none", nullptr);
    fill(drawn, 1, 0, 0);
    fill(kept, 0, 1, 0);
    // Drawing alone does not mark an FBO as dirty: "kept" was filled in the same way and must keep
    // its green.
    drawn->setDirty();

    // Clearing uses the clear colour that is current at the call, so blue in "drawn" shows that it
    // was cleared here.
    glClearColor(0, 0, 1, 1);
    pool.clearDirtyFBOs();
    expectScreenBound();
    EXPECT_FALSE(drawn->isDirty());
    EXPECT_EQ(pixelOf(drawn), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(pixelOf(kept), (RGBA{0, 255, 0, 255}));

    // Nothing dirty: no FBO is touched, and the screen is bound all the same.
    glClearColor(1, 1, 1, 1);
    // An FBO is bound first, so that the screen binding checked below has to come from
    // clearDirtyFBOs itself. White would show in either FBO if it were cleared by mistake.
    FBO::bind(kept);
    pool.clearDirtyFBOs();
    expectScreenBound();
    EXPECT_EQ(pixelOf(drawn), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(pixelOf(kept), (RGBA{0, 255, 0, 255}));
    glClearColor(0, 0, 0, 1);
}

}  // namespace
