// The loader's start-up and shutdown steps on the test production, from loose files and from
// resources.7z: the log, the pools, the progress accounting, every failure the user can cause
// with the data, the shader source preprocessing and the archive script. Each run opens its own
// window through the loader, as the Demo does.
#include "zazever/loading/ResourceLoader.h"

#include "tests/support/ConnectDisplay.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/Death.h"
#include "tests/testprod/TestFillEffect.h"
#include "tests/testprod/TestPictureEffect.h"
#include "tests/testprod/TestProduction.h"
#include "tests/testprod/TestProductionFiles.h"
#include "tests/testprod/TestRegistry.h"
#include "tests/support/TestArchive.h"
#include "tools/objwrite/ObjectFileWriter.h"
#include "zazever/paths/DataAnimationPool.h"
#include "zazever/files/DataBinaryPool.h"
#include "zazever/timeline/DataEffectPool.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/scene/DataObjectPool.h"
#include "zazever/gl/DataShaderPool.h"
#include "zazever/gl/DataTexturePool.h"
#include "zazever/gl/FBO.h"
#include "zazever/audio/FMODTimer.h"
#include "zazever/files/FileSystem.h"
#include "zazever/base/OpenGL.h"
#include "zazever/loading/ProgressBar.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Shader.h"
#include "zazever/scene/ShaderCache.h"
#include "zazever/gl/Texture.h"
#include "zazever/audio/Timer.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/base/VLMZazever.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeinfo>
#include <unistd.h>

namespace {

// Line ends are dropped, and a final one adds no empty entry: "a\nb\n" gives a and b. Empty lines
// in between are kept, which foldCapabilityReport needs to recognise the end of its block.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Compares whole lines, so a line that merely starts with the wanted text does not count.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The capability report depends on the driver: its 14 lines (limit block, name list, empty
// line) are checked for shape and folded into one placeholder.
std::vector<std::string> foldCapabilityReport(std::vector<std::string> lines)
{
    auto at = std::find(lines.begin(), lines.end(), "[Supported OpenGL Extensions]");
    // The banner and its 14 lines make 15. With fewer left, reading first[13] would run past the
    // end.
    if (at == lines.end() || lines.end() - at < 15)
        return lines;
    auto first = at + 1;
    // Counted from the heading at 0, the dashes are at 11, the names at 12 and the empty line at
    // 13. If the shape does not fit, the lines go back unchanged, and the caller's comparison then
    // shows what was really printed.
    if (*first != "--- Implementation Independent API Values ---" || first[11] != std::string(45, '-') ||
        first[12].empty() || !first[13].empty())
        return lines;
    *first = "<capability report>";
    // Removes 13 lines, from first + 1 to first + 13, so the 14 lines of the report end up as the
    // one placeholder.
    lines.erase(first + 1, first + 14);
    return lines;
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string and no error.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A production-supplied bar that counts instead of drawing.
class CountingBar : public ProgressBar {
public:
    void init() override { ++inits; }
    void draw() override
    {
        // The total and the count are copied at each draw, so the tests see them as of the last
        // one. A step draws before it counts itself, so the count seen from inside a step leaves
        // that step out.
        ++draws;
        totalSeen = m_total;
        stepsSeen = m_current;
    }
    int inits = 0;
    int draws = 0;
    int totalSeen = 0;
    int stepsSeen = 0;
};

// One scratch folder with the test production's files, the registry clean, the folder current.
class LoaderFixture : public ::testing::Test {
protected:
    // Some tests call TearDown and SetUp again for each row of a table, so this must bring every
    // member back to its starting state and not rely on a newly constructed fixture.
    void SetUp() override
    {
        zztest::resetRegistry();
        // A new loader drops the message and the failed state that an earlier row may have left
        // behind.
        loader = ResourceLoader();
        production = nullptr;
        m_shutDown = false;
        // Remembered before the folder changes, so that TearDown can go back to it.
        m_previous = std::filesystem::current_path();
        root = zztest::makeScratchDir();
        ASSERT_TRUE(zztest::writeTestProductionFiles(root, withMusic()));
        // The production's files are named by relative paths such as resources/graphics/ramp.tga,
        // so they are found only while the scratch folder is the current one.
        std::filesystem::current_path(root);
        settings.setSize(800, 600);  // the launcher's choice; the production's setup overrides it
        settings.setFullscreen(false);
        settings.setVSync(false);
    }

    // The order matters: the loader's objects go first while the production still exists, then the
    // production, and the process leaves the scratch folder before that folder is removed.
    void TearDown() override
    {
        shutDown();
        delete production;
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(root);
        zztest::resetRegistry();
    }

    // Decides both whether a music file is written and whether the default production asks for
    // music, so the two cannot disagree.
    virtual bool withMusic() const { return true; }
    // Connect to the X server before the loader opens the screen (so a resetting server cannot
    // refuse it); off where the test wants the screen itself to fail.
    bool connectFirst = true;

    // The Demo's start-up order. Returns the name of the step that failed, or "" when none did.
    std::string startUp(int mode, ResourceDefinition* definition = nullptr)
    {
        // A production made here belongs to the fixture and is deleted in TearDown. A definition
        // passed in stays with the caller, who has to clear VLMZazever::resources before it goes
        // out of scope.
        if (definition == nullptr)
            definition = production = new TestProduction(withMusic());
        // The loader takes no definition as an argument; it finds the production through this
        // static pointer, so it is set before the first step.
        VLMZazever::resources = definition;
        initFileSystem(mode);
        std::string failed;
        if (!loader.createDataPools())
            failed = "createDataPools";
        else if (connectFirst && !zztest::connectDisplay())
            failed = "connectDisplay";
        else if (!loader.openScreen(&settings, "Vellmar Zazevertem"))
            failed = "openScreen";
        else if (glewInit() != GLEW_OK)
            failed = "glewInit";
        else if (!loader.loadResources())
            failed = "loadResources";
        else if (!loader.setupEffects())
            failed = "setupEffects";
        else if (!loader.createTrackData())
            failed = "createTrackData";
        else if (!loader.setupSound())
            failed = "setupSound";
        // The chain above has no early return, so the file system is closed after a failed step as
        // well as after a complete start.
        closeFileSystem();
        return failed;
    }

    // What the Demo's shutdown does with the loader, then the test's own leftovers.
    void shutDown()
    {
        // Some tests shut down themselves to look at the result, and TearDown calls this again.
        // The flag makes the second call do nothing.
        if (m_shutDown)
            return;
        m_shutDown = true;
        loader.deletePools();
        delete VLMZazever::shaderCache;  // the loader made it; only the process end frees it in a run
        // Cleared after the delete so that no later start or reset meets the old pointer.
        VLMZazever::shaderCache = nullptr;
        VLMZazever::shutdown();
    }

    std::string root;
    ScreenSettings settings;
    ResourceLoader loader;
    // Set only when startUp makes the default production; tests that pass their own definition
    // leave it null.
    TestProduction* production = nullptr;

private:
    std::filesystem::path m_previous;
    bool m_shutDown = false;
};

// Runs a test once per load mode. The parameter is the file mode that is handed on to startUp.
class LoaderRun : public LoaderFixture, public ::testing::WithParamInterface<int> {
protected:
    std::string startUpInMode(ResourceDefinition* definition = nullptr)
    {
        // Packs at the last moment, so changes that a test made to the loose files are in the
        // archive too. It uses EXPECT because ASSERT returns without a value and cannot be used in
        // a function that returns a string.
        if (GetParam() == FILE_MODE_ARCHIVE) {
            EXPECT_TRUE(zztest::packTestProduction(root));
        }
        return startUp(GetParam(), definition);
    }
};

// gtest builds the test name from this, so it may hold letters, digits and underscores but no
// spaces or punctuation.
std::string modeName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == FILE_MODE_ARCHIVE ? "Archive" : "LooseFiles";
}

}  // namespace

