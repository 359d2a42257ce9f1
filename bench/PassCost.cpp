// What one render pass costs apart from its pixels: chains of dependent passes (each reading what
// the one before it drew, as a simulation or a multi-pass blur does) between two frame buffers
// of one size, the same chains with passes that read a third buffer instead (what a change of
// target costs when no pass waits on the one before), and clears of frame buffers, each figure
// in milliseconds per pass and in copy passes of the same run (a 1280 x 720 texture drawn over a
// 1280 x 720 window, as ShowFrames measures it). On a software renderer a pass of a few texels
// can cost a large part of a full-screen pass: that share is what this prints.
//
//   PassCost [--passes N]     N passes per chain, 1..100000 (default 200)
//
// The window is opened here, not by the engine's video set-up, so the software rasteriser runs
// with LP_NUM_THREADS as the environment has it (the driver's own default when unset): run it
// with several values to compare thread counts.
#include "bench/CopyPass.h"
#include "tools/arguments/Arguments.h"
#include "zazever/base/OpenGL.h"
#include "zazever/base/VLMZazever.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Shader.h"
#include "zazever/gl/Texture.h"

#include "tests/support/ConnectDisplay.h"

#include <SDL/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
using zzbench::msSince;

const int kWidth = zzbench::kCopyWidth;
const int kHeight = zzbench::kCopyHeight;

// ms per pass of a chain that draws alternately into b and a, drained once at the end. Each pass
// reads what the one before drew, or `source` throughout when one is given (no pass of the chain
// draws into it).
double chain(Shader& shader, FBO& a, FBO& b, int passes, Texture* source = nullptr)
{
    shader.bind();
    FBO* from = &a;
    FBO* to = &b;
    glFinish();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < passes; ++i) {
        to->bind();
        shader.setTexture0("image", source != nullptr ? source : from->getTexture(0));
        drawFullscreenQuad();
        std::swap(from, to);
    }
    glFinish();
    const double ms = msSince(start) / passes;
    shader.unbind();
    return ms;
}

// ms per clear, alternating between two frame buffers so that each clear is a pass of its own.
double clears(FBO& a, FBO& b, int passes)
{
    glFinish();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < passes; ++i)
        (i % 2 ? b : a).bindAndClear();
    glFinish();
    return msSince(start) / passes;
}

}  // namespace

int main(int argc, char** argv)
{
    const zztools::Arguments arguments("PassCost");
    int passes = 200;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--passes") != 0 || i + 1 == argc ||
            !arguments.readInt("--passes", argv[++i], 1, 100000, passes)) {
            std::fprintf(stderr, "usage: PassCost [--passes N]\n");
            return 2;
        }
    }
    // Double-buffered as the engine's window: a single-buffered one shows every flush.
    if (!zztest::connectDisplay() || SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) != 0 ||
        !SDL_SetVideoMode(kWidth, kHeight, 32, SDL_OPENGL)) {
        std::fprintf(stderr, "PassCost: no window: %s\n", SDL_GetError());
        return 1;
    }
    if (glewInit() != GLEW_OK) {
        std::fprintf(stderr, "PassCost: GLEW did not start\n");
        return 1;
    }
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("LP_NUM_THREADS: %s\n", threads ? threads : "(not set)");

    // The window as the screen that FBO::bind(nullptr) returns to.
    ScreenSettings screen;
    screen.m_viewportX = 0;
    screen.m_viewportY = 0;
    screen.m_viewportWidth = kWidth;
    screen.m_viewportHeight = kHeight;
    VLMZazever::screenSettings = &screen;

    int status = 1;
    {
        zzbench::CopyPass copy;
        if (copy.init("PassCost")) {
            Shader& shader = copy.shader();
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);

            double copyTotal = 0.0;
            copy.measure(passes, [&copyTotal](double ms) { copyTotal += ms; });
            const double unit = copyTotal / passes;
            std::printf("copy pass %dx%d: %.4f ms\n", kWidth, kHeight, unit);
            auto row = [unit](const char* what, double ms) {
                std::printf("  %-40s %8.4f ms %7.3f copy passes\n", what, ms, ms / unit);
            };
            const int sides[] = {64, 256, 1024};
            for (int side : sides) {
                FBO a(side, side, false, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
                FBO b(side, side, false, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
                a.bindAndClear();
                b.bindAndClear();
                const std::string what = "dependent pass " + std::to_string(side) + "x" + std::to_string(side);
                row(what.c_str(), chain(shader, a, b, passes));
                FBO c(side, side, false, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
                c.bindAndClear();
                const std::string other = "independent pass " + std::to_string(side) + "x" + std::to_string(side);
                row(other.c_str(), chain(shader, a, b, passes, c.getTexture(0)));
            }
            {
                FBO a(64, 64, false, false, 0x822D, GL_RED, GL_FLOAT);  // GL_R16F
                FBO b(64, 64, false, false, 0x822D, GL_RED, GL_FLOAT);
                a.bindAndClear();
                b.bindAndClear();
                row("dependent pass 64x64 half float", chain(shader, a, b, passes));
            }
            {
                FBO a(1024, 1024, true, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
                FBO b(1024, 1024, true, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
                row("clear 1024x1024 with depth", clears(a, b, passes));
            }
            {
                FBO a(128, 128, false, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
                FBO b(128, 128, false, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
                row("clear 128x128", clears(a, b, passes));
            }
            FBO::bind(nullptr);
            status = glGetError() == GL_NO_ERROR ? 0 : 1;
        }
    }
    VLMZazever::screenSettings = nullptr;
    SDL_Quit();
    return status;
}
