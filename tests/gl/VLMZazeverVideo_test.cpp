// The video set-up opens the real display (Xvfb under the test scripts), one display per child
// process: SDL 1.2 has one window per process, so each case runs in a death-test subprocess
// that reports what it got on standard error and exits.
#include "zazever/gl/ScreenSettings.h"
#include "zazever/base/VLMZazever.h"

#include "zazever/base/OpenGL.h"

#include "tests/support/ConnectDisplay.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Request {
    bool fullscreen;
    int antialiasing;
    bool vsync;
};

// Runs in the child: opens the display as the engine does and describes it on one line.
void describeOpening(const Request& request)
{
    std::fflush(stdout);
    dup2(fileno(stderr), fileno(stdout));  // the engine's own lines join the report
    static ScreenSettings settings;
    settings.setSize(640, 480);
    settings.setFullscreen(request.fullscreen);
    settings.setAntialiasing(request.antialiasing);
    settings.setVSync(request.vsync);
    const bool opened = request.fullscreen ? VLMZazever::initVideoFullscreen(&settings)
                                           : VLMZazever::initVideo(&settings, "Vellmar Zazevertem", nullptr);
    if (!opened) {
        std::fprintf(stderr, "not opened; lastError '%s'\n", VLMZazever::getLastError().c_str());
        std::fflush(stderr);
        _exit(1);
    }
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    const SDL_Surface* surface = VLMZazever::surface;
    std::fprintf(stderr, "opened fullscreen=%d resizable=%d size=%dx%d samples=%d caption='%s' cursor=%s registry=%s\n",
                 (surface->flags & SDL_FULLSCREEN) != 0, (surface->flags & SDL_RESIZABLE) != 0, surface->w,
                 surface->h, samples, title ? title : "(none)",
                 SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE ? "hidden" : "shown",
                 VLMZazever::screenSettings == &settings && surface == SDL_GetVideoSurface() ? "set" : "wrong");
    std::fflush(stderr);
    VLMZazever::shutdown();
    _exit(glGetError() == GL_NO_ERROR ? 0 : 2);
}

// Each child connects afresh, so it waits out a resetting X server before the engine's set-up.
void openAndDescribe(const Request& request)
{
    if (!zztest::connectDisplay()) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        std::fflush(stderr);
        _exit(3);
    }
    describeOpening(request);
}

class VideoSetUpDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under scripts/test.sh or with Xvfb";
    }
};

TEST_F(VideoSetUpDeathTest, WindowedWithoutMultisampling)
{
    EXPECT_EXIT(openAndDescribe({false, 0, true}), ::testing::ExitedWithCode(0),
                "opened fullscreen=0 resizable=1 size=640x480 samples=0 caption='Vellmar Zazevertem' "
                "cursor=hidden registry=set");
}

// The window asks for 4 samples whatever count was chosen.
TEST_F(VideoSetUpDeathTest, WindowedMultisamplingAlwaysAsksForFourSamples)
{
    for (int antialiasing : {2, 4, 8}) {
        SCOPED_TRACE(antialiasing);
        EXPECT_EXIT(openAndDescribe({false, antialiasing, false}), ::testing::ExitedWithCode(0),
                    "opened fullscreen=0 resizable=1 size=640x480 samples=4 caption='Vellmar Zazevertem' "
                    "cursor=hidden registry=set");
    }
}

TEST_F(VideoSetUpDeathTest, FullscreenWithoutMultisampling)
{
    EXPECT_EXIT(openAndDescribe({true, 0, true}), ::testing::ExitedWithCode(0),
                "opened fullscreen=1 resizable=0 size=640x480 samples=0 caption='\\(none\\)' "
                "cursor=hidden registry=set");
}

TEST_F(VideoSetUpDeathTest, FullscreenWithMultisampling)
{
    EXPECT_EXIT(openAndDescribe({true, 4, false}), ::testing::ExitedWithCode(0),
                "opened fullscreen=1 resizable=0 size=640x480 samples=4 caption='\\(none\\)' "
                "cursor=hidden registry=set");
}

// The full-screen display asks for the chosen count; the test display (Mesa's llvmpipe) offers
// 4 samples only, so 8 is refused where the window, asking for 4, opens.
TEST_F(VideoSetUpDeathTest, FullscreenAsksForTheChosenCount)
{
    EXPECT_EXIT(openAndDescribe({true, 8, false}), ::testing::ExitedWithCode(1),
                "^Failed to set screenmode!\n[^\n]+\nnot opened; lastError 'Failed to set screenmode!\n[^\n]+'\n$");
}

TEST_F(VideoSetUpDeathTest, NoVideoDeviceFailsQuietly)
{
    for (bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen);
        EXPECT_EXIT(
            {
                setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
                describeOpening({fullscreen, 0, false});
            },
            ::testing::ExitedWithCode(1), "^not opened; lastError 'Failed to initialize SDL!\n[^\n]+'\n$");
    }
}

// The software rasteriser's threads of this process: tasks named "llvmpipe-N".
int softwareRasterThreads()
{
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return -1;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("llvmpipe-", 0) == 0)
            ++count;
    }
    closedir(tasks);
    return count;
}

// Opens the window with LP_NUM_THREADS as given (null: unset) and reports the driver's threads.
void countRasterThreads(const char* setting, bool fullscreen)
{
    if (setting != nullptr)
        setenv("LP_NUM_THREADS", setting, 1);
    else
        unsetenv("LP_NUM_THREADS");
    if (!zztest::connectDisplay())
        _exit(3);
    static ScreenSettings settings;
    settings.setSize(320, 240);
    settings.setFullscreen(fullscreen);
    const bool opened = fullscreen ? VLMZazever::initVideoFullscreen(&settings)
                                   : VLMZazever::initVideo(&settings, "threads", nullptr);
    if (!opened)
        _exit(1);
    std::fprintf(stderr, "threads=%d\n", softwareRasterThreads());
    std::fflush(stderr);
    VLMZazever::shutdown();
    _exit(0);
}

// The renderer that a window of this process gets, asked in a child of its own, since SDL 1.2
// has one window per process; empty when no window opens.
std::string rendererName()
{
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        static ScreenSettings settings;
        settings.setSize(64, 64);
        settings.setFullscreen(false);
        if (!zztest::connectDisplay() || !VLMZazever::initVideo(&settings, "renderer", nullptr))
            _exit(1);
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (renderer != nullptr && write(fds[1], renderer, std::strlen(renderer)) < 0)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    std::string name;
    char buffer[256];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        name.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return name;
}

// Many cores make the software rasteriser slower on a show's many small passes: the window caps
// its threads, unless the user chose a number, which is kept either way.
TEST_F(VideoSetUpDeathTest, SoftwareRasteriserThreadsAreCappedUnlessChosen)
{
    const std::string renderer = rendererName();
    if (renderer.find("llvmpipe") == std::string::npos)
        GTEST_SKIP() << "the renderer is '" << renderer << "', not the software rasteriser whose threads are capped";
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores == 0)
        GTEST_SKIP() << "the number of cores is unknown";
    const std::string capped = std::to_string(std::min(cores, 6u));
    struct Case {
        const char* setting;
        bool fullscreen;
        std::string threads;
    };
    const Case cases[] = {
        {nullptr, false, capped},
        {nullptr, true, capped},
        {"3", false, "3"},
        {"11", true, "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "unset") + (c.fullscreen ? " fullscreen" : " window"));
        EXPECT_EXIT(countRasterThreads(c.setting, c.fullscreen), ::testing::ExitedWithCode(0),
                    "^threads=" + c.threads + "\n$");
    }
}

}  // namespace
