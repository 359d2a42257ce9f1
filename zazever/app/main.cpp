// The program: the launcher, then the show. Ties the engine's Demo to the production's three
// extension objects; everything else happens inside the Demo.
//
// Exit code: 0 after a run or after the launcher was left without "Start!", 1 when start-up
// failed (the reason is in the log, after "[Shutting Down]").
#include "production/BrivaneProgressBar.h"
#include "production/BrivaneResources.h"
#include "production/BrivaneShaderCache.h"
#include "zazever/app/Demo.h"
#include "zazever/files/FileSystem.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/app/VLMGui.h"
#include "zazever/base/VLMZazever.h"

#include <FL/Fl.H>
#include <SDL/SDL.h>

#include <iostream>

int main(int argc, char** argv)
{
    ScreenSettings settings;
    VLMGui launcher(450, 300, "Vellmar Zazever v.1.0");
    Fl::scheme("gtk+");
    Fl::run();

    settings.setSize(VLMGui::getScreenWidth(), VLMGui::getScreenHeight());
    settings.setFullscreen(VLMGui::getFullscreen());
    settings.setAntialiasing(VLMGui::getAntialiasing());
    settings.setVSync(VLMGui::getVSync());
    settings.m_quality = VLMGui::getQuality();

    if (VLMGui::getQuitDemo()) {
        std::cout << "Quit demo" << std::endl;
        return 0;
    }

    std::cout << "Run demo" << std::endl;
    bool started = false;
    {
        Demo demo(argc, argv);
        VLMZazever::progressBar = new BrivaneProgressBar();
        VLMZazever::shaderCache = new BrivaneShaderCache();
        VLMZazever::resources = new BrivaneResources();
        started = demo.init(&settings, FILE_MODE_ARCHIVE);
        demo.initGL();
        demo.run();
        demo.shutdown();
    }
    return started ? 0 : 1;
}
