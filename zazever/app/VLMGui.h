#pragma once
// The launcher: the small dialog that opens before the show, where the user picks a full-screen
// video mode (listed with its aspect tag), full screen, vertical sync, antialiasing and quality,
// and then presses "Start!" or "Exit!".
//
// main creates one on its stack, switches FLTK to the "gtk+" scheme and runs FLTK's event loop
// until the dialog hides itself; it then reads the choices through the static getters. The
// choices are static so they outlive the event loop (and the dialog). Every change in the
// dialog updates its static at once.
//
// The modes come from SDL 1.2 before any demo window exists; the SDL video subsystem started
// here stays initialised. When SDL offers no list of full-screen modes (none at all, or "any
// size"), the dialog lists the desktop size as its one mode. The dialog opens no GL context.
#include <FL/Fl_Double_Window.H>

#include <SDL/SDL.h>

#include <string>

class Fl_Pixmap;
class Fl_Widget;

class VLMGui : public Fl_Double_Window {
public:
    // Builds and shows the dialog, centred in the screen's work area.
    VLMGui(int width, int height, const char* title);
    ~VLMGui() override;

    // Fills videoModes with SDL's full-screen modes of 32 bits per pixel.
    void listVideoModes();

    static int getScreenWidth() { return screenWidth; }
    static int getScreenHeight() { return screenHeight; }
    // 0, 0 until the user changes the resolution choice.
    static int getAspectWidth() { return aspectWidth; }
    static int getAspectHeight() { return aspectHeight; }
    static int getAntialiasing() { return antialiasing; }
    static int getQuality() { return quality; }
    static bool getFullscreen() { return fullscreen; }
    static bool getVSync() { return vsync; }
    // True unless the dialog was left through "Start!".
    static bool getQuitDemo() { return quitDemo; }

    // FLTK callbacks; the user data is the widget itself.
    static void resolutionCallback(Fl_Widget* widget, void* data);
    static void fullscreenCallback(Fl_Widget* widget, void* data);
    static void vsyncCallback(Fl_Widget* widget, void* data);
    static void antialiasingCallback(Fl_Widget* widget, void* data);
    static void qualityCallback(Fl_Widget* widget, void* data);
    static void startCallback();
    static void exitCallback();
    // Hides every shown FLTK window, which ends FLTK's event loop.
    static void hideAllWindows();

    static int screenWidth;
    static int screenHeight;
    static int aspectWidth;   // 16, 16, 4 or 5
    static int aspectHeight;  // 9, 10, 3 or 4
    static int antialiasing;  // samples: 0, 2, 4, 6 or 8
    static int quality;       // 0 "Low", 1 "Medium", 2 "High", 3 "Ultra"
    // Null-terminated, in SDL's order; SDL's own array, or the desktop-size fallback.
    static SDL_Rect** videoModes;
    static bool fullscreen;
    static bool vsync;
    static bool quitDemo;

private:
    Fl_Pixmap* m_logo;         // the banner (owned)
    float m_ratio;             // width / height of the mode being listed
    std::string m_aspectTag;   // "(16:9)", "(16:10)", "(4:3)", "(5:4)" or empty
    std::string m_entryLabel;  // text of the list entry being built
};
