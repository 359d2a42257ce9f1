// Test tooling: runs the launcher as main does and, once the dialog is gone, prints what main
// would read, one "name value" line each, followed by the resolution list's entries. The
// launcher test drives it under Xvfb with xdotool.
#include "zazever/app/VLMGui.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Menu_Item.H>

#include <iostream>

int main()
{
    VLMGui gui(450, 300, "Vellmar Zazever v.1.0");
    Fl::scheme("gtk+");
    std::cout << "shown" << std::endl;
    Fl::run();

    std::cout << "screenWidth " << VLMGui::getScreenWidth() << "\n"
              << "screenHeight " << VLMGui::getScreenHeight() << "\n"
              << "aspectWidth " << VLMGui::getAspectWidth() << "\n"
              << "aspectHeight " << VLMGui::getAspectHeight() << "\n"
              << "antialiasing " << VLMGui::getAntialiasing() << "\n"
              << "quality " << VLMGui::getQuality() << "\n"
              << "fullscreen " << VLMGui::getFullscreen() << "\n"
              << "vsync " << VLMGui::getVSync() << "\n"
              << "quitDemo " << VLMGui::getQuitDemo() << std::endl;
    for (int i = 0; i < gui.children(); ++i) {
        Fl_Choice* choice = dynamic_cast<Fl_Choice*>(gui.child(i));
        if (choice == nullptr || choice->label() == nullptr ||
            std::string(choice->label()) != "Available resolutions:")
            continue;
        for (int k = 0; k < choice->size() - 1; ++k)  // size() counts the terminating item
            std::cout << "entry '" << choice->menu()[k].label() << "'" << std::endl;
    }
    return 0;
}
