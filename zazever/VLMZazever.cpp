/*
 * Holds the engine-wide state as static members and opens the SDL window that provides the OpenGL
 * context. initVideo or initVideoFullscreen comes first, storing the settings pointer and, on
 * failure, a text in lastError; shutdown ends SDL. The frame loop in Demo::run sets startTicks and
 * counts frames, from which getFPS takes its average.
 */
#include "zazever/VLMZazever.h"

#include "zazever/OpenGL.h"
#include "zazever/ScreenSettings.h"

#include <SDL/SDL.h>

#include <iostream>

ScreenSettings* VLMZazever::screenSettings = nullptr;
GLExtensions* VLMZazever::glExtensions = nullptr;
bool VLMZazever::glError = false;
Camera VLMZazever::camera;
bool VLMZazever::quit = false;
SDL_Surface* VLMZazever::surface = nullptr;
uint32_t VLMZazever::startTicks = 0;
uint32_t VLMZazever::frameCount = 0;
std::string VLMZazever::lastError;
DataEffectPool* VLMZazever::effectClassDataPool = nullptr;
DataEffectPool* VLMZazever::effectDataPool = nullptr;
DataFBOPool* VLMZazever::fboDataPool = nullptr;
DataObjectPool* VLMZazever::sceneDataPool = nullptr;
DataBinaryPool* VLMZazever::binaryDataPool = nullptr;
DataAnimationPool* VLMZazever::animationDataPool = nullptr;
DataShaderPool* VLMZazever::shaderDataPool = nullptr;
DataTexturePool* VLMZazever::textureDataPool = nullptr;
ProgressBar* VLMZazever::progressBar = nullptr;
ResourceDefinition* VLMZazever::resources = nullptr;
ShaderCache* VLMZazever::shaderCache = nullptr;
std::vector<std::string> VLMZazever::includeFiles;
std::vector<FileDefinition> VLMZazever::extraFileDefinitions;
std::vector<ShaderDefinition> VLMZazever::shaderDefinitions;
std::vector<FileDefinition> VLMZazever::binaryDefinitions;
std::vector<FileDefinition> VLMZazever::animationDefinitions;
std::vector<FileDefinition> VLMZazever::objectDefinitions;
std::vector<TextureDefinition> VLMZazever::textureDefinitions;
// 99 minutes in milliseconds, 5940000: the end that Demo::run compares the time with unless
// another is set.
TimeCode VLMZazever::endTime(99u * 60000u);
TimeCode VLMZazever::startTime;
std::string VLMZazever::musicFile;
Timer* VLMZazever::timer = nullptr;
TrackManager* VLMZazever::tracks = nullptr;

namespace {

// A context that is lost, or a driver that misbehaves, may report errors without end; more than
// this many at one check point only repeat the same story.
const int kMaxReportedErrors = 32;

}  // namespace

void VLMZazever::shutdown()
{
    SDL_Quit();
}

float VLMZazever::getFPS(uint32_t now)
{
    // Unsigned subtraction stays correct when the SDL tick counter wraps past 2^32.
    const uint32_t elapsed = now - startTicks;
    if (elapsed == 0)
        return 0.0f;
    // An average since startTicks, not a momentary rate: 600 frames in 10000 ms give 60.
    return float(double(frameCount) * 1000.0 / double(elapsed));
}

// Returns true when no error was pending. Otherwise it prints and clears the pending errors up to
// the limit; glError is set and not reset here, so it records that some check has failed.
bool VLMZazever::checkGLError(const std::string& location)
{
    GLenum e = glGetError();
    if (e == GL_NO_ERROR)
        return true;
    for (int reported = 0; e != GL_NO_ERROR && reported < kMaxReportedErrors; ++reported) {
        const GLubyte* text = gluErrorString(e);
        std::cout << "[GL_ERROR LOCATION = '" << location << "']" << std::endl;
        if (text)
            std::cout << "[GL_ERROR CODE " << unsigned(e) << "] '" << (const char*)text << "'" << std::endl;
        else
            std::cout << "[GL_ERROR CODE UNKNOWN]" << std::endl;
        e = glGetError();
        glError = true;
    }
    return false;
}

bool VLMZazever::initVideo(ScreenSettings* settings, const char* caption, const char* iconTitle)
{
    // Only the pointer is stored, even when opening fails, so the settings must outlive their use
    // in Demo's frame loop.
    screenSettings = settings;
    if (SDL_Init(SDL_INIT_VIDEO) == -1) {
        lastError = std::string("Failed to initialize SDL!\n") + SDL_GetError();
        return false;
    }
    // GL attributes take effect when SDL_SetVideoMode creates the context, so they have to be set
    // before it.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Any nonzero setting asks for 4 samples here; initVideoFullscreen passes the setting itself
    // as the count.
    if (settings->getAntialiasing() != 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    }
    if (settings->getVSync())
        SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);
    surface = SDL_SetVideoMode(settings->getWidth(), settings->getHeight(), 32, SDL_OPENGL | SDL_RESIZABLE);
    SDL_WM_SetCaption(caption, iconTitle);
    SDL_ShowCursor(SDL_DISABLE);
    // SDL stays initialised on this path; shutdown is what ends it.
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

// Keeps the order of first addition: adding a, b, a leaves a, b.
void VLMZazever::addIncludeFile(const std::string& path)
{
    for (const std::string& listed : includeFiles) {
        if (listed == path)
            return;
    }
    includeFiles.push_back(path);
}
