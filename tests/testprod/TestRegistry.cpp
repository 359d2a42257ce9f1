/*
 * Clears the engine's static state one member at a time: pointers become null, flags false,
 * counters zero, and strings and definition containers empty. Nothing is deleted on the way, so a
 * pool still registered here would leak, and a test's own object is simply no longer referred to.
 */
#include "tests/testprod/TestRegistry.h"

#include "zazever/base/VLMZazever.h"

namespace zztest {

void resetRegistry()
{
    VLMZazever::screenSettings = nullptr;
    VLMZazever::glExtensions = nullptr;
    VLMZazever::glError = false;
    VLMZazever::quit = false;
    VLMZazever::surface = nullptr;
    VLMZazever::startTicks = 0;
    VLMZazever::frameCount = 0;
    VLMZazever::lastError.clear();
    VLMZazever::effectClassDataPool = nullptr;
    VLMZazever::effectDataPool = nullptr;
    VLMZazever::fboDataPool = nullptr;
    VLMZazever::sceneDataPool = nullptr;
    VLMZazever::binaryDataPool = nullptr;
    VLMZazever::animationDataPool = nullptr;
    VLMZazever::shaderDataPool = nullptr;
    VLMZazever::textureDataPool = nullptr;
    VLMZazever::progressBar = nullptr;
    VLMZazever::resources = nullptr;
    VLMZazever::shaderCache = nullptr;
    VLMZazever::includeFiles.clear();
    VLMZazever::extraFileDefinitions.clear();
    VLMZazever::shaderDefinitions.clear();
    VLMZazever::binaryDefinitions.clear();
    VLMZazever::animationDefinitions.clear();
    VLMZazever::objectDefinitions.clear();
    VLMZazever::textureDefinitions.clear();
    // Assigning a new TimeCode first drops whatever the last test left in it; set() then gives the
    // end its start-up value of 99, 0, 0, while startTime keeps the default.
    VLMZazever::endTime = TimeCode();
    VLMZazever::endTime.set(99, 0, 0);
    VLMZazever::startTime = TimeCode();
    VLMZazever::musicFile.clear();
    VLMZazever::timer = nullptr;
    VLMZazever::tracks = nullptr;
}

}  // namespace zztest
