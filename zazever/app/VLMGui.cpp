/*
 * Builds the launcher dialog with FLTK and turns each choice into a static value that main reads
 * once the event loop has ended. The constructor lists the video modes first, fills the resolution
 * menu from that list, and sets the size, antialiasing and quality to match the entries it
 * preselects. From then on each widget's callback rewrites its own statics. Both buttons record
 * the decision in quitDemo and hide the windows, which lets FLTK's loop return.
 */
#include "zazever/app/VLMGui.h"

#include "zazever/base/StringHelpers.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_Window.H>

#include "zazever/app/VLMGuiBanner.xpm"

int VLMGui::screenWidth = 0;
int VLMGui::screenHeight = 0;
int VLMGui::aspectWidth = 0;
int VLMGui::aspectHeight = 0;
int VLMGui::antialiasing = 0;
int VLMGui::quality = 0;
SDL_Rect** VLMGui::videoModes = nullptr;
bool VLMGui::fullscreen = true;
bool VLMGui::vsync = true;
// Starts true, so closing the window without pressing a button counts as leaving without the show.
bool VLMGui::quitDemo = true;

namespace {

struct Aspect {
    const char* tag;
    int width;  // 0, 0: below 5:4, the chosen pair stays as it was
    int height;
};

// The first rule that holds; the float ratio is compared with the exact fractions, so a mode
// just short of 16:9 (1360 x 768) is 16:10.
Aspect aspectOf(float ratio)
{
    // As floats, 16/9, 1.6 and 4/3 each round slightly up, so exact modes such as 1920 x 1080,
    // 1920 x 1200 and 1024 x 768 still pass these comparisons with doubles. The tests must stay in
    // falling order, because a wide mode also satisfies the lower limits.
    if (ratio >= 16.0 / 9.0)
        return Aspect{"(16:9)", 16, 9};
    if (ratio >= 1.6)
        return Aspect{"(16:10)", 16, 10};
    if (ratio >= 4.0 / 3.0)
        return Aspect{"(4:3)", 4, 3};
    if (ratio >= 1.25)
        return Aspect{"(5:4)", 5, 4};
    return Aspect{"", 0, 0};
}

float ratioOf(const SDL_Rect* mode)
{
    // Both sides are converted first; integer division would give 1920 x 1080 a ratio of 1.
    return static_cast<float>(mode->w) / static_cast<float>(mode->h);
}

// The one-mode list used when SDL has no list of full-screen modes to offer.
SDL_Rect desktopMode;
// The null entry ends the list for the loop that fills the menu, and static storage keeps the list
// valid after desktopSizeList returns.
SDL_Rect* desktopModes[2] = {&desktopMode, nullptr};

SDL_Rect** desktopSizeList()
{
    int w = 0;
    int h = 0;
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
        w = info->current_w;
        h = info->current_h;
    }
    if (w <= 0 || h <= 0) {  // SDL could not tell: ask the window system through FLTK
        int x = 0;
        int y = 0;
        Fl::screen_xywh(x, y, w, h);
    }
    desktopMode.x = 0;
    desktopMode.y = 0;
    desktopMode.w = static_cast<Uint16>(w);
    desktopMode.h = static_cast<Uint16>(h);
    return desktopModes;
}

// Indexed by the entry number of the antialiasing menu, so the order must match its labels: entry
// 3, "6x", gives 6.
const int kAntialiasingSamples[] = {0, 2, 4, 6, 8};

}  // namespace

