// loadTexture in both load modes, read back from GL with glGetTexImage: 2D and 1D targets,
// mipmaps, rows whose length is no multiple of 4, and palette or grey files.
#include "zazever/files/FileSystem.h"
#include "zazever/gl/TextureLoader.h"

#include "zazever/gl/Texture.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/GLTest.h"
#include "tests/support/RunFolder.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestPng.h"

#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using zztest::PngColour;
using zztest::TestPng;

namespace {

using Bytes = std::vector<unsigned char>;

// Channel values of a w x h picture that differ at every pixel and channel.
std::vector<unsigned> pattern(int w, int h, int channels)
{
    // 37 is odd, so the values run through all 256 bytes before one repeats: 11, 48, 85 and so on.
    // Swapped channels or a row read one byte off therefore show up in the comparison.
    std::vector<unsigned> v;
    for (int i = 0; i < w * h * channels; ++i)
        v.push_back((i * 37 + 11) % 256);
    return v;
}

// What GL holds at level 0: the file's rows bottom-up, tightly packed.
Bytes bottomUp(const std::vector<unsigned>& samples, int w, int h, int channels)
{
    Bytes out;
    // The last file row goes out first, while the order inside a row is kept. For the 5x3 RGB
    // picture the first byte out is sample 30, from (2 * 5) * 3.
    for (int y = h - 1; y >= 0; --y)
        for (int i = 0; i < w * channels; ++i)
            out.push_back(static_cast<unsigned char>(samples[(y * w) * channels + i]));
    return out;
}

Bytes readLevel(GLenum target, GLuint id, int level, GLenum format, int bytes)
{
    glBindTexture(target, id);
    // The 16 surplus bytes are cut off again before returning, so the result has exactly the
    // length asked for. Bytes that GL leaves unwritten stay 0xEE.
    Bytes out(bytes + 16, 0xEE);
    // GL's initial pack alignment of 4 would pad the 15-byte rows of the 5x3 RGB picture to 16,
    // and the result would no longer match the tightly packed rows of bottomUp.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, level, format, GL_UNSIGNED_BYTE, out.data());
    out.resize(bytes);
    return out;
}

// Leaves the texture bound, as readLevel does, so a check on what loadTexture left bound has to
// run before either helper.
GLint levelWidth(GLenum target, GLuint id, int level)
{
    GLint w = 0;
    glBindTexture(target, id);
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &w);
    return w;
}

// One picture file, the arguments to load it with, and what the texture must then report and hold.
// SetUp encodes png to disk; the tests compare against the fields from width on.
struct TextureCase {
    const char* file;
    TestPng png;
    GLenum target;
    bool mipmapped;
    // bpp describes the loaded texture, not the file: palette and grey pictures are expected at
    // 24, expanded to RGB.
    int width, height, bpp;
    Bytes level0;
    int lastLevel;  // the 1-pixel level of a mipmapped texture, 0 otherwise
};

std::vector<TextureCase> textureCases()
{
    const std::vector<unsigned> rgb64 = pattern(64, 32, 3);
    const std::vector<unsigned> odd = pattern(5, 3, 3);
    const std::vector<unsigned> strip = pattern(1, 256, 4);
    const std::vector<unsigned> rgba8 = pattern(8, 8, 4);
    // The palette picture holds the indexes 0 1 2 above 2 1 0 into red, green and blue, so its
    // level 0 starts with the lower row: blue, green, red. Grey 128 becomes 128, 128, 128.
    // lastLevel counts the halvings down to one pixel: 8 for a length of 256, 3 for 8.
    return {
        {"rgb64x32.png", {64, 32, PngColour::RGB, 8, rgb64}, GL_TEXTURE_2D, false, 64, 32, 24,
         bottomUp(rgb64, 64, 32, 3), 0},
        {"odd5x3.png", {5, 3, PngColour::RGB, 8, odd}, GL_TEXTURE_2D, false, 5, 3, 24, bottomUp(odd, 5, 3, 3), 0},
        {"strip.png", {1, 256, PngColour::RGBA, 8, strip}, GL_TEXTURE_1D, true, 1, 256, 32,
         bottomUp(strip, 1, 256, 4), 8},
        {"mip8.png", {8, 8, PngColour::RGBA, 8, rgba8}, GL_TEXTURE_2D, true, 8, 8, 32, bottomUp(rgba8, 8, 8, 4), 3},
        {"palette.png",
         {3, 2, PngColour::Palette, 8, {0, 1, 2, 2, 1, 0}, {255, 0, 0, 0, 255, 0, 0, 0, 255}},
         GL_TEXTURE_2D, false, 3, 2, 24,
         {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}, 0},
        {"grey.png", {3, 1, PngColour::Grey, 8, {0, 128, 255}}, GL_TEXTURE_2D, false, 3, 1, 24,
         {0, 0, 0, 128, 128, 128, 255, 255, 255}, 0},
    };
}

class LoadTextureTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_TRUE(m_folder.create("zz-textures"));
        for (const TextureCase& c : textureCases())
            ASSERT_TRUE(zztest::writeTestFile(m_folder.run + "/resources/graphics/" + c.file, zztest::encodePng(c.png)));
        ASSERT_TRUE(zztest::writeTestFile(m_folder.run + "/resources/graphics/broken.png", "not a picture"));
        // Packing waits until the pictures are written, since the tests load the same files from
        // disk and from the archive. After enter() they name them by graphicsPath, without the run
        // folder in front.
        ASSERT_TRUE(m_folder.pack());
        m_folder.enter();
    }
    void TearDown() override
    {
        // This also runs when a failed ASSERT leaves a test before its own closeFileSystem, and a
        // second time after tests that did reach it.
        closeFileSystem();
        // loadMode outlives the fixture, so the disk mode is put back for whatever test comes
        // next.
        loadMode = FILE_MODE_DISK;
        m_folder.leave();
        GLTest::TearDown();
    }

    zztest::RunFolder m_folder;
};

TEST_F(LoadTextureTest, UploadsTheFilesPixelsInBothLoadModes)
{
    for (int mode : {FILE_MODE_DISK, FILE_MODE_ARCHIVE}) {
        initFileSystem(mode);
        for (const TextureCase& c : textureCases()) {
            SCOPED_TRACE(std::string(c.file) + " in mode " + std::to_string(mode));
            const std::string path = graphicsPath + c.file;
            // loadTexture hands over ownership; the texture is deleted at the end of each turn,
            // before the next picture is loaded.
            std::unique_ptr<Texture> texture(loadTexture(path, c.target, c.mipmapped));
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->getFileName(), path);
            EXPECT_EQ(texture->getWidth(), c.width);
            EXPECT_EQ(texture->getHeight(), c.height);
            EXPECT_EQ(texture->getBpp(), c.bpp);
            EXPECT_EQ(texture->getBytesPerPixel(), c.bpp / 8);
            EXPECT_EQ(texture->getTarget(), c.target);
            EXPECT_EQ(texture->isMipmapped(), c.mipmapped);

            // The binding and the filter are read before levelWidth and readLevel, which bind the
            // texture themselves and would hide a loader that left something else bound.
            GLint bound = 0;
            glGetIntegerv(c.target == GL_TEXTURE_1D ? GL_TEXTURE_BINDING_1D : GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(GLuint(bound), texture->getId()) << "the new texture stays bound";
            GLint minFilter = 0;
            glGetTexParameteriv(c.target, GL_TEXTURE_MIN_FILTER, &minFilter);
            EXPECT_EQ(minFilter, c.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            GLint env = 0;
            glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
            EXPECT_EQ(env, GL_MODULATE);

            const GLenum format = c.bpp == 32 ? GL_RGBA : GL_RGB;
            // A 1D texture takes the longer side as its length, so the 1x256 strip gives 256
            // texels and not 1.
            const int length = c.target == GL_TEXTURE_1D ? std::max(c.width, c.height) : c.width;
            EXPECT_EQ(levelWidth(c.target, texture->getId(), 0), length);
            EXPECT_EQ(readLevel(c.target, texture->getId(), 0, format, int(c.level0.size())), c.level0);
            if (c.lastLevel > 0) {
                EXPECT_EQ(levelWidth(c.target, texture->getId(), c.lastLevel), 1);
            }
        }
        closeFileSystem();
    }
}

TEST_F(LoadTextureTest, KeepsTheCallersUnpackAlignment)
{
    // The rows of this picture are 15 bytes long, which fits none but the first of these
    // alignments when tightly packed. A loader that changes the alignment for the upload has to
    // put it back.
    for (GLint alignment : {1, 4, 8}) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        std::unique_ptr<Texture> texture(loadTexture(graphicsPath + "odd5x3.png", GL_TEXTURE_2D, false));
        ASSERT_NE(texture, nullptr);
        GLint after = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &after);
        EXPECT_EQ(after, alignment);
    }
    // The loop ends with 8 set; 4 is GL's initial value.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

