// The launcher as a person uses it: each session starts an X server of its own (Xvfb, no window
// manager) whose screen size is the one video mode SDL reports, runs the dialog in the
// tools/vlmgui_probe program, drives it with xdotool and reads back what main would read.
#include "zazever/app/VLMGui.h"

#include "tests/support/XServer.h"

#include <FL/Fl_Choice.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* kTitle = "Vellmar Zazever v.1.0";

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            out.append(buffer, n);
        pclose(f);
    }
    return out;
}

// What the probe printed once the dialog was gone.
struct Outcome {
    std::map<std::string, std::string> values;  // getter name -> value
    std::vector<std::string> entries;           // the resolution list
    bool finished = false;                      // the event loop ended and the probe exited 0
};

// One run of the dialog on its own X server.
class LauncherSession {
public:
    explicit LauncherSession(const std::string& screen) : m_server(screen)
    {
        if (m_server.display().empty())
            return;
        m_outputPath = "/tmp/vlmgui_test_" + std::to_string(getpid()) + "_" +
                       m_server.display().substr(1) + ".out";
        const std::string probe = std::string(ZZ_BINARY_DIR) + "/tools/vlmgui_probe";
        m_probe = popen((env() + "timeout 30 " + probe + " > " + m_outputPath + " 2>&1; echo $?")
                            .c_str(),
                        "r");
        const std::string ids = run(env() + "timeout 15 xdotool search --sync --name '^" +
                                    kTitle + "$' 2>/dev/null");
        m_window = ids.substr(0, ids.find('\n'));
    }
    ~LauncherSession()
    {
        if (m_probe)
            pclose(m_probe);
        if (!m_outputPath.empty())
            std::remove(m_outputPath.c_str());
    }

    bool shown() const { return !m_window.empty(); }

    void click(int x, int y)
    {
        moveTo(x, y);
        run(env() + "xdotool click 1");
        settle();
    }
    // Opens a choice with a click and walks its menu with the arrow keys, as a person can. The
    // keys go out only once the menu is up, and the next action waits for it to close, so a
    // slow machine cannot send them to the dialog instead.
    void pick(int x, int y, const std::string& keys)
    {
        moveTo(x, y);  // leaving a widget with a tooltip hides the tooltip first
        const int windows = visibleWindows();
        run(env() + "xdotool click 1");
        waitForVisibleWindows([&](int n) { return n > windows; });
        run(env() + "xdotool key " + keys + " Return");
        waitForVisibleWindows([&](int n) { return n <= windows; });
    }
    bool screenshot(const std::string& path)
    {
        run(env() + "import -window " + m_window + " " + path);
        struct stat st;
        return stat(path.c_str(), &st) == 0 && st.st_size > 0;
    }

    // Waits for the probe to end and parses what it printed.
    Outcome finish()
    {
        Outcome outcome;
        if (!m_probe)
            return outcome;
        char status[16] = {};
        const bool gotStatus = std::fgets(status, sizeof status, m_probe) != nullptr;
        pclose(m_probe);
        m_probe = nullptr;
        outcome.finished = gotStatus && std::string(status) == "0\n";
        FILE* f = std::fopen(m_outputPath.c_str(), "r");
        if (!f)
            return outcome;
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            if (text.rfind("entry '", 0) == 0 && text.size() >= 8)
                outcome.entries.push_back(text.substr(7, text.size() - 8));
            else if (text.find(' ') != std::string::npos)
                outcome.values[text.substr(0, text.find(' '))] = text.substr(text.find(' ') + 1);
        }
        std::fclose(f);
        return outcome;
    }

private:
    std::string env() const { return "DISPLAY=" + m_server.display() + " SDL_VIDEODRIVER=x11 "; }
    // FLTK handles the events on its own time; give it a moment before the next action.
    static void settle() { usleep(250 * 1000); }
    void moveTo(int x, int y)
    {
        run(env() + "xdotool mousemove --window " + m_window + " " + std::to_string(x) + " " +
            std::to_string(y));
        settle();
    }
    // Shown top-level windows: the dialog, a menu while it is open, a tooltip while it shows.
    int visibleWindows()
    {
        const std::string ids =
            run(env() + "xdotool search --onlyvisible --maxdepth 1 --name '.*' 2>/dev/null");
        return static_cast<int>(std::count(ids.begin(), ids.end(), '\n'));
    }
    template <typename Done>
    void waitForVisibleWindows(Done done)
    {
        for (int i = 0; i < 100 && !done(visibleWindows()); ++i)
            usleep(50 * 1000);
    }

    zztest::XServer m_server;
    std::string m_outputPath;
    FILE* m_probe = nullptr;
    std::string m_window;  // X window id of the dialog
};

// Positions inside the dialog (window coordinates).
const int kStart[] = {172, 260};
const int kExit[] = {272, 260};
const int kFullscreen[] = {190, 175};
const int kVSync[] = {340, 175};
const int kAntialiasing[] = {175, 212};
const int kQuality[] = {350, 212};

std::string artifactPath(const std::string& name)
{
    const std::string dir = std::string(ZZ_BINARY_DIR) + "/tests/artifacts";
    mkdir(dir.c_str(), 0755);
    return dir + "/" + name;
}

}  // namespace

