// The registry's members that need the GL layer's types: the global camera and the SDL video
// set-up, which reads the screen settings. The rest of VLMZazever is defined in base/, below
// everything that uses it.
#include "zazever/base/VLMZazever.h"

#include "zazever/gl/Camera.h"
#include "zazever/gl/ScreenSettings.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

Camera VLMZazever::camera;

namespace {

// Mesa's software rasteriser (llvmpipe) starts one thread per core and has all of them meet at
// the end of every pass. A frame of a show is made of many passes, most of them small (a fluid
// solver's on 64 x 64 texels, a blur's accumulation on 128 x 128), and on a machine of many cores
// those meetings cost more than the extra threads paint: past a handful of threads a pass of a
// few texels takes longer, and even a full-screen pass gets no quicker. So unless the user set
// the number (LP_NUM_THREADS), the driver gets at most this many. It must be set before the
// first window opens, when the driver reads it; drivers on a real GPU never look at it.
const unsigned kSoftwareRasterThreads = 6;

void limitSoftwareRasterThreads()
{
    if (std::getenv("LP_NUM_THREADS") != nullptr)
        return;
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores <= kSoftwareRasterThreads)
        return;  // 0 when unknown: the driver's own choice
    const std::string threads = std::to_string(kSoftwareRasterThreads);
#ifdef _WIN32
    _putenv_s("LP_NUM_THREADS", threads.c_str());
#else
    setenv("LP_NUM_THREADS", threads.c_str(), 0);
#endif
}

}  // namespace

bool VLMZazever::initVideo(ScreenSettings* settings, const char* caption, const char* iconTitle)
{
    screenSettings = settings;
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        lastError = std::string("Failed to initialize SDL!\n") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (settings->getAntialiasing() != 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    }
    if (settings->getVSync())
        SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);
    limitSoftwareRasterThreads();
    surface = SDL_SetVideoMode(settings->getWidth(), settings->getHeight(), 32, SDL_OPENGL | SDL_RESIZABLE);
    SDL_WM_SetCaption(caption, iconTitle);
    SDL_ShowCursor(SDL_DISABLE);
    if (!surface) {
        lastError = std::string("Failed to set screenmode!\n") + SDL_GetError();
        std::cout << lastError << std::endl;
        return false;
    }
    return true;
}

bool VLMZazever::initVideoFullscreen(ScreenSettings* settings)
{
    screenSettings = settings;
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        lastError = std::string("Failed to initialize SDL!\n") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (settings->getVSync())
        SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);
    if (settings->getAntialiasing() != 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, settings->getAntialiasing());
    }
    limitSoftwareRasterThreads();
    surface = SDL_SetVideoMode(settings->getWidth(), settings->getHeight(), 32, SDL_FULLSCREEN | SDL_OPENGL);
    SDL_ShowCursor(SDL_DISABLE);
    if (!surface) {
        lastError = std::string("Failed to set screenmode!\n") + SDL_GetError();
        std::cout << lastError << std::endl;
        return false;
    }
    return true;
}
