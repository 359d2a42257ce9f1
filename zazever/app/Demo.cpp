#include "zazever/app/Demo.h"

#include "zazever/gl/DataFBOPool.h"
#include "zazever/gl/FBO.h"
#include "zazever/files/FileSystem.h"
#include "zazever/base/OpenGL.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/base/TimeCode.h"
#include "zazever/audio/Timer.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/base/VLMZazever.h"

#include <SDL/SDL.h>

#include <csignal>
#include <iostream>

namespace {

// Set by the signal handler, read by handleEvents: the only thing a handler may safely touch.
volatile std::sig_atomic_t g_signalled = 0;

struct sigaction g_previousInt;
struct sigaction g_previousTerm;
bool g_handlersInstalled = false;

extern "C" void onQuitSignal(int)
{
    g_signalled = 1;
}

// SA_RESETHAND: a second Ctrl-C, when a frame or the shutdown hangs, kills the process as usual.
// SA_RESTART: file reads and X calls in progress carry on instead of failing with EINTR.
void installQuitHandlers()
{
    g_signalled = 0;
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, &g_previousInt);
    sigaction(SIGTERM, &action, &g_previousTerm);
    g_handlersInstalled = true;
}

void restoreQuitHandlers()
{
    if (!g_handlersInstalled)
        return;
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_handlersInstalled = false;
}

void logLine(const std::string& line)
{
    std::cout << line << std::endl;
}

}  // namespace

Demo::Demo(int, char**) : m_loader(nullptr), m_caption("Vellmar Zazevertem"), m_failed(false)
{
}

Demo::~Demo()
{
    delete m_loader;
}

bool Demo::fail(const std::string& message)
{
    m_message = message;
    m_failed = true;
    return false;
}

bool Demo::init(ScreenSettings* settings, int loadMode)
{
    VLM_ASSERT_AT(VLMZazever::resources != NULL, "zazever/Demo", 37);

    // Before SDL's video starts, so that SDL keeps its own handlers out of the way.
    installQuitHandlers();

    m_loader = new ResourceLoader();
    // Every file lookup would fail without a source; the loader exists, so shutdown reports it.
    if (loadMode != FILE_MODE_DISK && loadMode != FILE_MODE_ARCHIVE)
        return fail("Unknown load mode " + std::to_string(loadMode));
    initFileSystem(loadMode);
    m_loader->createDataPools();
    if (!m_loader->openScreen(settings, m_caption.c_str()))
        return fail(m_loader->getMessage());
    if (glewInit() != GLEW_OK)
        return fail("Error initializing glew\n");
    if (!GLEW_VERSION_2_0)
        return fail("No OpenGL 2.0 support found!");
    // Not part of OpenGL 2.0, though its drivers offer it; without it the first frame-buffer
    // object would call an entry point that was never loaded.
    if (!GLEW_EXT_framebuffer_object)
        return fail("No frame-buffer object support found (GL_EXT_framebuffer_object)!");
    const GLubyte* glsl = glGetString(GL_SHADING_LANGUAGE_VERSION);
    logLine(std::string("GLSL version : ") + (glsl != nullptr ? reinterpret_cast<const char*>(glsl) : ""));

    if (!m_loader->loadResources())
        return fail(m_loader->getMessage());
    if (!m_loader->setupEffects())
        return fail(m_loader->getMessage());
    // A failed timeline validation leaves no message of its own: the loader's standing one is kept.
    if (!m_loader->createTrackData())
        return fail(m_loader->getMessage());
    if (!m_loader->setupSound())
        return fail(m_loader->getMessage());
    closeFileSystem();
    return true;
}

void Demo::initGL()
{
    if (m_failed)
        return;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
}

void Demo::run()
{
    if (m_failed)
        return;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);

    m_loader->initDemo();
    VLMZazever::startTicks = SDL_GetTicks();

    // One frame. The quit flag is looked at only here, so the frame that sets it (end time,
    // Escape, a signal) is still drawn, swapped and counted.
    while (!VLMZazever::isQuit()) {
        FBO::bind(nullptr);

        Timer* timer = VLMZazever::timer;
        timer->update();
        const unsigned int time = timer->getTime();
        const unsigned int row = timer->getRow();
        const unsigned int delta = timer->getDelta(time);
        if (time > VLMZazever::endTime.getTotalMilliseconds())
            VLMZazever::setQuit(true);

        prepareScreen();

        handleEvents();

        VLMZazever::tracks->update(time, row, delta);
        VLMZazever::fboDataPool->clearDirtyFBOs();

        SDL_GL_SwapBuffers();
        VLMZazever::frameCount = VLMZazever::frameCount + 1;
    }

    logLine("Duration : " + TimeCode(VLMZazever::timer->getTime()).toString());
    const float fps = VLMZazever::getFPS(SDL_GetTicks());
    std::cout << "FPS = " << fps << std::endl;
}

void Demo::prepareScreen()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    VLMZazever::screenSettings->apply();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Demo::handleEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE)
                VLMZazever::setQuit(true);
            break;
        case SDL_VIDEORESIZE:
            std::cout << "Screen resize (" << event.resize.w << "," << event.resize.h << ")" << std::endl;
            VLMZazever::screenSettings->resize(event.resize.w, event.resize.h);
            break;
        default:
            // SDL_QUIT among them: the window's close button does not end the show.
            break;
        }
    }
    if (g_signalled)
        VLMZazever::setQuit(true);
}

bool Demo::shutdown()
{
    if (m_loader == nullptr)
        return true;  // init never ran: nothing to report or release
    logLine("[Shutting Down]");
    if (!m_loader->isOk() || m_failed) {
        logLine("Message from zazever :");
        logLine(VLMZazever::getLastError());
        logLine("Message from resourceloader");
        logLine(m_message);
    }
    m_loader->deletePools();
    logLine("VLMZazever::shutdown()");
    VLMZazever::shutdown();
    restoreQuitHandlers();
    logLine("[Application End]");
    return true;
}
