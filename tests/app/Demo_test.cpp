// Whole Demo runs of the test production, each in its own window: the frame loop's end-time
// test on a clock that moves one step per swapped frame, the events a user causes (Escape,
// resize, the close button), SIGINT and SIGTERM sent to a running show in a child process, the
// failure report of a start-up that stops, and a run on the real clock that ends by itself.
#include "zazever/app/Demo.h"

#include "tests/support/ConnectDisplay.h"
#include "tests/support/CapturedStdout.h"
#include "tests/support/Death.h"
#include "tests/testprod/TestFillEffect.h"
#include "tests/testprod/TestProduction.h"
#include "tests/testprod/TestProductionFiles.h"
#include "tests/testprod/TestRegistry.h"
#include "zazever/files/FileSystem.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/scene/ShaderCache.h"
#include "zazever/base/TimeCode.h"
#include "zazever/audio/Timer.h"
#include "zazever/base/VLMZazever.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool hasLineStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; });
}

// Index of the first line at or after `from` that starts with prefix, or -1.
int findLine(const std::vector<std::string>& lines, const std::string& prefix, int from = 0)
{
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].compare(0, prefix.size(), prefix) == 0)
            return i;
    }
    return -1;
}

// Fails the test unless every prefix starts a line, in this order.
void expectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& prefixes)
{
    int at = 0;
    for (const std::string& prefix : prefixes) {
        const int found = findLine(lines, prefix, at);
        EXPECT_NE(found, -1) << "no line \"" << prefix << "\" after line " << at;
        if (found == -1)
            return;
        at = found + 1;
    }
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Set in the environment of a test program started by spawnSelf.
const char* const kChildVariable = "ZZ_DEMO_CHILD";

// Starts this test program again with the given gtest filter, the extra NAME=value entries in its
// environment and its standard output in logPath.
pid_t spawnSelf(const std::string& filter, const std::vector<std::string>& environment, const std::string& logPath)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filterArg = "--gtest_filter=" + filter;
    const char* argv[] = {self.c_str(), filterArg.c_str(), "--gtest_also_run_disabled_tests", nullptr};
    std::vector<const char*> envp;
    for (char** e = environ; *e != nullptr; ++e)
        envp.push_back(*e);
    for (const std::string& entry : environment)
        envp.push_back(entry.c_str());
    const std::string mark = std::string(kChildVariable) + "=1";
    envp.push_back(mark.c_str());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int result = posix_spawn(&child, self.c_str(), &actions, nullptr, const_cast<char**>(argv),
                                   const_cast<char**>(envp.data()));
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? child : -1;
}

// Runs the current test again in a new process whose environment has `entry` from the start;
// returns its wait status, and its output in `output`.
int rerunInChild(const std::string& entry, std::string& output)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = zztest::makeScratchDir();
    const std::string log = dir + "/child.log";
    int status = -1;
    const pid_t child = spawnSelf(std::string(test->test_suite_name()) + "." + test->name(), {entry}, log);
    if (child > 0)
        waitpid(child, &status, 0);
    output = slurp(log);
    std::filesystem::remove_all(dir);
    return status;
}

// The test production with its own start and end time.
class TimedProduction : public TestProduction {
public:
    TimedProduction(const std::string& start, const std::string& end, bool withMusic)
        : TestProduction(withMusic), m_start(start), m_end(end)
    {
    }
    void setup(ScreenSettings& settings) override
    {
        TestProduction::setup(settings);
        VLMZazever::startTime.parse(m_start);
        VLMZazever::endTime.parse(m_end);
    }

private:
    std::string m_start;
    std::string m_end;
};

// A clock whose tick count moves on by one step per swapped frame, however often it is read.
unsigned int g_stepMs = 0;

unsigned int ticksOfFrame()
{
    return 7000000u + VLMZazever::frameCount * g_stepMs;
}

// Replaces the clock that setupSound made (the test production without music gets a plain one).
void useSteppedClock(unsigned int stepMs)
{
    g_stepMs = stepMs;
    delete VLMZazever::timer;
    VLMZazever::timer = new Timer(20, ticksOfFrame);
    VLMZazever::timer->init();
}