TEST_P(LoaderRun, StartUpLogsEveryStepInOrderAndStepsTheBarFiveOfSixTimes)
{
    // Installed before start-up, since the loader makes a plain bar of its own when it finds none,
    // and that one does not count.
    CountingBar* bar = new CountingBar();
    VLMZazever::progressBar = bar;
    zztest::CapturedStdout out;
    const std::string failed = startUpInMode();
    // The last line of the expected log comes from this call, which startUp leaves to the tests.
    loader.initDemo();
    std::vector<std::string> log = foldCapabilityReport(splitLines(out.text()));
    ASSERT_EQ(failed, "");
    // The audio layer says so when the machine has no sound device (as under the test scripts).
    log.erase(std::remove_if(log.begin(), log.end(),
                             [](const std::string& line) { return line.rfind("Audio : ", 0) == 0; }),
              log.end());

    // Three texture records give two Load lines, because the third names a file that is already
    // loaded. The instance 'spare' is disabled, so it appears among the initialised instances but
    // not among the loaded tracks.
    const std::vector<std::string> expected = {
        "[Creating DataPools]",
        "[Supported OpenGL Extensions]",
        "<capability report>",
        "[Defining Resources]",
        "[Define Effects]",
        "[Loading Shaders]",
        "-> Loading fill",
        "-> Loading textured",
        "[Loading 3D Objects]",
        "[Loading Textures]",
        "Load : resources/graphics/checker.tga",
        "Load : resources/graphics/ramp.tga",
        "[Loading Binary Data]",
        "[Loading Animation Data]",
        "[Create track data]",
        "Loading track data from index file",
        "Loading 'fill.track' (5)",
        "Loading 'fill.red'",
        "Loading 'fill.green'",
        "Loading 'picture.track' (1)",
        "Loading 'picture.scale'",
        "[Initializing Effect Instances]",
        "-> Initializing fill",
        "-> Initializing picture",
        "-> Initializing spare",
        "Validating StartStop track data.",
        "[Setting up sound]",
        "Play : test.mp3",
        "Fmod Version = 65536",
        "[Demo Init]",
    };
    EXPECT_EQ(log, expected);

    // Three texture records + 3; one step per texture record, one for the sound, one at the start.
    EXPECT_EQ(bar->inits, 1);
    EXPECT_EQ(bar->totalSeen, 6);
    // A step draws before it counts, so a draw that sees 5 must come after the fifth step was
    // counted.
    EXPECT_EQ(bar->stepsSeen, 5);
    EXPECT_EQ(bar->draws, 6);
    EXPECT_TRUE(loader.isOk());
    // The text a loader holds while no step has recorded a failure.
    EXPECT_EQ(loader.getMessage(), "ResourceLoader : unknown");
}

TEST_P(LoaderRun, PoolsHoldWhatTheProductionDefined)
{
    zztest::CapturedStdout out;
    const std::string failed = startUpInMode();
    out.text();
    ASSERT_EQ(failed, "");

    EXPECT_NE(VLMZazever::shaderDataPool->getShader("fill"), nullptr);
    EXPECT_NE(VLMZazever::shaderDataPool->getShader("textured"), nullptr);
    EXPECT_NE(VLMZazever::textureDataPool->getTexture("checker"), nullptr);
    EXPECT_NE(VLMZazever::textureDataPool->getTexture("ramp"), nullptr);
    EXPECT_EQ(VLMZazever::textureDataPool->getTexture("checker_again"), nullptr) << "same file, loaded once";
    // Three records were defined but two files loaded. The count is read after the failed lookup
    // above, so it also shows that asking for an absent texture adds no entry.
    EXPECT_EQ(VLMZazever::textureDataPool->size(), 2);
    EXPECT_EQ(VLMZazever::textureDataPool->getTexture("checker")->getFileName(), "checker.tga");
    EXPECT_EQ(VLMZazever::textureDataPool->getTexture("ramp")->getTarget(), GLenum(GL_TEXTURE_1D));
    FBO* offscreen = VLMZazever::fboDataPool->getFBO("offscreen");
    ASSERT_NE(offscreen, nullptr);
    EXPECT_FALSE(offscreen->isDirty());
    EXPECT_EQ(FBO::currentFBO, 0u) << "the screen is bound again after the FBO was defined";
    EXPECT_EQ(VLMZazever::effectClassDataPool->size(), 2);
    // The three are fill, picture and the disabled spare, made from two effect classes.
    EXPECT_EQ(VLMZazever::effectDataPool->size(), 3);
    ASSERT_NE(VLMZazever::shaderCache, nullptr);

    // Every instance initialised once; only the enabled ones are on the timeline.
    EXPECT_EQ(production->fill->m_initCount, 1);
    EXPECT_EQ(production->spare->m_initCount, 1);
    ASSERT_NE(VLMZazever::tracks, nullptr);
    EXPECT_EQ(VLMZazever::tracks->getNumGroups(), 2);
    EXPECT_NE(VLMZazever::tracks->getGroup("fill"), nullptr);
    EXPECT_NE(VLMZazever::tracks->getGroup("picture"), nullptr);
    EXPECT_EQ(VLMZazever::tracks->getGroup("spare"), nullptr);
    EXPECT_EQ(VLMZazever::tracks->getRowsPerSecond(), 20);

    // Each include once, in the order first met, with its folder; common.glsl was inlined twice.
    EXPECT_EQ(VLMZazever::includeFiles,
              (std::vector<std::string>{"resources/shaders/common.glsl", "resources/shaders/transform.glsl",
                                        "resources/shaders/sampling.glsl"}));

    ASSERT_NE(VLMZazever::timer, nullptr);
    // The sound step creates the clock but leaves it standing. It starts in initDemo, so time
    // spent between the two is not lost from the show.
    EXPECT_TRUE(VLMZazever::timer->isPaused());
}

TEST_P(LoaderRun, InitDemoRunsTheClockFromTheStartTime)
{
    zztest::CapturedStdout out;
    ASSERT_EQ(startUpInMode(), "");
    loader.initDemo();
    out.text();
    EXPECT_FALSE(VLMZazever::timer->isPaused());
    const unsigned first = VLMZazever::timer->getTime();
    // Real time has to pass for the clock to move. The upper limit of 2000 ms below leaves room
    // for a slow machine, yet fails for a clock that does not begin near the start time of 0.
    SDL_Delay(120);
    VLMZazever::timer->update();
    EXPECT_GT(VLMZazever::timer->getTime(), first);
    EXPECT_LT(VLMZazever::timer->getTime(), 2000u);
}

