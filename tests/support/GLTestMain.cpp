// main() of every GL test program: one SDL 1.2 window with an OpenGL context for all its tests.
#include "ConnectDisplay.h"
#include "GLTest.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Opens the shared window before the first test and shuts SDL down after the last. The order
// matters: video must be started before the GL attributes are set, these must precede the window
// they apply to, and GLEW needs that window's context.
class GLEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!zztest::connectDisplay()) {
            std::fprintf(stderr, "GL tests: SDL_Init failed: %s\n", SDL_GetError());
            std::exit(1);
        }
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        if (!SDL_SetVideoMode(zztest::kWindowWidth, zztest::kWindowHeight, 32, SDL_OPENGL)) {
            std::fprintf(stderr, "GL tests: no OpenGL window: %s\n", SDL_GetError());
            std::exit(1);
        }
        if (glewInit() != GLEW_OK || !GLEW_VERSION_2_0) {
            std::fprintf(stderr, "GL tests: OpenGL 2.0 is not available\n");
            std::exit(1);
        }
        // glewInit can itself leave a GL error pending, which the first GLTest::SetUp would
        // report.
        zztest::takeGLError();
    }
    void TearDown() override { SDL_Quit(); }
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new GLEnvironment);
    // GoogleTest owns the environment and runs its SetUp and TearDown within this call.
    return RUN_ALL_TESTS();
}