std::string durationLine(unsigned int ms)
{
    return "Duration : " + TimeCode(ms).toString();
}

// A scratch folder with the test production's files, current while the test runs; a clean
// registry before and after.
class DemoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        zztest::resetRegistry();
        m_previous = std::filesystem::current_path();
        root = zztest::makeScratchDir();
        ASSERT_TRUE(zztest::writeTestProductionFiles(root, true));
        std::filesystem::current_path(root);
        settings.setSize(800, 600);  // the launcher's choice; the production's setup overrides it
        settings.setFullscreen(false);
        settings.setVSync(false);
        // Every run here opens a window; connected first, it cannot meet a resetting X server.
        ASSERT_TRUE(zztest::connectDisplay()) << SDL_GetError();
    }

    void TearDown() override
    {
        delete production;
        delete VLMZazever::shaderCache;  // the loader made it; in a show only the process end frees it
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(root);
        zztest::resetRegistry();
    }

    void makeProduction(const std::string& start, const std::string& end, bool withMusic)
    {
        production = new TimedProduction(start, end, withMusic);
        VLMZazever::resources = production;
    }

    std::string root;
    ScreenSettings settings;
    TestProduction* production = nullptr;

private:
    std::filesystem::path m_previous;
};

// ---------------------------------------------------------------------------------------------
// The end-time test: a frame whose time equals the end goes on; the first one past it quits and
// is still drawn and counted. "Duration : " is the clock read after the loop.

struct EndTimeCase {
    const char* name;
    const char* start;
    const char* end;
    unsigned int stepMs;
    unsigned int frames;      // frames swapped and counted
    int fillDraws;            // "fill" is active from row 0 through its STOP row 30 (1500 ms)
    unsigned int durationMs;  // the clock after the loop: start + frames * step
};

const EndTimeCase kEndTimeCases[] = {
    {"EqualTimeGoesOnNextQuits", "00:00:000", "00:01:000", 500, 4, 4, 2000},
    {"StepOnTheEndTimeExactly", "00:00:000", "00:01:000", 1000, 3, 2, 3000},
    {"FirstGreaterQuits", "00:00:000", "00:01:000", 1001, 2, 2, 2002},
    {"SmallSteps", "00:00:000", "00:01:000", 250, 6, 6, 1500},
    {"LateStart", "00:00:900", "00:01:000", 100, 3, 3, 1200},
    {"EndAtZero", "00:00:000", "00:00:000", 40, 2, 2, 80},
    {"StartPastTheEndStillDrawsOneFrame", "00:01:200", "00:01:000", 100, 1, 1, 1300},
};

class DemoEndTime : public DemoFixture, public ::testing::WithParamInterface<EndTimeCase> {};

TEST_P(DemoEndTime, QuittingFrameIsDrawnAndCounted)
{
    const EndTimeCase& c = GetParam();
    makeProduction(c.start, c.end, false);
    Demo demo(0, nullptr);
    ASSERT_TRUE(demo.init(&settings, FILE_MODE_DISK));
    demo.initGL();
    useSteppedClock(c.stepMs);

    zztest::CapturedStdout out;
    demo.run();
    const std::vector<std::string> lines = splitLines(out.text());

    EXPECT_EQ(VLMZazever::frameCount, c.frames);
    EXPECT_EQ(production->fill->m_drawCount, c.fillDraws);
    ASSERT_EQ(lines.size(), 3u) << "[Demo Init], Duration, FPS";
    EXPECT_EQ(lines[0], "[Demo Init]");
    EXPECT_EQ(lines[1], durationLine(c.durationMs));
    EXPECT_EQ(lines[2].compare(0, 6, "FPS = "), 0) << lines[2];
    demo.shutdown();
}