// The window becomes FLTK's current group when its base is constructed, so the widgets created
// before end() join it without an explicit add.
VLMGui::VLMGui(int width, int height, const char* title)
    : Fl_Double_Window((Fl::w() - width) / 2, (Fl::h() - height) / 2, width, height, title),
      m_logo(nullptr),
      m_ratio(0.0f)
{
    // Must come before the resolution menu is built, which reads videoModes and expects at least
    // one mode.
    listVideoModes();

    color(FL_FOREGROUND_COLOR);
    align(FL_ALIGN_CENTER);

    m_logo = new Fl_Pixmap(vlmgui_banner_xpm);
    Fl_Box* banner = new Fl_Box(0, 0, 450, 100);
    banner->labelfont(FL_HELVETICA_BOLD);
    banner->image(m_logo);

    Fl_Choice* resolution = new Fl_Choice(125, 120, 200, 25, "Available resolutions:");
    resolution->labelfont(FL_HELVETICA_BOLD);
    resolution->align(FL_ALIGN_TOP);
    resolution->labelcolor(FL_WHITE);
    resolution->color(FL_FOREGROUND_COLOR);
    resolution->textcolor(FL_WHITE);
    // Entries go in list order because resolutionCallback uses the entry number as an index into
    // videoModes. A 1280 x 1024 mode has ratio 1.25 and is listed as "1280 X 1024 (5:4)".
    for (int i = 0; videoModes[i] != nullptr; ++i) {
        m_ratio = ratioOf(videoModes[i]);
        m_aspectTag = aspectOf(m_ratio).tag;
        m_entryLabel = toString(static_cast<int>(videoModes[i]->w)) + " X " +
                       toString(static_cast<int>(videoModes[i]->h)) + " " + m_aspectTag;
        // add() would read "/", "&" and "_" in the text as menu syntax; a mode label has none.
        resolution->add(m_entryLabel.c_str());
    }
    resolution->value(0);
    // Selecting an entry from code does not run the callback, so the first mode's size is stored
    // by hand.
    screenWidth = videoModes[0]->w;
    screenHeight = videoModes[0]->h;
    resolution->callback(resolutionCallback, resolution);

    Fl_Check_Button* fullscreenBox = new Fl_Check_Button(175, 160, 30, 30, "Fullscreen: ");
    fullscreenBox->labelfont(FL_HELVETICA_BOLD);
    fullscreenBox->align(FL_ALIGN_LEFT);
    fullscreenBox->tooltip("Enable to view in fullscreen.");
    fullscreenBox->color(FL_FOREGROUND_COLOR);
    fullscreenBox->labelcolor(FL_WHITE);
    fullscreenBox->down_box(FL_DOWN_BOX);
    // Ticked to agree with the initial value of fullscreen; whoever changes one must change the
    // other.
    fullscreenBox->value(1);
    fullscreenBox->type(FL_TOGGLE_BUTTON);
    fullscreenBox->when(FL_WHEN_CHANGED);
    fullscreenBox->callback(fullscreenCallback, fullscreenBox);

    Fl_Check_Button* vsyncBox = new Fl_Check_Button(325, 160, 30, 30, "Vertical sync: ");
    vsyncBox->labelfont(FL_HELVETICA_BOLD);
    vsyncBox->align(FL_ALIGN_LEFT);
    vsyncBox->tooltip("Enable to force Wait for Vertical Sync.");
    vsyncBox->color(FL_FOREGROUND_COLOR);
    vsyncBox->labelcolor(FL_WHITE);
    vsyncBox->down_box(FL_DOWN_BOX);
    vsyncBox->value(1);
    vsyncBox->type(FL_TOGGLE_BUTTON);
    vsyncBox->when(FL_WHEN_CHANGED);
    vsyncBox->callback(vsyncCallback, vsyncBox);

    Fl_Choice* antialiasingChoice = new Fl_Choice(125, 200, 100, 25, "Antialiasing: ");
    antialiasingChoice->labelfont(FL_HELVETICA_BOLD);
    antialiasingChoice->align(FL_ALIGN_LEFT);
    antialiasingChoice->labelcolor(FL_WHITE);
    antialiasingChoice->color(FL_FOREGROUND_COLOR);
    antialiasingChoice->textcolor(FL_WHITE);
    antialiasingChoice->add("None");
    antialiasingChoice->add("2x");
    antialiasingChoice->add("4x");
    antialiasingChoice->add("6x");
    antialiasingChoice->add("8x");
    antialiasingChoice->value(0);
    antialiasingChoice->callback(antialiasingCallback, antialiasingChoice);
    // Run by hand so that antialiasing matches the preselected entry even if the user leaves the
    // menu alone.
    antialiasingCallback(antialiasingChoice, antialiasingChoice);

    Fl_Choice* qualityChoice = new Fl_Choice(300, 200, 100, 25, "Quality: ");
    qualityChoice->labelfont(FL_HELVETICA_BOLD);
    qualityChoice->align(FL_ALIGN_LEFT);
    qualityChoice->labelcolor(FL_WHITE);
    qualityChoice->color(FL_FOREGROUND_COLOR);
    qualityChoice->textcolor(FL_WHITE);
    qualityChoice->add("Low");
    qualityChoice->add("Medium");
    qualityChoice->add("High");
    qualityChoice->add("Ultra");
    qualityChoice->value(2);
    qualityChoice->callback(qualityCallback, qualityChoice);
    // Replaces the initial 0 with 2, the preselected "High".
    qualityCallback(qualityChoice, qualityChoice);

    Fl_Button* start = new Fl_Button(125, 240, 95, 40, "Start!");
    start->labelfont(FL_HELVETICA_BOLD);
    start->tooltip("Starts the Demo with the chosen resolution and settings.");
    start->color(FL_FOREGROUND_COLOR);
    start->down_box(FL_FLAT_BOX);
    start->labelcolor(fl_rgb_color(0, 191, 127));
    start->callback([](Fl_Widget*, void*) { startCallback(); });

    Fl_Button* exitButton = new Fl_Button(225, 240, 95, 40, "Exit!");
    exitButton->labelfont(FL_HELVETICA_BOLD);
    exitButton->tooltip("Exit without watching the Demo.");
    exitButton->color(FL_FOREGROUND_COLOR);
    exitButton->down_box(FL_FLAT_BOX);
    exitButton->labelcolor(fl_rgb_color(0, 127, 191));
    exitButton->callback([](Fl_Widget*, void*) { exitCallback(); });

    // Closes the group, so widgets created later do not land in this dialog.
    end();
    show();
}