TEST_P(LoaderRun, DeletePoolsReleasesEverythingAndLeavesNoDanglingPointer)
{
    zztest::CapturedStdout started;
    ASSERT_EQ(startUpInMode(), "");
    loader.initDemo();
    started.text();

    // A second capture, so that the log examined below holds the shutdown alone and none of the
    // start-up lines.
    zztest::CapturedStdout shutdownLog;
    // The fixture's own shutDown is used, so that the call from TearDown finds the work done and
    // does not repeat it.
    shutDown();
    const std::vector<std::string> log = splitLines(shutdownLog.text());
    EXPECT_TRUE(contains(log, "[Deleting Pools]"));
    EXPECT_TRUE(contains(log, "delete VLMZazever::glExtensions"));
    EXPECT_TRUE(contains(log, "delete VLMZazever::tracks"));
    EXPECT_TRUE(contains(log, "delete VLMZazever::timer"));
    // Pointers left set would be used or deleted again by a later start in the same process, so
    // each one is checked for null.
    EXPECT_EQ(VLMZazever::progressBar, nullptr);
    EXPECT_EQ(VLMZazever::sceneDataPool, nullptr);
    EXPECT_EQ(VLMZazever::textureDataPool, nullptr);
    EXPECT_EQ(VLMZazever::animationDataPool, nullptr);
    EXPECT_EQ(VLMZazever::effectClassDataPool, nullptr);
    EXPECT_EQ(VLMZazever::effectDataPool, nullptr);
    EXPECT_EQ(VLMZazever::binaryDataPool, nullptr);
    EXPECT_EQ(VLMZazever::shaderDataPool, nullptr);
    EXPECT_EQ(VLMZazever::fboDataPool, nullptr);
    EXPECT_EQ(VLMZazever::glExtensions, nullptr);
    EXPECT_EQ(VLMZazever::tracks, nullptr);
    EXPECT_EQ(VLMZazever::timer, nullptr);
}

