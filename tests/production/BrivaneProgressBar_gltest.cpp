// The loading screen: the background, the second image revealed from the left in sevenths of the
// total, and what it does when an image is missing. The images are plain colours so that the
// reveal's right edge shows in the pixels.
#include "production/BrivaneProgressBar.h"
#include "tests/support/GLTest.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestPng.h"
#include "tests/testprod/TestProductionFiles.h"
#include "zazever/files/FileSystem.h"

#include <filesystem>
#include <string>

namespace {

std::string plainPng(unsigned r, unsigned g, unsigned b)
{
    zztest::TestPng png{2, 2, zztest::PngColour::RGB, 8, {}};
    for (int i = 0; i < 4; ++i)
        png.samples.insert(png.samples.end(), {r, g, b});
    return zztest::encodePng(png);
}

class CountedBar : public BrivaneProgressBar {
public:
    void setCounts(int total, int current)
    {
        m_total = total;
        m_current = current;
    }
};

class BrivaneProgressBarTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_previous = std::filesystem::current_path();
        m_root = zztest::makeScratchDir();
        std::filesystem::current_path(m_root);
        loadMode = FILE_MODE_DISK;
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
    }
    void TearDown() override
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
        GLTest::TearDown();
    }

    void writeImages(bool background, bool progress)
    {
        if (background) {
            ASSERT_TRUE(zztest::writeTestFile(m_root + "/resources/graphics/Loader1.png", plainPng(0, 0, 255)));
        }
        if (progress) {
            ASSERT_TRUE(zztest::writeTestFile(m_root + "/resources/graphics/Loader2.png", plainPng(255, 255, 255)));
        }
    }

    // "white" (revealed), "blue" (background), "black" or the colour, on the middle row.
    static std::string at(int x)
    {
        const zztest::RGBA c = zztest::readPixel(x, zztest::kWindowHeight / 2);
        if (c.r == 255 && c.g == 255 && c.b == 255)
            return "white";
        if (c.r == 0 && c.g == 0 && c.b == 255)
            return "blue";
        if (c.r == 0 && c.g == 0 && c.b == 0)
            return "black";
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }

    // The screen column of a normalized x.
    static int column(float x) { return static_cast<int>((x + 1.0f) / 2.0f * zztest::kWindowWidth); }

private:
    std::filesystem::path m_previous;
    std::string m_root;
};

}  // namespace

// The back buffer is read after the bar's swap: Mesa's software drivers keep it.
TEST_F(BrivaneProgressBarTest, RevealGrowsInSeventhsOfTheTotal)
{
    writeImages(true, true);
    CountedBar bar;
    bar.init();
    EXPECT_EQ(bar.getFileCount(), 2);
    EXPECT_EQ(bar.getFile(0), "resources/graphics/Loader1.png");
    EXPECT_EQ(bar.getFile(1), "resources/graphics/Loader2.png");

    struct Case {
        int total, current;
        float edge;  // right edge of the reveal; -1: nothing revealed
    } cases[] = {
        {33, 0, -1.0f},      // no step done: the background alone
        {33, 4, -0.8f},      // only the sum 0 lies below 4
        {33, 5, -0.4668f},   // 0 and 4.714 lie below 5
        {33, 9, -0.4668f},   // 9.43 does not (sevenths rounded down to 4 would add a third quad at 8)
        {33, 10, -0.1336f},  // 0, 4.71, 9.43
        {33, 33, 1.0f},      // all done: the last quad reaches past the right edge
        {7, 300, 1.0f},      // more passes than quads: i stays at 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.total));
        bar.setCounts(c.total, c.current);
        bar.draw();
        if (c.edge > -1.0f) {
            EXPECT_EQ(at(column(c.edge) - 3), "white");
        }
        if (c.edge < 1.0f) {
            EXPECT_EQ(at(column(c.edge) + 3), "blue");
        }
    }
}

TEST_F(BrivaneProgressBarTest, AnImageThatCannotBeReadIsLeftOut)
{
    struct Case {
        bool background, progress;
        const char* left;   // revealed part
        const char* right;  // rest
    } cases[] = {
        {false, true, "white", "black"},
        {true, false, "blue", "blue"},
        {false, false, "black", "black"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.background) + std::to_string(c.progress));
        std::filesystem::remove_all("resources");
        writeImages(c.background, c.progress);
        CountedBar bar;
        bar.init();
        EXPECT_EQ(bar.getFileCount(), 2);
        bar.setCounts(7, 3);
        bar.draw();
        EXPECT_EQ(at(column(-0.4668f) - 3), c.left);
        EXPECT_EQ(at(column(0.9f)), c.right);
    }
}

TEST_F(BrivaneProgressBarTest, ANonPositiveTotalDrawsNoRevealAndReturns)
{
    writeImages(true, true);
    CountedBar bar;
    bar.init();
    bar.setCounts(0, 3);
    bar.draw();
    EXPECT_EQ(at(column(-0.9f)), "blue");
}
