/*
 * Loads the show and draws single frames of it for callers that supply the time themselves.
 * loadShow installs the global objects, then opens the window before the steps that load resources
 * and set up effects. setUpFrameDrawing comes once after it, as it needs the OpenGL context, and
 * then drawFrame for each frame, with the buffer swap left to the caller.
 */
#include "Show.h"

#include "production/BrivaneProgressBar.h"
#include "production/BrivaneResources.h"
#include "production/BrivaneShaderCache.h"
#include "zazever/app/Demo.h"
#include "zazever/base/OpenGL.h"
#include "zazever/base/VLMZazever.h"
#include "zazever/files/FileSystem.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/timeline/TrackManager.h"
#include "tests/support/ConnectDisplay.h"

#include <SDL/SDL.h>

#include <iostream>

bool loadShow(ScreenSettings& settings, ResourceLoader& loader, const char* program)
{
    VLMZazever::progressBar = new BrivaneProgressBar();
    VLMZazever::shaderCache = new BrivaneShaderCache();
    VLMZazever::resources = new BrivaneResources();
    initFileSystem(FILE_MODE_ARCHIVE);
    // From here on ok guards each step, so after a failure the later ones are skipped, yet the
    // file system is still closed and the loader's message printed.
    bool ok = loader.createDataPools();
    // Connected first, the tools (run by the test suite too) cannot meet an X server that resets.
    if (ok && !zztest::connectDisplay()) {
        std::cerr << program << ": no display: " << SDL_GetError() << std::endl;
        ok = false;
    }
    ok = ok && loader.openScreen(&settings, "Vellmar Zazevertem");
    // glewInit needs a current OpenGL context, so it has to follow openScreen.
    if (ok && (glewInit() != GLEW_OK || !GLEW_VERSION_2_0)) {
        std::cerr << program << ": no OpenGL 2.0" << std::endl;
        ok = false;
    }
    ok = ok && loader.loadResources() && loader.setupEffects() && loader.createTrackData();
    closeFileSystem();
    if (!ok)
        std::cerr << program << ": the show did not load: " << loader.getMessage() << std::endl;
    return ok;
}

void setUpFrameDrawing()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_LIGHTING);
}

void beginFrame()
{
    FBO::bind(nullptr);
    Demo::prepareScreen();
}

void drawFrame(unsigned timeMs, unsigned row, unsigned deltaMs)
{
    beginFrame();
    VLMZazever::tracks->update(timeMs, row, deltaMs);
    VLMZazever::fboDataPool->clearDirtyFBOs();
}