// Each row breaks the test production's data one way; start-up stops at the step the data
// belongs to, with that step's message, and shutdown still releases what exists.
TEST_P(LoaderRun, BrokenDataStopsStartUpAtItsStepWithItsMessage)
{
    struct Case {
        const char* what;
        const char* file;         // below resources/; null: the track data, keys out of order
        const char* replacement;  // the file's new content; null: the file is removed
        // The name that startUp returns for the step that failed, or for the data errors in its
        // first ten rows, loadResources and setupSound.
        const char* step;
        const char* messageStart;
        bool ok;                 // what isOk reports afterwards
        const char* notReached;  // a line that the failure keeps from being printed
    };
    // The heading of the phase that follows the shaders. If it is missing from the log, loading
    // stopped while the shaders were being built.
    const char* const shaders = "[Loading 3D Objects]";
    // The depth in an include message belongs to the file that holds the line: the shader file
    // itself is 0 and a file it includes is 1. A file that includes itself goes on down until the
    // limit stops it at 16.
    const Case cases[] = {
        {"missing texture", "graphics/ramp.tga", nullptr, "loadResources",
         "Failed to load texture!\nFile : 'resources/graphics/ramp.tga'", false, "[Loading Binary Data]"},
        {"undecodable texture", "graphics/ramp.tga", "not an image", "loadResources",
         "Failed to load texture!\nFile : 'resources/graphics/ramp.tga'", false, "[Loading Binary Data]"},
        {"fragment shader that does not compile", "shaders/textured.frag", "void main() { oops }\n", "loadResources",
         "Error while compiling fragment shader\nShader: textured.frag\n", false, shaders},
        {"vertex shader that does not compile", "shaders/fill.vert", "void main() { gl_Position = ; }\n",
         "loadResources", "Error while compiling vertex shader\nShader: fill.vert\n", false, shaders},
        {"missing vertex file", "shaders/fill.vert", nullptr, "loadResources", "Vertex shader 'fill.vert' not found",
         false, shaders},
        {"missing fragment file", "shaders/fill.frag", nullptr, "loadResources",
         "Fragement shader 'fill.frag' not found", false, shaders},
        {"missing include", "shaders/sampling.glsl", nullptr, "loadResources",
         "Failed to include '#include sampling.glsl' in textured.frag depth 0", false, shaders},
        {"missing nested include", "shaders/transform.glsl", nullptr, "loadResources",
         "Failed to include '#include transform.glsl' in common.glsl depth 1", false, shaders},
        {"include that includes itself", "shaders/common.glsl", "#include common.glsl\n", "loadResources",
         "Failed to include '#include common.glsl' in common.glsl depth 16", false, shaders},
        {"missing music", "sound/test.mp3", nullptr, "setupSound", "Failed to load sound!\nFile : 'test.mp3'", false,
         "[Demo Init]"},
        {"start/stop keys out of order", nullptr, nullptr, "createTrackData", "ResourceLoader : unknown", true,
         "[Setting up sound]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh start for each row: the fixture's folder, registry and window.
        TearDown();
        SetUp();
        // The two pointers choose the damage: no file name means track keys out of order, a name
        // without content removes the file, and a name with content overwrites it.
        if (c.file == nullptr) {
            ASSERT_TRUE(zztest::writeTestTracks(root, true));
        } else if (c.replacement == nullptr) {
            ASSERT_TRUE(std::filesystem::remove(root + "/resources/" + c.file));
        } else {
            ASSERT_TRUE(zztest::writeTestFile(root + "/resources/" + c.file, c.replacement));
        }

        zztest::CapturedStdout out;
        const std::string failed = startUpInMode();
        // The log is read before the checks, so that whatever they print does not end up in it.
        const std::vector<std::string> log = splitLines(out.text());
        EXPECT_EQ(failed, c.step);
        // Only the start is compared, because the compiler's own words follow in the shader rows
        // and differ between drivers.
        EXPECT_EQ(loader.getMessage().substr(0, std::string(c.messageStart).size()), c.messageStart)
            << loader.getMessage();
        EXPECT_EQ(loader.isOk(), c.ok);
        EXPECT_FALSE(contains(log, c.notReached)) << "the step after the failure ran";
        // ramp.tga is the second texture to load, so this row can show that a failure undoes
        // neither the shaders nor the texture before it.
        if (std::string(c.what) == "missing texture") {
            EXPECT_NE(VLMZazever::shaderDataPool->getShader("textured"), nullptr) << "earlier phases stay";
            EXPECT_NE(VLMZazever::textureDataPool->getTexture("checker"), nullptr) << "earlier textures stay";
        }
        // Keys out of order are reported in the printed log alone: isOk still says true and the
        // message is still the initial one. The line checked here is what tells the cause.
        if (failed == "createTrackData") {
            EXPECT_TRUE(contains(log, "--> StartStop Track : fill has keyframe mismatch"));
        }
    }
}

namespace {

// The "fill" start/stop record: priority 5, START 0 on the screen, STOP 30; 25 bytes.
// Little-endian fields in order, as the 3D-object fixtures are written.
using Bytes = objwrite::Bytes;

// The fields are the priority 5, the count of 2 keys, row 0 with 1 for START and an empty target,
// then row 30 with 0 for STOP, which has no target. Six integers of 4 bytes and 1 byte for the
// empty string give 25.
Bytes fillRecord()
{
    return Bytes().i32(5).i32(2).i32(0).i32(1).str("").i32(30).i32(0);
}

}  // namespace

// Damaged track data stops start-up at the track step with the reader's line as the message, as
// a missing shader stops it at loading: a show read in part must not play as if it were whole.
TEST_P(LoaderRun, DamagedTrackDataStopsStartUpWithTheReadersLine)
{
    struct Case {
        const char* what;
        // The index has a count, then a name and a byte offset into the data for each entry. The
        // offset 25 in the last row is where the 25 bytes of the fill record end, so the parameter
        // record starts there. A name written with raw lacks its end mark, so reading it runs off
        // the end of the file.
        std::string index, data;
        const char* message;
    };
    // Written field by field, so that each row can break one thing.
    const Case cases[] = {
        {"index count past the end", Bytes().i32(3).str("fill.track").i32(0).out, fillRecord().out,
         "Corrupt track data 'index.list': ends inside entry 2 of 3"},
        {"empty index", "", fillRecord().out, "Corrupt track data 'index.list': ends before its entry count"},
        {"record name past the end", Bytes().i32(1).raw("fill.track").out, fillRecord().out,
         "Corrupt track data 'index.list': ends inside entry 1 of 1"},
        {"offset past the end", Bytes().i32(1).str("fill.track").i32(1000).out, fillRecord().out,
         "Corrupt track data 'fill.track': offset 1000 lies outside track.data (25 bytes)"},
        {"target name past the end", Bytes().i32(1).str("fill.track").i32(0).out,
         Bytes().i32(5).i32(1).i32(0).i32(1).raw("offscreen").out,
         "Corrupt track data 'fill.track': ends inside key 1 of 1"},
        {"key count past the end", Bytes().i32(1).str("fill.track").i32(0).out,
         Bytes().i32(5).i32(3).i32(0).i32(1).str("").i32(30).i32(0).out,
         "Corrupt track data 'fill.track': ends inside key 3 of 3"},
        {"parameter record cut short",
         Bytes().i32(2).str("fill.track").i32(0).str("fill.red.track").i32(25).out,
         fillRecord().i32(2).i32(0).i32(0).i32(0).i32(20).out,
         "Corrupt track data 'fill.red.track': ends inside key 2 of 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The rest of the production stays whole, so the track files alone can make the start
        // fail.
        ASSERT_TRUE(zztest::writeTestFile(root + "/resources/tracks/index.list", c.index));
        ASSERT_TRUE(zztest::writeTestFile(root + "/resources/tracks/track.data", c.data));

        zztest::CapturedStdout out;
        const std::string failed = startUpInMode();
        const std::vector<std::string> log = splitLines(out.text());
        EXPECT_EQ(failed, "createTrackData");
        // Compared in full, unlike the table above, since this text comes from the track reader
        // and not from a graphics driver.
        EXPECT_EQ(loader.getMessage(), c.message);
        // Damaged data marks the loader as failed, whereas start/stop keys out of order leave isOk
        // true.
        EXPECT_FALSE(loader.isOk());
        EXPECT_TRUE(contains(log, c.message)) << "the reader says it when it finds it";
        EXPECT_TRUE(contains(log, "-> Initializing spare")) << "every instance is still initialised";
        EXPECT_FALSE(contains(log, "[Setting up sound]"));
        EXPECT_NE(VLMZazever::tracks, nullptr) << "shutdown deletes what was read";
    }
}

// Missing track data is no failure: every effect gets empty tracks, and one line says why the
// show stays black.
TEST_P(LoaderRun, MissingTrackFileIsNamedAndStartUpGoesOn)
{
    // The file is removed before startUpInMode packs the archive, so it is absent in both load
    // modes.
    for (const char* file : {"index.list", "track.data"}) {
        SCOPED_TRACE(file);
        TearDown();
        SetUp();
        ASSERT_TRUE(std::filesystem::remove(root + "/resources/tracks/" + file));

        zztest::CapturedStdout out;
        const std::string failed = startUpInMode();
        const std::vector<std::string> log = splitLines(out.text());
        EXPECT_EQ(failed, "");
        EXPECT_TRUE(loader.isOk());
        EXPECT_TRUE(contains(log, std::string("Track data missing: 'resources/tracks/") + file +
                                      "': every effect gets empty tracks"));
        EXPECT_FALSE(contains(log, "Loading 'fill.track' (5)"));
        ASSERT_NE(VLMZazever::tracks, nullptr);
        // The groups come from the enabled effects and not from the data, so fill and picture keep
        // theirs with nothing in them.
        EXPECT_EQ(VLMZazever::tracks->getNumGroups(), 2);
    }
}

// Runs each LoaderRun test twice, once from loose files and once from the packed archive, with the
// same expectations for both.
INSTANTIATE_TEST_SUITE_P(BothLoadModes, LoaderRun, ::testing::Values(FILE_MODE_DISK, FILE_MODE_ARCHIVE), modeName);

namespace {

// Leaves out the music, for tests in which the sound step should make a plain clock and where a
// single load mode is enough.
class SilentRun : public LoaderFixture {
protected:
    bool withMusic() const override { return false; }
};

}  // namespace

TEST_F(SilentRun, WithoutMusicAPlainClockRunsFromTheStartTime)
{
    zztest::CapturedStdout out;
    const std::string failed = startUp(FILE_MODE_DISK);
    loader.initDemo();
    const std::vector<std::string> log = splitLines(out.text());
    ASSERT_EQ(failed, "");
    auto sound = std::find(log.begin(), log.end(), "[Setting up sound]");
    ASSERT_NE(sound, log.end());
    // With no music there is nothing to play, so the next banner follows at once where the run
    // with music prints its Play and version lines.
    EXPECT_EQ(sound[1], "[Demo Init]");
    ASSERT_NE(VLMZazever::timer, nullptr);
    // The cast gives null for a clock of another type, which shows that the audio library's clock
    // was not used.
    EXPECT_EQ(dynamic_cast<FMODTimer*>(VLMZazever::timer), nullptr);
    EXPECT_FALSE(VLMZazever::timer->isPaused());
}

TEST_F(SilentRun, NothingDefinedStillRunsEveryPhaseAndSetsUpABaseShaderCache)
{
    CountingBar* bar = new CountingBar();
    VLMZazever::progressBar = bar;
    // The base definition records no files and creates no effects, so what remains is what the
    // loader does by itself.
    ResourceDefinition nothing;
    zztest::CapturedStdout out;
    const std::string failed = startUp(FILE_MODE_DISK, &nothing);
    const std::vector<std::string> log = foldCapabilityReport(splitLines(out.text()));
    ASSERT_EQ(failed, "");
    // The first three lines are the pools, the extensions banner and the folded report. The next
    // seven are the headings of the loading phases, which follow one another directly because none
    // has anything to load.
    const std::vector<std::string> loading(log.begin() + 3, log.begin() + 10);
    EXPECT_EQ(loading, (std::vector<std::string>{"[Defining Resources]", "[Define Effects]", "[Loading Shaders]",
                                                  "[Loading 3D Objects]", "[Loading Textures]",
                                                  "[Loading Binary Data]", "[Loading Animation Data]"}));
    // With no records, only the fixed 3 that the loader adds to the number of files is left.
    EXPECT_EQ(bar->totalSeen, 3);
    EXPECT_EQ(bar->stepsSeen, 1) << "only the sound step so far";
    EXPECT_NE(VLMZazever::shaderCache, nullptr);
    EXPECT_EQ(VLMZazever::tracks->getNumGroups(), 0);
    // The definition lives on this test's stack and is gone before TearDown runs, so the static
    // pointer must not still point at it.
    VLMZazever::resources = nullptr;
}

TEST_F(SilentRun, WithoutABarTheLoaderMakesItsPlainOne)
{
    zztest::CapturedStdout out;
    const std::string failed = startUp(FILE_MODE_DISK);
    out.text();
    ASSERT_EQ(failed, "");
    ASSERT_NE(VLMZazever::progressBar, nullptr);
    // typeid of the object pointed to gives its real type, so this accepts a plain ProgressBar but
    // no class derived from it.
    EXPECT_EQ(typeid(*VLMZazever::progressBar), typeid(ProgressBar));
}

TEST_F(SilentRun, ReloadShadersRebuildsEveryPairInItsOwnShader)
{
    zztest::CapturedStdout out;
    ASSERT_EQ(startUp(FILE_MODE_DISK), "");
    Shader* fill = VLMZazever::shaderDataPool->getShader("fill");
    // startUp has already closed the file system by now; with loose files, the sources can still
    // be read from the folder.
    const bool reloaded = loader.reloadShaders();
    const std::vector<std::string> log = splitLines(out.text());
    EXPECT_TRUE(reloaded);
    // The new program goes into the existing Shader object, so an effect that keeps a pointer from
    // its init can go on using it.
    EXPECT_EQ(VLMZazever::shaderDataPool->getShader("fill"), fill);
    auto at = std::find(log.begin(), log.end(), "[Reloading Shaders]");
    ASSERT_LE(log.end() - at, 4) << "banner, two shaders, done";
    ASSERT_EQ(log.end() - at, 4);
    EXPECT_EQ(at[1], "Adding shader 'fill' = " + fill->toString());
    // The first 28 characters end with the first letter of the shader's own description. What
    // follows depends on the run and is not compared.
    EXPECT_EQ(at[2].substr(0, 28), "Adding shader 'textured' = S");
    EXPECT_EQ(at[3], "[Reloading Shaders] ... Done!");
}

TEST_F(SilentRun, ReloadShadersStopsAtTheFirstPairThatFails)
{
    zztest::CapturedStdout out;
    ASSERT_EQ(startUp(FILE_MODE_DISK), "");
    // Broken only after a good start, so the failure belongs to the reload. fill is the first of
    // the two shaders, and the final line of the reload must therefore be missing.
    zztest::writeShaderFile(root, "fill.frag", "void main() { broken }\n");
    const bool reloaded = loader.reloadShaders();
    const std::vector<std::string> log = splitLines(out.text());
    EXPECT_FALSE(reloaded);
    EXPECT_TRUE(contains(log, "Error while recompiling 'fill' : "));
    EXPECT_TRUE(contains(log, "Error while compiling fragment shader"));
    EXPECT_FALSE(contains(log, "[Reloading Shaders] ... Done!"));
}

TEST(ResourceLoaderShutdown, DeletePoolsWithNothingCreatedPrintsOnlyItsOwnLines)
{
    // No fixture and no pools here: the lines for tracks and timer are printed even when those
    // pointers are null, while pools that do not exist print nothing.
    zztest::resetRegistry();
    ResourceLoader loader;
    zztest::CapturedStdout out;
    EXPECT_TRUE(loader.deletePools());
    EXPECT_EQ(out.text(),
              "[Deleting Pools]\ndelete VLMZazever::tracks\ndelete VLMZazever::timer\n");
}

// ---------------------------------------------------------------------------------------------
// Shader source preprocessing, on files of a scratch folder (no window needed)

namespace {

// Uses the fixture for its scratch folder and loader. These tests call the text functions directly
// and do not go through startUp.
class Preprocessing : public LoaderFixture {
protected:
    bool withMusic() const override { return false; }
    // Parses the lines as if they came from "top.frag" at depth 0.
    bool parse(const std::vector<std::string>& lines, std::string& out)
    {
        // The folder is put in front of each included name, the file name is used in messages, and
        // the 0 is the nesting depth of that file.
        return loader.parseIncludes(out, lines, "resources/shaders/", "top.frag", 0);
    }
};

}  // namespace

TEST_F(Preprocessing, OnlyAWellFormedIncludeLineIsReplaced)
{
    ASSERT_TRUE(zztest::writeShaderFile(root, "a", "A\n"));
    // Mixes a CR LF line end with a last line that has none, to cover both cases in one file.
    ASSERT_TRUE(zztest::writeShaderFile(root, "inc.glsl", "X\r\nY"));
    struct Case {
        const char* line;
        const char* out;
    };
    // A file that ends with a line end leaves an empty line behind: "A\n" becomes "A\n\n". A file
    // without one gets it added, so "X\r\nY" becomes "X\nY\n".
    const Case cases[] = {
        {"#include a", "A\n\n"},                  // ten characters: an include
        {"#include", "#include\n"},                // too short
        {"#include ", "#include \n"},              // too short
        {"#include  a", "A\n\n"},                 // runs of spaces are one separator
        {"#include a trailing words", "A\n\n"},   // only the second word names the file
        {"  #include a", "  #include a\n"},        // an ordinary line
        {"#INCLUDE a", "#INCLUDE a\n"},             // case-sensitive
        {"#define FOO 1", "#define FOO 1\n"},
        {"#include inc.glsl", "X\nY\n"},           // CR LF becomes LF; no last line end, no extra line
        {"#includes a", "#includes a\n"},
        {"plain code;", "plain code;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new string for each row, so that text from the row before cannot be part of the
        // comparison.
        std::string out;
        EXPECT_TRUE(parse({c.line}, out));
        EXPECT_EQ(out, c.out);
    }
}

TEST_F(Preprocessing, QuotedNameIsLookedUpWithItsQuotesAndFailsNamingTheLine)
{
    // The file a does exist, so the failure below can only come from the quotes being taken as
    // part of the name.
    ASSERT_TRUE(zztest::writeShaderFile(root, "a", "A\n"));
    std::string out;
    EXPECT_FALSE(parse({"#include \"a\""}, out));
    EXPECT_EQ(loader.getMessage(), "Failed to include '#include \"a\"' in top.frag depth 0");
    EXPECT_EQ(VLMZazever::includeFiles, (std::vector<std::string>{"resources/shaders/\"a\""}))
        << "the path is recorded before it is known to be missing";
}

TEST_F(Preprocessing, SameIncludeTwiceIsInlinedTwiceAndListedOnce)
{
    ASSERT_TRUE(zztest::writeShaderFile(root, "a", "A"));
    std::string out;
    // Repeated text is wanted here: each line is replaced where it stands, and it is the list of
    // files that drops the duplicate.
    EXPECT_TRUE(parse({"#include a", "mid", "#include a"}, out));
    EXPECT_EQ(out, "A\nmid\nA\n");
    EXPECT_EQ(VLMZazever::includeFiles, (std::vector<std::string>{"resources/shaders/a"}));
}

TEST_F(Preprocessing, IncludesThatIncludeEachOtherStopAtTheNestingBound)
{
    ASSERT_TRUE(zztest::writeShaderFile(root, "ping", "#include pong\n"));
    ASSERT_TRUE(zztest::writeShaderFile(root, "pong", "#include ping\n"));
    std::string out;
    EXPECT_FALSE(parse({"#include ping"}, out));
    const std::string message = loader.getMessage();
    // top.frag is at depth 0, ping at 1, pong at 2, and so on, which puts ping at the odd depths
    // and pong at the even ones. Depth 16 is therefore pong, and the line that fails there is its
    // '#include ping'.
    EXPECT_EQ(message.substr(0, 40), "Failed to include '#include ping' in pon");
    EXPECT_NE(message.find("depth 16"), std::string::npos) << message;
    EXPECT_NE(message.find("nested deeper than 16 levels"), std::string::npos) << message;
}

TEST_F(Preprocessing, EveryDefineEntryBecomesADefineLine)
{
    // Starts with text already in the string to show that the lines are added at the end and
    // nothing is overwritten. An entry is copied as it stands, so "TWO 2" defines TWO with the
    // value 2.
    std::string out = "kept\n";
    loader.appendDefines(out, {"ONE", "TWO 2"});
    EXPECT_EQ(out, "kept\n#define ONE\n#define TWO 2\n");
    std::string single;
    loader.appendDefines(single, {"ONLY"});
    EXPECT_EQ(single, "#define ONLY\n");
    std::string none;
    loader.appendDefines(none, {});
    EXPECT_EQ(none, "");
}

// ---------------------------------------------------------------------------------------------
// The archive script

namespace {

class NeedsFiles : public ProgressBar {
public:
    // Fills the protected list of files that a bar needs for its own drawing, which the script has
    // to pack as well.
    NeedsFiles(std::vector<std::string> files) { m_files = std::move(files); }
};

class ArchiveScript : public LoaderFixture {
protected:
    bool withMusic() const override { return false; }
    void SetUp() override
    {
        // The base class comes first because it resets the registry; pools made before that would
        // be lost.
        LoaderFixture::SetUp();
        zztest::CapturedStdout out;
        // The tests add textures straight into the pool, so the pools have to exist, but no window
        // is opened.
        loader.createDataPools();
        out.text();
    }
};

}  // namespace

TEST_F(ArchiveScript, OneTextureAndTheBarsFilesGiveTheDeleteLinesThenOneQuotedLinePerFile)
{
    // Handed over to the pool and not deleted here; the pool is deleted with the others at
    // shutdown.
    Texture* texture = new Texture("logo.png", 0);
    VLMZazever::textureDataPool->addTexture("logo", texture);
    VLMZazever::progressBar = new NeedsFiles({"resources/graphics/loading.png"});
    // The script goes by what is registered at this moment, and the two track files are listed
    // although nothing here names them. The archiver command is put at the start of each packing
    // line as given.
    loader.writeArchiveScript("7z", root + "/pack.sh");
    EXPECT_EQ(slurp(root + "/pack.sh"),
              "rm -f  'resources.7z' \n"
              "rm -f 'resources.7z.log'\n"
              "7z a -ms=off -mx=9  'resources.7z' 'resources/graphics/logo.png' >> 'resources.7z.log' \n"
              "7z a -ms=off -mx=9  'resources.7z' 'resources/tracks/index.list' >> 'resources.7z.log' \n"
              "7z a -ms=off -mx=9  'resources.7z' 'resources/tracks/track.data' >> 'resources.7z.log' \n"
              "7z a -ms=off -mx=9  'resources.7z' 'resources/graphics/loading.png' >> 'resources.7z.log' \n");
}

TEST_F(ArchiveScript, ListsEveryKindOfFileInItsOrder)
{
    VLMZazever::musicFile = "song.mp3";
    VLMZazever::textureDataPool->addTexture("b", new Texture("b.png", 0));
    // In the order of the aliases z.png would come first; the expected list has b.png before it.
    VLMZazever::textureDataPool->addTexture("a", new Texture("z.png", 0));
    VLMZazever::objectDefinitions = {FileDefinition{"scene", "scene.obj"}, FileDefinition{"bare", "bare.obj"}};
    // Written for scene.obj only. The expected list has this extra file after scene.obj and none
    // after bare.obj, so it is listed just where it exists.
    ASSERT_TRUE(zztest::writeTestFile(root + "/resources/objects/scene.obj.kf", "k"));
    VLMZazever::animationDefinitions = {FileDefinition{"path", "path.ani"}};
    VLMZazever::binaryDefinitions = {FileDefinition{"noise", "noise.raw"}};
    // One shader record stands for two files, the base name with .vert and with .frag.
    VLMZazever::shaderDefinitions = {ShaderDefinition{"s", "glow", {}}};
    // The expected list has no line for this record, so an extra file is not packed by the script.
    VLMZazever::extraFileDefinitions = {FileDefinition{"x", "never.dat"}};
    VLMZazever::includeFiles = {"resources/shaders/common.glsl"};
    VLMZazever::progressBar = new ProgressBar();
    loader.writeArchiveScript("7z", root + "/pack.sh");

    std::vector<std::string> paths;
    for (const std::string& line : splitLines(slurp(root + "/pack.sh"))) {
        // Picks out the packing lines and skips the two that delete old files. The path runs from
        // here to the next quote, which works because none of these names contains a quote.
        const std::string start = "7z a -ms=off -mx=9  'resources.7z' '";
        if (line.compare(0, start.size(), start) == 0)
            paths.push_back(line.substr(start.size(), line.find('\'', start.size()) - start.size()));
    }
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "resources/sound/song.mp3", "resources/graphics/b.png", "resources/graphics/z.png",
                         "resources/objects/scene.obj", "resources/objects/scene.obj.kf",
                         "resources/objects/bare.obj", "resources/misc/path.ani", "resources/misc/noise.raw",
                         "resources/shaders/glow.vert", "resources/shaders/glow.frag",
                         "resources/tracks/index.list", "resources/tracks/track.data",
                         "resources/shaders/common.glsl"}));
}

