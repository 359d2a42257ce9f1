#include "Show.h"

#include "production/BrivaneProgressBar.h"
#include "production/BrivaneResources.h"
#include "production/BrivaneShaderCache.h"
#include "zazever/base/OpenGL.h"
#include "zazever/base/VLMZazever.h"
#include "zazever/files/FileSystem.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/timeline/TrackManager.h"

#include <iostream>

bool loadShow(ScreenSettings& settings, ResourceLoader& loader, const char* program)
{
    VLMZazever::progressBar = new BrivaneProgressBar();
    VLMZazever::shaderCache = new BrivaneShaderCache();
    VLMZazever::resources = new BrivaneResources();
    initFileSystem(FILE_MODE_ARCHIVE);
    bool ok = loader.createDataPools() && loader.openScreen(&settings, "Vellmar Zazevertem");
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
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    VLMZazever::screenSettings->apply();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void drawFrame(unsigned timeMs, unsigned row, unsigned deltaMs)
{
    beginFrame();
    VLMZazever::tracks->update(timeMs, row, deltaMs);
    VLMZazever::fboDataPool->clearDirtyFBOs();
}