TEST_F(LoadTextureTest, UnreadableImagesYieldNullInBothModes)
{
    for (int mode : {FILE_MODE_DISK, FILE_MODE_ARCHIVE}) {
        initFileSystem(mode);
        // The last two exist on disk, but climb out of the resources folder on the way.
        for (const std::string& path :
             {graphicsPath + "missing.png", graphicsPath + "broken.png", graphicsPath + "RGB64x32.png",
              std::string("resources/graphics"), graphicsPath + "../graphics/odd5x3.png",
              m_folder.run + "/" + graphicsPath + "odd5x3.png"}) {
            SCOPED_TRACE(path + " in mode " + std::to_string(mode));
            zztest::CapturedStdout captured;
            EXPECT_EQ(loadTexture(path, GL_TEXTURE_2D, false), nullptr);
            const std::string log = captured.text();
            // True for the path containing ".." and for the one that starts at the root through
            // the run folder.
            const bool climbs = path.find("..") != std::string::npos || path[0] == '/';
            // The comparison works both ways: the refusal must be printed for climbing paths in
            // disk mode, and must be absent for a plain missing or broken file and for everything
            // in archive mode.
            EXPECT_EQ(log.find("Refused to load '" + path + "'") != std::string::npos, climbs && mode == FILE_MODE_DISK)
                << log;
        }
        closeFileSystem();
    }
}

TEST_F(LoadTextureTest, UploadErrorsArePrintedAndTheTextureIsStillReturned)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    const int width = maxSize + 1;  // one pixel too wide for the driver
    const std::string path = graphicsPath + "too_wide.png";
    // Written after SetUp has packed the archive, so the load below names the disk mode
    // explicitly.
    ASSERT_TRUE(zztest::writeTestFile(path, zztest::encodePng({width, 1, PngColour::RGB, 8, {}})));
    zztest::CapturedStdout captured;
    std::unique_ptr<Texture> texture(loadTexture(path, GL_TEXTURE_2D, false, FILE_MODE_DISK));
    const std::string log = captured.text();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), width);
    // An exact match, so a second GL error or any other output would fail here too.
    EXPECT_EQ(log, "[GL_ERROR] 'invalid value' in ->" + path + "\n");
}

TEST_F(LoadTextureTest, OtherTargetsUploadNothing)
{
    std::unique_ptr<Texture> texture(loadTexture(graphicsPath + "odd5x3.png", GL_TEXTURE_3D, false));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getTarget(), GLenum(GL_TEXTURE_3D));
    EXPECT_EQ(texture->getWidth(), 5);
    // GL counts a name as a texture once it has been bound, so this holds for name 0 and also for
    // a name generated but never bound.
    EXPECT_FALSE(glIsTexture(texture->getId()));
}

}  // namespace