INSTANTIATE_TEST_SUITE_P(Rows, DemoEndTime, ::testing::ValuesIn(kEndTimeCases),
                         [](const ::testing::TestParamInfo<EndTimeCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Events pushed before the first frame are handled in it. With an end of 1000 ms and 250 ms per
// frame an undisturbed run has 6 frames.

SDL_Event keyDown(SDLKey key)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event resizeTo(int w, int h)
{
    SDL_Event event = {};
    event.type = SDL_VIDEORESIZE;
    event.resize.type = SDL_VIDEORESIZE;
    event.resize.w = w;
    event.resize.h = h;
    return event;
}

SDL_Event closeButton()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    event.quit.type = SDL_QUIT;
    return event;
}

struct EventCase {
    const char* name;
    std::vector<SDL_Event> events;
    unsigned int frames;
    bool resized;     // prints "Screen resize (800,600)" and letterboxes 800 x 600
};

const EventCase kEventCases[] = {
    {"EscapeEndsAfterThatFrame", {keyDown(SDLK_ESCAPE)}, 1, false},
    {"OtherKeyIsIgnored", {keyDown(SDLK_q)}, 6, false},
    {"CloseButtonIsIgnored", {closeButton()}, 6, false},
    {"Resize", {resizeTo(800, 600)}, 6, true},
    {"ResizeThenEscape", {resizeTo(800, 600), keyDown(SDLK_ESCAPE)}, 1, true},
};

class DemoEvents : public DemoFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(DemoEvents, HandledInTheFrame)
{
    const EventCase& c = GetParam();
    makeProduction("00:00:000", "00:01:000", false);
    Demo demo(0, nullptr);
    ASSERT_TRUE(demo.init(&settings, FILE_MODE_DISK));
    demo.initGL();
    useSteppedClock(250);
    for (SDL_Event event : c.events)
        ASSERT_EQ(SDL_PushEvent(&event), 0);

    zztest::CapturedStdout out;
    demo.run();
    const std::vector<std::string> lines = splitLines(out.text());

    EXPECT_EQ(VLMZazever::frameCount, c.frames);
    EXPECT_EQ(lines.size(), c.resized ? 4u : 3u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Screen resize (800,600)"), c.resized ? 1 : 0);
    EXPECT_TRUE(hasLineStartingWith(lines, durationLine(c.frames * 250)));

    // The viewport the last frame drew with: the production's 320 x 240 window letterboxed, or
    // the resized 800 x 600 one (the window itself keeps its size).
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const std::vector<GLint> expected =
        c.resized ? std::vector<GLint>{0, 75, 800, 450} : std::vector<GLint>{0, 30, 320, 180};
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), expected);
    demo.shutdown();
}