// Only the pixmap is deleted by hand; FLTK's group destructor deletes the child widgets.
VLMGui::~VLMGui()
{
    // The box that shows the banner does not own it; nothing draws once the dialog is going.
    delete m_logo;
}

void VLMGui::listVideoModes()
{
    // The video subsystem has to be up before SDL can be asked for its modes.
    SDL_Init(SDL_INIT_VIDEO);
    SDL_PixelFormat format = {};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    videoModes = SDL_ListModes(&format, SDL_FULLSCREEN | SDL_HWSURFACE);
    // SDL answers "none" with null and "any size" with -1; neither is a list to read from.
    if (videoModes == nullptr || videoModes == reinterpret_cast<SDL_Rect**>(-1) ||
        videoModes[0] == nullptr)
        videoModes = desktopSizeList();
    m_ratio = 0.0f;
    m_aspectTag.clear();
}

void VLMGui::resolutionCallback(Fl_Widget*, void* data)
{
    // The entry number is the mode's index. Picking 1280 x 800 gives ratio 1.6 and stores 16 and
    // 10; a 1024 x 1024 mode gets 0, 0 from aspectOf, so the size changes but the earlier aspect
    // pair stays.
    const SDL_Rect* mode = videoModes[static_cast<Fl_Choice*>(data)->value()];
    screenWidth = mode->w;
    screenHeight = mode->h;
    const Aspect aspect = aspectOf(ratioOf(mode));
    if (aspect.width != 0) {
        aspectWidth = aspect.width;
        aspectHeight = aspect.height;
    }
}

void VLMGui::fullscreenCallback(Fl_Widget*, void* data)
{
    fullscreen = static_cast<Fl_Check_Button*>(data)->value() != 0;
}

void VLMGui::vsyncCallback(Fl_Widget*, void* data)
{
    vsync = static_cast<Fl_Check_Button*>(data)->value() != 0;
}

void VLMGui::antialiasingCallback(Fl_Widget*, void* data)
{
    const int entry = static_cast<Fl_Choice*>(data)->value();
    // FLTK reports -1 when no entry is selected; the range check then keeps the previous sample
    // count instead of reading outside the table.
    if (entry >= 0 && entry < 5)
        antialiasing = kAntialiasingSamples[entry];
}

void VLMGui::qualityCallback(Fl_Widget*, void* data)
{
    // The entry number is itself the quality level, so reordering the labels would change what
    // each one means.
    quality = static_cast<Fl_Choice*>(data)->value();
}

void VLMGui::startCallback()
{
    quitDemo = false;
    hideAllWindows();
}

void VLMGui::exitCallback()
{
    quitDemo = true;
    hideAllWindows();
}

void VLMGui::hideAllWindows()
{
    // Hiding a window takes it off FLTK's list of shown windows, so first_window() moves on to the
    // next one and finally returns null.
    while (Fl_Window* window = Fl::first_window())
        window->hide();
}
