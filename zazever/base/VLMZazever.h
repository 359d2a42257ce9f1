#pragma once
// The engine's registry for the whole run: static members only, never instantiated.
//
// Every part of the engine and the production finds the shared objects here (screen settings,
// data pools, the production's definition objects, clock, timeline, definition lists, start and
// end time) instead of passing them around. Pointers start null; the loader fills them and its
// shutdown step deletes the owned ones without resetting the pointers. Beside the data: the quit
// flag, the frame rate, the OpenGL error report, the SDL video set-up and the include-file list.
// Main thread only. The header names the other layers' types only by declaration; the camera
// and the video set-up are defined in the GL layer (gl/VLMZazeverVideo.cpp).
#include "zazever/base/FileDefinition.h"
#include "zazever/base/ShaderDefinition.h"
#include "zazever/base/TextureDefinition.h"
#include "zazever/base/TimeCode.h"

#include <cstdint>
#include <string>
#include <vector>

class Camera;
class DataAnimationPool;
class DataBinaryPool;
class DataEffectPool;
class DataFBOPool;
class DataObjectPool;
class DataShaderPool;
class DataTexturePool;
class GLExtensions;
class ProgressBar;
class ResourceDefinition;
class ScreenSettings;
class ShaderCache;
class Timer;
class TrackManager;
struct SDL_Surface;

class VLMZazever {
public:
    VLMZazever() = delete;

    static void setQuit(bool flag) { quit = flag; }
    static bool isQuit() { return quit; }
    static std::string getLastError() { return lastError; }
    // Quits SDL.
    static void shutdown();
    // Frames counted since startTicks, per second of elapsed time (measured to the millisecond);
    // 0 when no time has elapsed.
    static float getFPS(uint32_t now);
    // Reports every pending OpenGL error as "[GL_ERROR LOCATION = '<location>']" followed by its
    // code and text, sets glError, and returns true when there was none.
    static bool checkGLError(const std::string& location);
    // Opens a resizable window with an OpenGL context (4 samples whenever antialiasing is on).
    // On failure lastError says why.
    static bool initVideo(ScreenSettings* settings, const char* caption, const char* iconTitle);
    // Opens a full-screen OpenGL display with the chosen number of samples.
    static bool initVideoFullscreen(ScreenSettings* settings);
    // Appends the path unless the same string (case-sensitive) is already listed.
    static void addIncludeFile(const std::string& path);

    static ScreenSettings* screenSettings;  // not owned: main's record
    static GLExtensions* glExtensions;      // owned
    static bool glError;                    // set on every OpenGL error seen, never cleared
    static Camera camera;  // defined with the video set-up in gl/VLMZazeverVideo.cpp
    static bool quit;
    static SDL_Surface* surface;   // SDL's video surface
    static uint32_t startTicks;    // SDL milliseconds at the first frame
    static uint32_t frameCount;    // frames swapped
    static std::string lastError;  // why the video set-up failed

    // The eight data pools, owned; created by the loader, deleted at its shutdown.
    static DataEffectPool* effectClassDataPool;  // effect prototypes by class name
    static DataEffectPool* effectDataPool;       // effect instances by alias
    static DataFBOPool* fboDataPool;
    static DataObjectPool* sceneDataPool;
    static DataBinaryPool* binaryDataPool;
    static DataAnimationPool* animationDataPool;
    static DataShaderPool* shaderDataPool;
    static DataTexturePool* textureDataPool;

    static ProgressBar* progressBar;        // owned
    static ResourceDefinition* resources;   // the production's; never deleted
    static ShaderCache* shaderCache;        // the production's or the loader's; never deleted

    static std::vector<std::string> includeFiles;  // shader include files, in order of first use
    static std::vector<FileDefinition> extraFileDefinitions;
    static std::vector<ShaderDefinition> shaderDefinitions;
    static std::vector<FileDefinition> binaryDefinitions;
    static std::vector<FileDefinition> animationDefinitions;
    static std::vector<FileDefinition> objectDefinitions;
    static std::vector<TextureDefinition> textureDefinitions;

    static TimeCode endTime;    // 99:00:000 until the definition's setup sets it
    static TimeCode startTime;  // 0:00:000
    static std::string musicFile;  // file name under resources/sound/; empty for no music
    static Timer* timer;           // owned
    static TrackManager* tracks;   // owned
};