// An include line names any file it likes; in the script that name must stay one argument.
TEST_F(ArchiveScript, HostileIncludeNameStaysOneQuotedArgument)
{
    VLMZazever::progressBar = new ProgressBar();
    // Holds a quote, a semicolon and both ways of substituting a command. If part of it were read
    // as shell code, one of the three files looked for below would appear in the folder.
    const std::string hostile = "resources/shaders/x'; touch pwned; echo '$(touch pwned2) `touch pwned3`";
    VLMZazever::includeFiles = {hostile};
    // The "archiver" prints each argument on a line of its own.
    loader.writeArchiveScript("printf '%s\\n'", root + "/pack.sh");
    // Really runs the script, from the scratch folder, since the relative names and the log file
    // belong there. A script that the shell could not parse would make the result differ from 0.
    ASSERT_EQ(std::system(("cd '" + root + "' && sh pack.sh").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(root + "/pwned"));
    EXPECT_FALSE(std::filesystem::exists(root + "/pwned2"));
    EXPECT_FALSE(std::filesystem::exists(root + "/pwned3"));
    // The script's output is appended to this log, one argument per line, so a name that was split
    // up would not be found as a whole line.
    const std::vector<std::string> args = splitLines(slurp(root + "/resources.7z.log"));
    EXPECT_TRUE(contains(args, hostile));
    // The three are the two track files and the include, as there are no textures in the pool and
    // the plain bar needs no files.
    EXPECT_EQ(std::count(args.begin(), args.end(), "resources.7z"), 3) << "one per packed file";
}

// ---------------------------------------------------------------------------------------------
// 3D objects: the phase reads each object file; the textures it names join the texture phase.

namespace {

// Adds one object file to the test production, as often as asked and under the same alias each
// time.
class WithObject : public TestProduction {
public:
    explicit WithObject(const char* file, int copies = 1) : TestProduction(false), m_file(file), m_copies(copies) {}
    void defineResources() override
    {
        // The production's own records come first, so its textures are ahead of those that the
        // object brings along.
        TestProduction::defineResources();
        for (int i = 0; i < m_copies; ++i)
            addObject(FileDefinition{"tile", m_file});
    }

private:
    // Keeps the pointer without copying the text, which works here because the tests pass string
    // literals.
    const char* m_file;
    int m_copies;
};

class ObjectPhase : public LoaderFixture {
protected:
    bool withMusic() const override { return false; }
    void SetUp() override
    {
        LoaderFixture::SetUp();
        objwrite::Scene scene;
        scene.meshes.push_back(objwrite::triangle(1, "tri"));
        scene.textures.push_back(objwrite::Texture{1, "extra", "extra.tga"});
        // Names a file that the production loads anyway, to show that it is not loaded a second
        // time. The texture before it is new.
        scene.textures.push_back(objwrite::Texture{2, "again", "checker.tga"});
        objwrite::Material material;
        material.id = 1;
        material.name = "skin";
        material.textureId = 1;
        scene.materials.push_back(material);
        scene.nodes.push_back(objwrite::meshNode(10, 1, objwrite::kNoParent, "tile"));
        ASSERT_TRUE(zztest::writeTestFile(root + "/resources/objects/tile.obj", objwrite::objectBytes(scene)));
        // Has the same bytes as checker.tga under another name and is still loaded, so a repeated
        // texture is recognised by its file name and not by its content.
        ASSERT_TRUE(zztest::writeTestFile(root + "/resources/graphics/extra.tga",
                                          slurp(root + "/resources/graphics/checker.tga")));
    }
};

}  // namespace

TEST_F(ObjectPhase, ObjectTexturesLoadAfterTheProductionsAndAreSteppedBeyondTheTotal)
{
    CountingBar* bar = new CountingBar();
    VLMZazever::progressBar = bar;
    WithObject definition("tile.obj");
    zztest::CapturedStdout out;
    const std::string failed = startUp(FILE_MODE_DISK, &definition);
    // Run here so that the bar makes its last draw before the counts are compared.
    loader.initDemo();
    const std::vector<std::string> log = splitLines(out.text());
    VLMZazever::resources = nullptr;
    ASSERT_EQ(failed, "") << loader.getMessage();

    // The lines are read by their distance from this banner, which fixes their order and shows
    // that nothing else was printed between them.
    auto objects = std::find(log.begin(), log.end(), "[Loading 3D Objects]");
    ASSERT_NE(objects, log.end());
    EXPECT_EQ(objects[1], "Loading : 'resources/objects/tile.obj'");
    EXPECT_EQ(objects[2], "[Loading Textures]");
    EXPECT_EQ(objects[3], "Load : resources/graphics/checker.tga");
    EXPECT_EQ(objects[4], "Load : resources/graphics/ramp.tga");
    EXPECT_EQ(objects[5], "Load : resources/graphics/extra.tga") << "the object's new file, after the production's";
    EXPECT_EQ(objects[6], "[Loading Binary Data]") << "checker.tga named again is skipped silently";

    EXPECT_NE(VLMZazever::sceneDataPool->getScene("tile"), nullptr);
    // Found under its file name, while the lookup by the name "again" that the object gives its
    // other texture finds nothing.
    EXPECT_NE(VLMZazever::textureDataPool->getTexture("extra.tga"), nullptr);
    EXPECT_EQ(VLMZazever::textureDataPool->getTexture("again"), nullptr);
    // 1 object + 3 texture records + 3; the two records the object added are stepped too, and the
    // bar stops counting at its total.
    EXPECT_EQ(bar->totalSeen, 7);
    EXPECT_EQ(bar->stepsSeen, 7);
}

TEST_F(ObjectPhase, ObjectAliasDefinedTwiceKeepsTheSecondSceneAndLoadsOn)
{
    WithObject definition("tile.obj", 2);
    zztest::CapturedStdout out;
    const std::string failed = startUp(FILE_MODE_DISK, &definition);
    out.text();
    VLMZazever::resources = nullptr;
    ASSERT_EQ(failed, "") << loader.getMessage();
    EXPECT_EQ(VLMZazever::sceneDataPool->size(), 2) << "the pool counts adds";
    EXPECT_NE(VLMZazever::sceneDataPool->getScene("tile"), nullptr);
    // size() says 2 but there is no scene at index 1, so code that walks the indices has to accept
    // null.
    EXPECT_EQ(VLMZazever::sceneDataPool->getSceneByIndex(1), nullptr);
}

TEST_F(ObjectPhase, MissingObjectFileStopsLoadingBeforeTheTextures)
{
    WithObject definition("none.obj");
    zztest::CapturedStdout out;
    const std::string failed = startUp(FILE_MODE_DISK, &definition);
    const std::vector<std::string> log = splitLines(out.text());
    VLMZazever::resources = nullptr;
    EXPECT_EQ(failed, "loadResources");
    EXPECT_EQ(loader.getMessage(), "Object 'resources/objects/none.obj' not found");
    EXPECT_FALSE(loader.isOk());
    EXPECT_FALSE(contains(log, "[Loading Textures]"));
    // Shaders are built before the objects are read, and a failure in the later phase leaves them
    // in their pool.
    EXPECT_NE(VLMZazever::shaderDataPool->getShader("fill"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Binary data and animations

namespace {

// Adds one binary, one animation and one extra file to the test production. The first two names
// are chosen by the test, so that either can be made to be missing.
class WithExtras : public TestProduction {
public:
    WithExtras(const char* binary, const char* animation)
        : TestProduction(false), m_binary(binary), m_animation(animation)
    {
    }
    void defineResources() override
    {
        TestProduction::defineResources();
        addBinary(FileDefinition{"noise", m_binary});
        addAnimation(FileDefinition{"path", m_animation});
        // No such file is written anywhere, yet loading succeeds: the record adds to the bar's
        // total, but the file is not opened.
        addExtraFile(FileDefinition{"notes", "never-read.txt"});
    }

private:
    const char* m_binary;
    const char* m_animation;
};

class ExtrasPhase : public LoaderFixture {
protected:
    bool withMusic() const override { return false; }
    void SetUp() override
    {
        LoaderFixture::SetUp();
        // The length is given because the first byte is 0, and a plain C string would end there
        // and leave the file empty.
        ASSERT_TRUE(zztest::writeTestFile(root + "/resources/misc/noise.raw", std::string("\x00\x40\x80", 3)));
        ASSERT_TRUE(zztest::writeTestFile(root + "/resources/misc/path.ani",
                                          "VLMANI1\nkeyframes 1\npos 0 10 -50\nrot -15 90\n"));
    }
    // Returns the log and hands back the failed step through the parameter. The static pointer to
    // the definition is cleared at once, since the definition belongs to the caller.
    std::vector<std::string> run(WithExtras& definition, std::string& failed)
    {
        // Set for each run, because the reset between rows clears the registry's pointer to the
        // bar.
        VLMZazever::progressBar = bar = new CountingBar();
        zztest::CapturedStdout out;
        failed = startUp(FILE_MODE_DISK, &definition);
        VLMZazever::resources = nullptr;
        return splitLines(out.text());
    }
    CountingBar* bar = nullptr;
};

}  // namespace

TEST_F(ExtrasPhase, BinaryAndAnimationLoadIntoTheirPoolsAndOnlyAnimationsStep)
{
    WithExtras definition("noise.raw", "path.ani");
    std::string failed;
    const std::vector<std::string> log = run(definition, failed);
    ASSERT_EQ(failed, "") << loader.getMessage();
    auto binary = std::find(log.begin(), log.end(), "[Loading Binary Data]");
    // Four lines must be left, the banner and three more, before binary[1] to binary[3] may be
    // read.
    ASSERT_GE(log.end() - binary, 4);
    EXPECT_EQ(binary[1], "Loading binary : 'resources/misc/noise.raw'");
    EXPECT_EQ(binary[2], "[Loading Animation Data]");
    EXPECT_EQ(binary[3], "Loaded 'resources/misc/path.ani' using alias path");
    EXPECT_NE(VLMZazever::binaryDataPool->getBinary("noise"), nullptr);
    EXPECT_NE(VLMZazever::animationDataPool->getAnimation("path"), nullptr);
    // 3 textures + 1 binary + 1 animation + 1 extra file + 3; steps: textures, animation, sound.
    EXPECT_EQ(bar->totalSeen, 9);
    EXPECT_EQ(bar->stepsSeen, 5);
}

TEST_F(ExtrasPhase, MissingBinaryOrAnimationStopsLoadingWithItsMessage)
{
    struct Case {
        const char* binary;
        const char* animation;
        const char* message;
    };
    // Each row leaves the other file in place. The second row needs a good binary, because a
    // missing one would stop loading before the animations.
    const Case cases[] = {
        {"none.raw", "path.ani", "Failed to binary data!\nFile : 'resources/misc/none.raw'"},
        {"noise.raw", "none.ani", "Error while loading animation data\nFile 'resources/misc/none.ani' not found!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TearDown();
        SetUp();
        WithExtras definition(c.binary, c.animation);
        std::string failed;
        run(definition, failed);
        EXPECT_EQ(failed, "loadResources");
        EXPECT_EQ(loader.getMessage(), c.message);
        EXPECT_FALSE(loader.isOk());
    }
}

// ---------------------------------------------------------------------------------------------
// Effect instances: what a production's own code may leave behind in the instance pool

namespace {

// Leaves a GL error behind in init, as a careless effect would.
class SloppyEffect : public Effect {
public:
    // The argument is an error code and not something that can be enabled, so OpenGL records an
    // invalid enumerant and the error stays pending after init returns.
    void init() override { glEnable(GL_INVALID_ENUM); }
    // createEffect gets its instance by asking the prototype for a new object, so the class has to
    // return its own type here.
    Effect* create() override { return new SloppyEffect(); }
};

class CarelessProduction : public TestProduction {
public:
    CarelessProduction() : TestProduction(false) {}
    void defineEffects() override
    {
        TestProduction::defineEffects();
        defineEffect("SloppyEffect", new SloppyEffect());
    }
    void createEffectInstances() override
    {
        TestProduction::createEffectInstances();
        // Created disabled, and still initialised like the others. It gets no group on the
        // timeline, so the number of groups stays 2.
        createEffect("SloppyEffect", "sloppy", false);
        // A plain pool lookup of an alias nobody created leaves an empty entry in the pool.
        VLMZazever::effectDataPool->getEffect("ghost");
    }
};

}  // namespace

TEST_F(SilentRun, EmptyInstanceEntriesAreSkippedAndInitErrorsReportedUnderTheAlias)
{
    CarelessProduction careless;
    zztest::CapturedStdout out;
    const std::string failed = startUp(FILE_MODE_DISK, &careless);
    const std::vector<std::string> log = splitLines(out.text());
    VLMZazever::resources = nullptr;
    ASSERT_EQ(failed, "");
    // The plain lookup made the fifth entry, which holds no effect. Initialising has to step over
    // it, or it would call init through a null pointer.
    EXPECT_EQ(VLMZazever::effectDataPool->size(), 5) << "fill, ghost, picture, sloppy, spare";
    EXPECT_FALSE(contains(log, "-> Initializing ghost"));
    auto sloppy = std::find(log.begin(), log.end(), "-> Initializing sloppy");
    ASSERT_GE(log.end() - sloppy, 2);
    // The report follows the instance's own line directly, so the error is collected right after
    // its init and is not blamed on a later effect.
    EXPECT_EQ(sloppy[1], "[GL_ERROR LOCATION = 'sloppy:init()']");
    EXPECT_TRUE(contains(log, "-> Initializing spare")) << "start-up goes on";
    EXPECT_EQ(VLMZazever::tracks->getNumGroups(), 2);
}

// ---------------------------------------------------------------------------------------------
// The screen

TEST_F(SilentRun, ScreenThatCannotOpenNamesTheSizeTheProductionChoseAndTheReason)
{
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv is called, because changing the environment may invalidate the pointer
    // that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "zz_no_such_driver", 1);
    // Skips the separate connection to the display, so that the step that fails is openScreen
    // itself.
    connectFirst = false;
    zztest::CapturedStdout out;
    const std::string failed = startUp(FILE_MODE_DISK);
    out.text();
    // Put back before the checks, so that a failed check cannot leave the unknown driver set for
    // the tests that follow.
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");

    EXPECT_EQ(failed, "openScreen");
    EXPECT_FALSE(loader.isOk());
    // 320x240 is the production's choice and replaces the 800x600 that the fixture set. The 57
    // characters end with the line break, and the reason that SDL gives after it is not compared.
    EXPECT_EQ(loader.getMessage().substr(0, 57), "Failed to open screen : 320x240Failed to initialize SDL!\n");
    // The extensions object needs an open window, so it must not exist after this failure. Its
    // delete line is accordingly missing from the shutdown text below.
    EXPECT_EQ(VLMZazever::glExtensions, nullptr);

    zztest::CapturedStdout shutdownLog;
    shutDown();
    // The pools are made before the screen is opened, so they are there to be disposed of. The
    // line for the effect pool comes twice, once for the classes and once for the instances.
    EXPECT_EQ(shutdownLog.text(),
              "[Deleting Pools]\n[Dispose objectPool]\n[Dispose texturePool]\n[Dispose animationPool]\n"
              "[Dispose effectPool]\n[Dispose effectPool]\n[Dispose binaryPool]\n"
              "delete VLMZazever::tracks\ndelete VLMZazever::timer\n");
}

// ---------------------------------------------------------------------------------------------
// The test production itself: its first frame, as the Demo's loop would draw it

TEST_F(SilentRun, TestProductionDrawsItsFirstFrameFromTheTrackData)
{
    zztest::CapturedStdout out;
    ASSERT_EQ(startUp(FILE_MODE_DISK), "");
    loader.initDemo();
    // Selects the screen as the drawing target before it is cleared, so that the clear does not go
    // to an offscreen buffer.
    FBO::bind(nullptr);
    VLMZazever::screenSettings->apply();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // One update at row 0 draws each enabled effect once and leaves out the disabled spare, which
    // gives the counts 1, 1 and 0 below.
    VLMZazever::tracks->update(0, 0, 0);
    const std::string log = out.text();

    EXPECT_EQ(log.find("not found!"), std::string::npos) << "every uniform the effects set exists: " << log;
    EXPECT_EQ(production->fill->m_drawCount, 1);
    EXPECT_EQ(production->picture->m_drawCount, 1);
    EXPECT_EQ(production->spare->m_drawCount, 0);
    EXPECT_TRUE(FBO::isDirty(VLMZazever::fboDataPool->getFBO("offscreen"))) << "picture draws into its FBO";

    // At row 0 "fill" is red 0 and green 0.5 over the letterboxed screen.
    FBO::bind(nullptr);
    GLubyte pixel[4] = {0, 0, 0, 0};
    // The middle of the 320x240 window, well inside the picture and away from the black bars of
    // the letterbox.
    glReadPixels(160, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    // Half of 255 is 127.5, which may be rounded either way, so a difference of 2 is allowed.
    EXPECT_NEAR(pixel[1], 128, 2);
    EXPECT_EQ(pixel[2], 0);
    // Read last, so it covers the whole frame including the pixel read itself.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
