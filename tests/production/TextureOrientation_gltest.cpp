// Which way up a loaded image arrives on the screen. A marker image (red first stored row,
// blue last) goes through the engine's loader as the show's images do, then is drawn the two
// ways the show draws images: a full-screen quad with texture coordinates 0..1 from the bottom
// (the effects), and the loading screen, which puts texture coordinate 0 at the top. The image
// generator relies on this: the effects' images are stored as they look, the loading screen's
// upside down.
#include "tests/support/GLTest.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestPng.h"
#include "production/BrivaneProgressBar.h"
#include "tests/testprod/TestProductionFiles.h"
#include "zazever/files/FileSystem.h"
#include "zazever/gl/TextureLoader.h"
#include "zazever/gl/Texture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

// 4 x 4: first stored row red, last stored row blue, grey between.
std::string markerPng()
{
    zztest::TestPng png{4, 4, zztest::PngColour::RGB, 8, {}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const unsigned r = y == 0 ? 255 : y == 3 ? 0 : 128;
            const unsigned b = y == 3 ? 255 : y == 0 ? 0 : 128;
            png.samples.insert(png.samples.end(), {r, y == 0 || y == 3 ? 0u : 128u, b});
        }
    return zztest::encodePng(png);
}

// A progress bar whose counts the test sets.
class MarkerBar : public BrivaneProgressBar {
public:
    void setCounts(int total, int current)
    {
        m_total = total;
        m_current = current;
    }
};

class TextureOrientation : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_previous = std::filesystem::current_path();
        m_root = zztest::makeScratchDir();
        ASSERT_TRUE(zztest::writeTestFile(m_root + "/resources/graphics/Loader1.png", markerPng()));
        ASSERT_TRUE(zztest::writeTestFile(m_root + "/resources/graphics/Loader2.png", markerPng()));
        std::filesystem::current_path(m_root);
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
        GLTest::TearDown();
    }

    // "red", "blue" or the colour read, at the top and bottom edge of the window.
    std::string top() { return name(zztest::readPixel(zztest::kWindowWidth / 2, zztest::kWindowHeight - 4)); }
    std::string bottom() { return name(zztest::readPixel(zztest::kWindowWidth / 2, 3)); }

    static std::string name(const zztest::RGBA& c)
    {
        if (c.r == 255 && c.g == 0 && c.b == 0)
            return "red";
        if (c.r == 0 && c.g == 0 && c.b == 255)
            return "blue";
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }

private:
    std::filesystem::path m_previous;
    std::string m_root;
};

}  // namespace

TEST_F(TextureOrientation, EffectsDrawTheFirstStoredRowAtTheTop)
{
    std::unique_ptr<Texture> texture(loadTexture("resources/graphics/Loader1.png", GL_TEXTURE_2D, false, FILE_MODE_DISK));
    ASSERT_NE(texture, nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    texture->drawFullscreen();
    EXPECT_EQ(top(), "red");
    EXPECT_EQ(bottom(), "blue");
}

TEST_F(TextureOrientation, TheLoadingScreenDrawsTheFirstStoredRowAtTheBottom)
{
    loadMode = FILE_MODE_DISK;
    MarkerBar bar;
    bar.init();
    bar.setCounts(7, 7);  // the whole second image revealed over the first
    bar.draw();  // swaps; Mesa's software drivers keep the back buffer through the swap
    EXPECT_EQ(top(), "blue");
    EXPECT_EQ(bottom(), "red");
}
