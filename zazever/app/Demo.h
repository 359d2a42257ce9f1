#pragma once
// Demo: the application object that main drives through four phases, each called once:
//
//   Demo demo(argc, argv);
//   demo.init(&settings, FILE_MODE_ARCHIVE);  // loader steps in order, stops at the first failure
//   demo.initGL();                            // OpenGL defaults
//   demo.run();                               // frame loop until the end time, Escape or a signal
//   demo.shutdown();                          // failure report, pools deleted, SDL quit
//
// init and run do nothing more once a start-up step failed; shutdown always runs and prints why.
// The Demo owns only its ResourceLoader; everything the loader creates belongs to the VLMZazever
// registry. VLMZazever::resources must be set before init (a broken invariant otherwise).
//
// Quitting: a frame whose clock time is past the end time, Escape, SIGINT or SIGTERM set the quit
// flag, and that frame is still drawn, swapped and counted. SDL would turn the two signals into a
// quit event, which the loop drops like the window's close button; init therefore installs
// handlers of its own (replacing SDL's, also when SDL's video is already running) and shutdown
// puts the previous ones back. A second signal of the same kind ends the process at once.
#include <string>

class ResourceLoader;
class ScreenSettings;

class Demo {
public:
    // Both arguments are ignored.
    Demo(int argc, char** argv);
    ~Demo();

    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    // loadMode: FILE_MODE_DISK or FILE_MODE_ARCHIVE; any other fails start-up ("Unknown load
    // mode 7"). True when every start-up step succeeded.
    bool init(ScreenSettings* settings, int loadMode);
    void initGL();
    // Prints "Duration : " and "FPS = " after the last frame.
    void run();
    // A frame's start on the bound screen: the projection, the letterboxed viewport, and colour
    // and depth cleared. Tools that play the show on a clock of their own start frames with it too.
    static void prepareScreen();
    // Escape quits, a resize letterboxes the viewport anew, everything else is dropped; a pending
    // SIGINT or SIGTERM quits like Escape.
    void handleEvents();
    // Always true. Without init it does nothing.
    bool shutdown();

    bool isOk() const { return !m_failed; }
    // The window title; matters only before init.
    void setCaption(const std::string& caption) { m_caption = caption; }

private:
    bool fail(const std::string& message);

    ResourceLoader* m_loader;  // owned; null until init
    std::string m_message;     // why start-up stopped
    std::string m_caption;
    bool m_failed;
};
