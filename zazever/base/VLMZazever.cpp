/*
 * Defines the storage behind the engine's shared registry and the few routines that work directly
 * on it. The pointers begin as null and the lists as empty, so nothing here can be used through a
 * pointer until other code has set it. The frame rate is worked out from the shared start tick and
 * frame count, while the error check leaves its result both in the return value and in a shared
 * flag.
 */
#include "zazever/base/VLMZazever.h"

#include "zazever/base/OpenGL.h"

#include <SDL/SDL.h>

#include <iostream>

ScreenSettings* VLMZazever::screenSettings = nullptr;
GLExtensions* VLMZazever::glExtensions = nullptr;
bool VLMZazever::glError = false;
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
// 99 minutes are 5940000 milliseconds, which the constructor splits back into 99:00:000.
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
    // Unsigned subtraction stays correct when the millisecond counter wraps past zero between the
    // two readings.
    const uint32_t elapsed = now - startTicks;
    if (elapsed == 0)
        return 0.0f;
    // 300 frames in 5000 milliseconds give 60. The product is formed in double, so a large frame
    // count cannot overflow it.
    return float(double(frameCount) * 1000.0 / double(elapsed));
}

bool VLMZazever::checkGLError(const std::string& location)
{
    GLenum e = glGetError();
    if (e == GL_NO_ERROR)
        return true;
    // OpenGL can hold several error flags and glGetError clears one per call, so the loop reads
    // until none is left. At the limit it stops, and errors still pending then show up at the next
    // check point, under that location's name.
    for (int reported = 0; e != GL_NO_ERROR && reported < kMaxReportedErrors; ++reported) {
        // The text is null for a code GLU does not know, and streaming a null character pointer is
        // undefined, hence the test below.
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

void VLMZazever::addIncludeFile(const std::string& path)
{
    // A linear search keeps the list in order of first use, which a sorted set would lose.
    for (const std::string& listed : includeFiles) {
        if (listed == path)
            return;
    }
    includeFiles.push_back(path);
}