TEST(VLMGui, ListsTheScreenModeWithItsAspectTagAndStartsWithTheDefaults)
{
    struct Case {
        const char* screen;
        const char* entry;
        int width, height;
    } cases[] = {
        {"1920x1080x24", "1920 X 1080 (16:9)", 1920, 1080},
        {"1280x1024x24", "1280 X 1024 (5:4)", 1280, 1024},
        {"1024x768x24", "1024 X 768 (4:3)", 1024, 768},
        {"1280x800x24", "1280 X 800 (16:10)", 1280, 800},
        {"1360x768x24", "1360 X 768 (16:10)", 1360, 768},  // just short of 16:9
        {"1024x1024x24", "1024 X 1024 ", 1024, 1024},      // no tag: ends with the space
        // No 32-bit modes on a 16-bit screen: SDL has no list, so the desktop size is offered.
        {"1024x768x16", "1024 X 768 (4:3)", 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        LauncherSession session(c.screen);
        ASSERT_TRUE(session.shown()) << "the dialog did not appear (Xvfb and xdotool are needed)";
        session.click(kStart[0], kStart[1]);
        const Outcome out = session.finish();
        ASSERT_TRUE(out.finished);
        EXPECT_EQ(out.entries, std::vector<std::string>{c.entry});
        EXPECT_EQ(out.values.at("screenWidth"), std::to_string(c.width));
        EXPECT_EQ(out.values.at("screenHeight"), std::to_string(c.height));
        // The aspect pair stays unset unless the user changes the resolution choice.
        EXPECT_EQ(out.values.at("aspectWidth"), "0");
        EXPECT_EQ(out.values.at("aspectHeight"), "0");
        EXPECT_EQ(out.values.at("fullscreen"), "1");
        EXPECT_EQ(out.values.at("vsync"), "1");
        EXPECT_EQ(out.values.at("antialiasing"), "0");
        EXPECT_EQ(out.values.at("quality"), "2");
        EXPECT_EQ(out.values.at("quitDemo"), "0");
    }
}

TEST(VLMGui, ChoicesMadeInTheDialogReachTheGetters)
{
    LauncherSession session("1920x1080x24");
    ASSERT_TRUE(session.shown()) << "the dialog did not appear (Xvfb and xdotool are needed)";
    session.click(kFullscreen[0], kFullscreen[1]);
    session.click(kVSync[0], kVSync[1]);
    session.click(kVSync[0], kVSync[1]);  // toggled back on
    session.click(kVSync[0], kVSync[1]);
    session.pick(kAntialiasing[0], kAntialiasing[1], "Down Down Down Down");  // "8x"
    session.pick(kQuality[0], kQuality[1], "Down");                           // "Ultra"
    EXPECT_TRUE(session.screenshot(artifactPath("VLMGui_choices.png")));
    session.click(kStart[0], kStart[1]);
    const Outcome out = session.finish();
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.values.at("fullscreen"), "0");
    EXPECT_EQ(out.values.at("vsync"), "0");
    EXPECT_EQ(out.values.at("antialiasing"), "8");
    EXPECT_EQ(out.values.at("quality"), "3");
    EXPECT_EQ(out.values.at("quitDemo"), "0");
}

TEST(VLMGui, ExitLeavesTheQuitFlagSet)
{
    LauncherSession session("1920x1080x24");
    ASSERT_TRUE(session.shown()) << "the dialog did not appear (Xvfb and xdotool are needed)";
    session.pick(kQuality[0], kQuality[1], "Up Up");  // "Low"
    session.click(kExit[0], kExit[1]);
    const Outcome out = session.finish();
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.values.at("quitDemo"), "1");
    EXPECT_EQ(out.values.at("quality"), "0");
}

// SDL offers one mode per X screen here, so the switch between modes is driven directly: the
// callback reads the mode the choice selects.
TEST(VLMGui, ResolutionCallbackTakesTheSizeAndAspectPairOfTheSelectedMode)
{
    SDL_Rect modes[] = {{0, 0, 1920, 1080}, {0, 0, 1280, 1024}, {0, 0, 1024, 768},
                        {0, 0, 1280, 800},  {0, 0, 1360, 768},  {0, 0, 1024, 1024}};
    SDL_Rect* list[] = {&modes[0], &modes[1], &modes[2], &modes[3], &modes[4], &modes[5], nullptr};
    SDL_Rect** saved = VLMGui::videoModes;
    VLMGui::videoModes = list;
    Fl_Choice choice(0, 0, 100, 25);
    for (const SDL_Rect& m : modes)  // add() merges equal labels: keep them distinct
        choice.add((std::to_string(m.w) + " X " + std::to_string(m.h)).c_str());

    struct Case {
        int entry;
        int width, height, aspectWidth, aspectHeight;
    } cases[] = {
        {0, 1920, 1080, 16, 9}, {1, 1280, 1024, 5, 4},  {2, 1024, 768, 4, 3},
        {3, 1280, 800, 16, 10}, {4, 1360, 768, 16, 10},
        {5, 1024, 1024, 16, 10},  // below 5:4 the previous pair stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        choice.value(c.entry);
        VLMGui::resolutionCallback(&choice, &choice);
        EXPECT_EQ(VLMGui::getScreenWidth(), c.width);
        EXPECT_EQ(VLMGui::getScreenHeight(), c.height);
        EXPECT_EQ(VLMGui::getAspectWidth(), c.aspectWidth);
        EXPECT_EQ(VLMGui::getAspectHeight(), c.aspectHeight);
    }
    VLMGui::videoModes = saved;
}
