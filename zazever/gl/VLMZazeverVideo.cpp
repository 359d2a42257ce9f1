// The registry's members that need the GL layer's types: the global camera and the SDL video
// set-up, which reads the screen settings. The rest of VLMZazever is defined in base/, below
// everything that uses it.
#include "zazever/base/VLMZazever.h"

#include "zazever/gl/Camera.h"
#include "zazever/gl/ScreenSettings.h"

#include <SDL/SDL.h>

#include <iostream>

Camera VLMZazever::camera;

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
    surface = SDL_SetVideoMode(settings->getWidth(), settings->getHeight(), 32, SDL_FULLSCREEN | SDL_OPENGL);
    SDL_ShowCursor(SDL_DISABLE);
    if (!surface) {
        lastError = std::string("Failed to set screenmode!\n") + SDL_GetError();
        std::cout << lastError << std::endl;
        return false;
    }
    return true;
}
