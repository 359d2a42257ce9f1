// A camera path as a user of the engine authors one: a "VLMANI1" file among the test
// production's resources, loaded by the resource loader's animation phase from loose files and
// from resources.7z, then played with a CameraAnimator over a span of the timeline. Each run
// opens its own window through the loader, as the Demo does.
#include "zazever/paths/Animation.h"
#include "zazever/paths/CameraAnimator.h"
#include "zazever/paths/DataAnimationPool.h"
#include "zazever/files/FileSystem.h"
#include "zazever/base/OpenGL.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/scene/ShaderCache.h"
#include "zazever/base/VLMZazever.h"
#include "zazever/gl/Camera.h"
#include "tests/support/CameraView.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/ConnectDisplay.h"
#include "tests/support/GLMatrix.h"
#include "tests/support/TestArchive.h"
#include "tests/testprod/TestProduction.h"
#include "tests/testprod/TestProductionFiles.h"
#include "tests/testprod/TestRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Four keys: the camera rises along a curve while turning right and pitching down.
const char* kFlight =
    "VLMANI1\r\n"
    "keyframes 4\r\n"
    "pos 0 0 0\r\n"
    "rot 0 0\r\n"
    "pos 10 5 -20\r\n"
    "rot -10 30\r\n"
    "\r\n"
    "pos 20 10 -40\r\n"
    "rot -20 60\r\n"
    "pos 30 15 -60\r\n"
    "rot -30 90\r\n";

// The test production with one camera path more.
class WithFlight : public TestProduction {
public:
    explicit WithFlight(const char* file) : TestProduction(false), m_file(file) {}
    void defineResources() override
    {
        TestProduction::defineResources();
        addAnimation(FileDefinition{"flight", m_file});
    }

private:
    const char* m_file;
};

using Matrix16 = std::array<float, 16>;

bool hasLine(const std::string& log, const std::string& line)
{
    std::istringstream in(log);
    std::string l;
    while (std::getline(in, l)) {
        if (l == line)
            return true;
    }
    return false;
}

class CameraPathFromResources : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        zztest::resetRegistry();
        m_previous = std::filesystem::current_path();
        m_root = zztest::makeScratchDir();
        ASSERT_TRUE(zztest::writeTestProductionFiles(m_root, false));
        ASSERT_TRUE(zztest::writeTestFile(m_root + "/resources/misc/flight.ani", kFlight));
        ASSERT_TRUE(zztest::writeTestFile(m_root + "/resources/misc/short.ani",
                                          "VLMANI1\nkeyframes 4\npos 0 0 0\nrot 0 0\n"));
        if (GetParam() == FILE_MODE_ARCHIVE) {
            ASSERT_TRUE(zztest::packTestProduction(m_root));  // the loose files move away
        }
        std::filesystem::current_path(m_root);
        m_settings.setSize(320, 240);
        m_settings.setFullscreen(false);
        m_settings.setVSync(false);
    }

    void TearDown() override
    {
        m_loader.deletePools();
        delete VLMZazever::shaderCache;  // the loader made it; only the process end frees it in a run
        VLMZazever::shaderCache = nullptr;
        VLMZazever::shutdown();
        VLMZazever::resources = nullptr;
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
        zztest::resetRegistry();
    }

    // The Demo's start-up up to the loaded resources; the log is captured.
    bool load(ResourceDefinition* definition)
    {
        VLMZazever::resources = definition;
        initFileSystem(GetParam());
        zztest::CapturedStdout captured;
        const bool ok = m_loader.createDataPools() && zztest::connectDisplay() &&
                        m_loader.openScreen(&m_settings, "Vellmar Zazevertem") &&
                        glewInit() == GLEW_OK && m_loader.loadResources();
        m_log = captured.text();
        closeFileSystem();
        return ok;
    }

    std::string m_root;
    std::filesystem::path m_previous;
    ScreenSettings m_settings;
    ResourceLoader m_loader;
    std::string m_log;
};

std::string modeName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == FILE_MODE_ARCHIVE ? "Archive" : "LooseFiles";
}

}  // namespace

TEST_P(CameraPathFromResources, LoadedPathPlaysOverItsSpan)
{
    WithFlight definition("flight.ani");
    ASSERT_TRUE(load(&definition)) << m_loader.getMessage();
    EXPECT_TRUE(hasLine(m_log, "Loaded 'resources/misc/flight.ani' using alias flight"));
    Animation* flight = VLMZazever::animationDataPool->getAnimation("flight");
    ASSERT_NE(flight, nullptr);
    ASSERT_EQ(flight->getKeyframeCount(), 4);

    std::unique_ptr<CameraAnimator> animator(flight->createCameraAnimator());
    TimeCode start;
    start.parse("00:02:000");
    TimeCode end;
    end.parse("00:05:000");
    animator->setStart(start);
    animator->setEnd(end);

    struct Case {
        unsigned int ms;
        float x, y, z, pitch, heading;
    } cases[] = {
        {2000, 0, 0, 0, 0, 0},         // the first key
        {3000, 10, 5, -20, -10, 30},   // a third of the span: the second key
        {3750, 17.5f, 8.75f, -35, -17.5f, 52.5f},  // between the second and third
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        animator->update(c.ms);
        const Matrix16 actual = zztest::glMatrix(GL_MODELVIEW_MATRIX);
        const Matrix16 expected = zztest::cameraView(c.x, c.y, c.z, c.pitch, c.heading);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-3) << "element " << i;
    }
    glLoadIdentity();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    VLMZazever::camera.reset();
}

TEST_P(CameraPathFromResources, TruncatedPathStopsLoadingWithTheReadersMessage)
{
    WithFlight definition("short.ani");
    EXPECT_FALSE(load(&definition));
    EXPECT_FALSE(m_loader.isOk());
    EXPECT_EQ(m_loader.getMessage(),
              "Error while loading animation data\n"
              "File : 'resources/misc/short.ani' ends after 1 of 4 keyframes\n");
    EXPECT_FALSE(VLMZazever::animationDataPool->animationExists("flight"));
}

TEST_P(CameraPathFromResources, MissingPathFileIsReportedByName)
{
    WithFlight definition("none.ani");
    EXPECT_FALSE(load(&definition));
    EXPECT_EQ(m_loader.getMessage(),
              "Error while loading animation data\n"
              "File 'resources/misc/none.ani' not found!\n");
}

INSTANTIATE_TEST_SUITE_P(BothLoadModes, CameraPathFromResources,
                         ::testing::Values(FILE_MODE_DISK, FILE_MODE_ARCHIVE), modeName);