INSTANTIATE_TEST_SUITE_P(Rows, DemoEvents, ::testing::ValuesIn(kEventCases),
                         [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A run on the real clock, as main starts it (archive, music) and from loose files: it ends by
// itself just past its end time of one second, with a complete log.

class DemoRealRun : public DemoFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DemoRealRun, EndsByItselfWithACompleteLog)
{
    if (GetParam() == FILE_MODE_ARCHIVE) {
        ASSERT_TRUE(zztest::packTestProduction(root));
    }
    production = new TestProduction(true);
    VLMZazever::resources = production;

    zztest::CapturedStdout out;
    {
        Demo demo(0, nullptr);
        demo.init(&settings, GetParam());
        demo.initGL();
        demo.run();
        demo.shutdown();
    }
    const std::vector<std::string> lines = splitLines(out.text());

    expectInOrder(lines, {"[Creating DataPools]", "[Supported OpenGL Extensions]", "GLSL version : ",
                          "[Setting up sound]", "Play : test.mp3", "[Demo Init]", "Duration : ", "FPS = ",
                          "[Shutting Down]", "[Deleting Pools]", "delete VLMZazever::timer",
                          "VLMZazever::shutdown()", "[Application End]"});
    EXPECT_FALSE(hasLineStartingWith(lines, "Message from"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[Application End]");
    EXPECT_GE(VLMZazever::frameCount, 2u);

    // "Duration : (0000001016)-[00:00:016]": just past the end time, well before the music ends.
    const int at = findLine(lines, "Duration : (");
    ASSERT_NE(at, -1);
    const unsigned long duration = std::stoul(lines[at].substr(12, 10));
    EXPECT_GT(duration, 1000u);
    EXPECT_LT(duration, 2000u);
}

INSTANTIATE_TEST_SUITE_P(Modes, DemoRealRun, ::testing::Values(FILE_MODE_DISK, FILE_MODE_ARCHIVE),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == FILE_MODE_ARCHIVE ? "Archive" : "LooseFiles";
                         });

// ---------------------------------------------------------------------------------------------
// A start-up step that fails: the rest of start-up, initGL and run do nothing, and shutdown
// reports both messages and still releases everything.

struct FailureCase {
    const char* name;
    bool withMusic;
    std::function<void(const std::string& root)> breakIt;
    std::vector<std::string> message;  // the lines printed under "Message from resourceloader"
    bool reachesGlsl;                  // the "GLSL version : " line comes before the failure
    bool clockMade;
    const char* environment = nullptr;  // NAME=value the process must start with
    int loadMode = FILE_MODE_DISK;
};

const FailureCase kFailureCases[] = {
    {"MissingShader", false,
     [](const std::string& root) { std::filesystem::remove(root + "/resources/shaders/fill.frag"); },
     {"Fragement shader 'fill.frag' not found"}, true, false},
    {"TimelineMismatch", false,
     [](const std::string& root) { ASSERT_TRUE(zztest::writeTestTracks(root, true)); },
     {"ResourceLoader : unknown"}, true, false},
    // Cut inside the first key of "fill", the first record read.
    {"DamagedTrackData", false,
     [](const std::string& root) { std::filesystem::resize_file(root + "/resources/tracks/track.data", 10); },
     {"Corrupt track data 'fill.track': ends inside key 1 of 2"}, true, false},
    {"UnknownLoadMode", false, [](const std::string&) {}, {"Unknown load mode 7"}, false, false, nullptr, 7},
    {"MissingMusic", true,
     [](const std::string& root) { std::filesystem::remove(root + "/resources/sound/test.mp3"); },
     {"Failed to load sound!", "File : 'test.mp3'"}, true, true},
    // Mesa reads the override once per process and then makes OpenGL 1.5 contexts.
    {"NoOpenGL20", false, [](const std::string&) {}, {"No OpenGL 2.0 support found!"}, false, false,
     "MESA_GL_VERSION_OVERRIDE=1.5"},
    {"NoFramebufferObjects", false, [](const std::string&) {},
     {"No frame-buffer object support found (GL_EXT_framebuffer_object)!"}, false, false,
     "MESA_EXTENSION_OVERRIDE=-GL_EXT_framebuffer_object"},
};

class DemoStartUpFailure : public DemoFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DemoStartUpFailure, ReportsAndDrawsNoFrame)
{
    const FailureCase& c = GetParam();
    if (c.environment != nullptr && std::getenv(kChildVariable) == nullptr) {
        std::string output;
        const int status = rerunInChild(c.environment, output);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
        return;
    }
    production = new TestProduction(c.withMusic);
    VLMZazever::resources = production;
    c.breakIt(root);

    zztest::CapturedStdout startUpLog;
    Demo demo(0, nullptr);
    EXPECT_FALSE(demo.init(&settings, c.loadMode));
    EXPECT_FALSE(demo.isOk());
    EXPECT_EQ(VLMZazever::timer != nullptr, c.clockMade);
    const std::string startUp = startUpLog.text();

    zztest::CapturedStdout runLog;
    demo.initGL();
    demo.run();
    EXPECT_EQ(runLog.text(), "");
    EXPECT_EQ(VLMZazever::frameCount, 0u);

    zztest::CapturedStdout reportLog;
    demo.shutdown();
    const std::vector<std::string> report = splitLines(reportLog.text());

    EXPECT_EQ(hasLineStartingWith(splitLines(startUp), "GLSL version : "), c.reachesGlsl);
    std::vector<std::string> head = {"[Shutting Down]", "Message from zazever :", "", "Message from resourceloader"};
    head.insert(head.end(), c.message.begin(), c.message.end());
    ASSERT_GE(report.size(), head.size() + 3);
    EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + head.size()), head);
    EXPECT_EQ(report[head.size()], "[Deleting Pools]");
    EXPECT_EQ(std::vector<std::string>(report.end() - 2, report.end()),
              (std::vector<std::string>{"VLMZazever::shutdown()", "[Application End]"}));
    EXPECT_FALSE(hasLineStartingWith(report, "Duration : "));
    EXPECT_FALSE(hasLineStartingWith(report, "FPS = "));
}

INSTANTIATE_TEST_SUITE_P(Steps, DemoStartUpFailure, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(Demo, ShutdownWithoutInitDoesNothing)
{
    zztest::resetRegistry();
    Demo demo(0, nullptr);
    zztest::CapturedStdout out;
    EXPECT_TRUE(demo.shutdown());
    EXPECT_EQ(out.text(), "");
}

TEST(DemoDeathTest, InitWithoutResourceDefinitionAsserts)
{
    zztest::resetRegistry();
    ScreenSettings settings;
    Demo demo(0, nullptr);
    ZZ_EXPECT_DEATH_STDOUT(demo.init(&settings, FILE_MODE_DISK),
                           "Assertion failed: VLMZazever::resources != NULL, file zazever/Demo, line 37");
}

// ---------------------------------------------------------------------------------------------
// SIGINT and SIGTERM sent to a running show end it like Escape. The show runs in a child: this
// test program started again with only the disabled child test below selected.

// Runs the test production on the real clock for up to 30 seconds. SDL's video is started first,
// as the launcher leaves it, so SDL has put its own signal handlers in place before the Demo's.
TEST_F(DemoFixture, DISABLED_SignalChildRun)
{
    ASSERT_TRUE(zztest::connectDisplay()) << SDL_GetError();
    makeProduction("00:00:000", "00:30:000", false);
    Demo demo(0, nullptr);
    ASSERT_TRUE(demo.init(&settings, FILE_MODE_DISK));
    demo.initGL();
    demo.run();
    demo.shutdown();
    EXPECT_GE(VLMZazever::frameCount, 1u);
}

class DemoSignal : public ::testing::TestWithParam<int> {};

TEST_P(DemoSignal, EndsTheRunCleanly)
{
    const std::string dir = zztest::makeScratchDir();
    const std::string log = dir + "/child.log";
    const pid_t child = spawnSelf("DemoFixture.DISABLED_SignalChildRun", {}, log);
    ASSERT_GT(child, 0);

    using Clock = std::chrono::steady_clock;
    const auto patience = std::chrono::seconds(60);  // loading under the sanitizers is slow
    int status = 0;
    bool exited = false;
    const auto started = Clock::now();
    while (slurp(log).find("[Demo Init]") == std::string::npos && Clock::now() - started < patience) {
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(exited) << "the child ended before its frame loop:\n" << slurp(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few frames
    ASSERT_EQ(kill(child, GetParam()), 0);

    const auto signalled = Clock::now();
    while (!exited && Clock::now() - signalled < patience) {
        exited = waitpid(child, &status, WNOHANG) == child;
        if (!exited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!exited) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the signal did not end the run:\n" << slurp(log);
    }
    const std::string text = slurp(log);
    std::filesystem::remove_all(dir);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ":\n" << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    const std::vector<std::string> lines = splitLines(text);
    expectInOrder(lines, {"[Demo Init]", "Duration : ", "FPS = ", "[Shutting Down]", "[Deleting Pools]",
                          "VLMZazever::shutdown()", "[Application End]"});
    EXPECT_FALSE(hasLineStartingWith(lines, "Message from"));
    // Ended well before the 30 seconds of its timeline.
    const int at = findLine(lines, "Duration : (");
    ASSERT_NE(at, -1);
    EXPECT_LT(std::stoul(lines[at].substr(12, 10)), 25000u) << lines[at];
}

INSTANTIATE_TEST_SUITE_P(Signals, DemoSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGINT ? "Sigint" : "Sigterm";
                         });

}  // namespace
