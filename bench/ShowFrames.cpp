// What a frame of the show costs: the packed show loaded as the program loads it and played with
// the program's frame loop on a fixed clock of 1000/60 ms per frame, each frame ended by a
// glFinish so that its wall time is its cost. Every figure is given in milliseconds and in copy
// passes: the cost, measured in the same window, of drawing a window-sized texture over the
// whole viewport with a trivial shader, one texture fetch per pixel. A figure in copy passes
// changes less from one machine to another than one in milliseconds.
//
//   ShowFrames [--dir DIR] [--quality Low|Medium|High|Ultra] [--from mm:ss:mmm] [--to mm:ss:mmm]
//              [--no-lead-in] [--no-breakdown]
//     --dir DIR        folder holding resources.7z (default: the working folder)
//     --quality Q      the frame-buffer sizes of that quality, by name or 0..3 (default Low)
//     --from, --to     bench only the frames of that section (default: the whole show); the
//                      frames before it are still drawn, unmeasured, so that the effects that
//                      build up state over time reach it as they would in a run
//     --no-lead-in     starts the clock at --from instead, as a show starting there would: much
//                      quicker for a late section, but the effects start from their first state
//     --no-breakdown   no glFinish around each instance's draw and the clears: the frame figures
//                      then hold no waits of the bench's own, but there is no table of instances
//
// Escape, the window's close button or an interrupt stop it early with the figures so far.
// The window is 1280 x 720, windowed, without vertical sync. The instance table times each
// effect instance's draw between two glFinish calls, so its rows and the clears add up to the
// frame less the frame's set-up, the swap and the waits themselves.
#include "bench/CopyPass.h"
#include "tools/arguments/Arguments.h"
#include "tools/framecap/Show.h"

#include "zazever/audio/Timer.h"
#include "zazever/base/OpenGL.h"
#include "zazever/base/TimeCode.h"
#include "zazever/base/VLMZazever.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/timeline/Effect.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackManager.h"

#include <SDL/SDL.h>

#include <cxxabi.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using zzbench::msSince;

const int kWidth = 1280;
const int kHeight = 720;

struct Options {
    std::string dir = ".";
    int quality = 0;
    std::string from;  // empty: the show's start
    std::string to;    // empty: the show's end
    bool leadIn = true;
    bool breakdown = true;
};

bool parseTime(const zztools::Arguments& arguments, const char* name, const char* text, std::string& out)
{
    TimeCode time;
    if (!arguments.readTime(name, text, time))
        return false;
    out = text;
    return true;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    const zztools::Arguments arguments("ShowFrames");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--dir" && hasValue) {
            options.dir = argv[++i];
        } else if (arg == "--quality" && hasValue) {
            if (!arguments.readQuality("--quality", argv[++i], options.quality))
                return false;
        } else if (arg == "--from" && hasValue) {
            if (!parseTime(arguments, "--from", argv[++i], options.from))
                return false;
        } else if (arg == "--to" && hasValue) {
            if (!parseTime(arguments, "--to", argv[++i], options.to))
                return false;
        } else if (arg == "--no-lead-in") {
            options.leadIn = false;
        } else if (arg == "--no-breakdown") {
            options.breakdown = false;
        } else {
            return false;
        }
    }
    return true;
}

std::string timeText(unsigned ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%03u", ms / 60000u, ms / 1000u % 60u, ms % 1000u);
    return text;
}

// The clock of the bench: the engine's plain Timer on a tick count that only the bench moves.
unsigned g_ticks = 0;
unsigned benchTicks() { return g_ticks; }

// Stands in for an instance on its timeline group and times its draw, the work of the instance
// alone: the GL queue is drained before the draw starts and again before the clock stops.
class TimedEffect : public Effect {
public:
    explicit TimedEffect(Effect* effect) : m_effect(effect) {}

    void update(unsigned timeMs) override { m_effect->update(timeMs); }
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override
    {
        glFinish();
        const Clock::time_point start = Clock::now();
        m_effect->draw(timeMs, deltaMs, target);
        glFinish();
        m_lastMs = msSince(start);
        m_drawn = true;
    }
    void postDraw(unsigned timeMs) override { m_effect->postDraw(timeMs); }

    Effect* real() const { return m_effect; }
    // The draw time of the frame since the last call, and whether it drew at all.
    bool takeFrame(double& ms)
    {
        const bool drawn = m_drawn;
        ms = m_lastMs;
        m_drawn = false;
        m_lastMs = 0.0;
        return drawn;
    }

private:
    Effect* m_effect;
    double m_lastMs = 0.0;
    bool m_drawn = false;
};

struct InstanceStats {
    std::string alias;
    std::string className;
    TrackGroup* group = nullptr;
    std::unique_ptr<TimedEffect> timed;
    int frames = 0;
    double totalMs = 0.0;
};

std::string className(const Effect& effect)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(effect).name(), nullptr, nullptr, &status);
    const std::string result = status == 0 && name != nullptr ? name : typeid(effect).name();
    std::free(name);
    return result;
}

struct Mean {
    double totalMs = 0.0;
    int count = 0;

    void add(double ms)
    {
        totalMs += ms;
        ++count;
    }
    void add(const Mean& other)
    {
        totalMs += other.totalMs;
        count += other.count;
    }
    double ms() const { return count ? totalMs / count : 0.0; }
};

double peakResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

struct Frame {
    unsigned timeMs;
    double ms;
    double clearsMs;
};

int shutDown(ResourceLoader& loader, int exitCode)
{
    loader.deletePools();
    VLMZazever::shutdown();
    return exitCode;
}

// True on Escape, on the window's close button and on an interrupt or termination signal (which
// SDL turns into a quit event): the bench then stops and reports the frames drawn so far.
bool stopAsked()
{
    bool stop = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
            stop = true;
    }
    return stop;
}

}  // namespace

int main(int argc, char** argv)
{
    const Clock::time_point programStart = Clock::now();
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: ShowFrames [--dir DIR] [--quality Low|Medium|High|Ultra] [--from mm:ss:mmm]\n"
                     "                  [--to mm:ss:mmm] [--no-lead-in] [--no-breakdown]\n";
        return 2;
    }
    std::filesystem::current_path(options.dir);

    ScreenSettings settings;
    settings.setSize(kWidth, kHeight);
    settings.setFullscreen(false);
    settings.setVSync(false);
    settings.m_quality = options.quality;
    ResourceLoader loader;
    if (!loadShow(settings, loader, "ShowFrames"))
        return shutDown(loader, 1);
    // The sound step's clock without music, on the bench's ticks.
    VLMZazever::timer = new Timer(VLMZazever::tracks->getRowsPerSecond(), benchTicks);
    VLMZazever::timer->init();
    setUpFrameDrawing();
    loader.initDemo();
    const double loadMs = msSince(programStart);

    const unsigned showStart = VLMZazever::startTime.getTotalMilliseconds();
    const unsigned showEnd = VLMZazever::endTime.getTotalMilliseconds();
    const unsigned from = options.from.empty() ? showStart : TimeCode(options.from).getTotalMilliseconds();
    const unsigned to = options.to.empty() ? showEnd : TimeCode(options.to).getTotalMilliseconds();
    if (from < showStart || from > to) {
        std::cerr << "ShowFrames: the section " << timeText(from) << " - " << timeText(to)
                  << " is empty or starts before the show" << std::endl;
        return shutDown(loader, 2);
    }
    if (!options.leadIn)
        VLMZazever::timer->setTime(from);

    std::vector<InstanceStats> instances;
    TrackManager* tracks = VLMZazever::tracks;
    for (int i = 0; i < tracks->getNumOrderedGroups(); ++i) {
        TrackGroup* group = tracks->getOrderedGroup(i);
        if (group->m_effect == nullptr)
            continue;
        InstanceStats stats;
        stats.alias = group->getName();
        stats.className = className(*group->m_effect);
        stats.group = group;
        stats.timed = std::make_unique<TimedEffect>(group->m_effect);
        instances.push_back(std::move(stats));
    }
    auto timeInstances = [&instances](bool on) {
        for (InstanceStats& stats : instances)
            stats.group->m_effect = on ? stats.timed.get() : stats.timed->real();
    };

    // The unit is measured among the frames and after them, so that it shares the machine's ups
    // and downs with them: a round after the first second of frames, a few passes after each
    // further second and a round after the last frame. Not before the first frame: the driver
    // is then still busy with the shaders the loader built, and passes take longer.
    const int kCopyPasses = 200;
    const int kCopyPassesPerSecond = 10;
    auto copy = std::make_unique<zzbench::CopyPass>();
    if (!copy->init("ShowFrames") || !VLMZazever::checkGLError("ShowFrames copy pass"))
        return shutDown(loader, 1);
    Mean copyFirst;
    Mean copyAmong;
    Mean copyLast;

    // The frame loop of the Demo, one fixed step of show time per frame.
    const unsigned baseTicks = g_ticks;
    std::vector<Frame> frames;
    bool timing = false;
    bool stopped = false;
    for (unsigned long frameIndex = 0; !stopped; ++frameIndex) {
        g_ticks = baseTicks + static_cast<unsigned>(frameIndex * 1000ul / 60ul);
        Timer* timer = VLMZazever::timer;
        const Clock::time_point start = Clock::now();
        timer->update();
        const unsigned time = timer->getTime();
        const unsigned row = timer->getRow();
        const unsigned delta = timer->getDelta(time);
        if (time > to)
            break;
        const bool measured = time >= from;
        if (measured && !timing) {
            timing = true;
            if (options.breakdown)
                timeInstances(true);
        }
        beginFrame();
        stopped = stopAsked() || stopped;
        tracks->update(time, row, delta);
        double clearsMs = 0.0;
        if (measured && options.breakdown) {
            glFinish();
            const Clock::time_point clearStart = Clock::now();
            VLMZazever::fboDataPool->clearDirtyFBOs();
            glFinish();
            clearsMs = msSince(clearStart);
        } else {
            VLMZazever::fboDataPool->clearDirtyFBOs();
        }
        SDL_GL_SwapBuffers();
        glFinish();
        VLMZazever::frameCount = VLMZazever::frameCount + 1;
        if (!measured)
            continue;
        frames.push_back({time, msSince(start), clearsMs});
        if (frames.size() == 60)
            copy->measure(kCopyPasses, [&copyFirst](double ms) { copyFirst.add(ms); });
        else if (frames.size() % 60 == 0)
            copy->measure(kCopyPassesPerSecond, [&copyAmong](double ms) { copyAmong.add(ms); });
        for (InstanceStats& stats : instances) {
            double ms = 0.0;
            if (stats.timed->takeFrame(ms)) {
                ++stats.frames;
                stats.totalMs += ms;
            }
        }
    }
    timeInstances(false);
    const bool glOk = VLMZazever::checkGLError("ShowFrames");

    copy->measure(kCopyPasses, [&copyLast](double ms) { copyLast.add(ms); });
    copy.reset();
    Mean copyAll;
    copyAll.add(copyFirst);
    copyAll.add(copyAmong);
    copyAll.add(copyLast);
    const double copyMs = copyAll.ms();
    const double peakMb = peakResidentMb();

    auto figure = [copyMs](const char* label, double ms) {
        std::printf("  %-34s %10.3f ms %10.2f copy passes\n", label, ms, ms / copyMs);
    };
    std::printf("ShowFrames: %dx%d windowed, quality %s, section %s - %s, %zu frames at 1000/60 ms%s%s\n", kWidth,
                kHeight, zztools::qualityName(options.quality), timeText(from).c_str(), timeText(to).c_str(),
                frames.size(), options.leadIn || from == showStart ? "" : ", no lead-in",
                options.breakdown ? "" : ", no breakdown");
    if (stopped)
        std::printf("  stopped early, at %s\n", timeText(VLMZazever::timer->getTime()).c_str());
    std::printf("  renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // As the video set-up left it for the software rasteriser (unset: the driver's own default).
    const char* rasterThreads = std::getenv("LP_NUM_THREADS");
    std::printf("  LP_NUM_THREADS: %s\n", rasterThreads ? rasterThreads : "(not set)");
    std::printf("  copy pass %dx%d: %.4f ms, the mean of %d (%d after the first second: %.4f, %d among the later"
                " frames: %.4f, %d after the last: %.4f)\n",
                kWidth, kHeight, copyMs, copyAll.count, copyFirst.count, copyFirst.ms(), copyAmong.count,
                copyAmong.ms(), copyLast.count, copyLast.ms());
    std::printf("  load, start to first frame: %.1f ms\n", loadMs);
    std::printf("  peak resident memory: %.1f MB\n", peakMb);
    // Other work on the machine shows in every figure but the copy passes least.
    std::ifstream loadAverage("/proc/loadavg");
    std::string oneMinute;
    if (loadAverage >> oneMinute)
        std::printf("  machine load at the end (1 min average): %s on %ld cores\n", oneMinute.c_str(),
                    sysconf(_SC_NPROCESSORS_ONLN));
    if (frames.empty()) {
        std::printf("  no frame in the section\n");
    } else {
        std::vector<double> costs;
        double total = 0.0;
        double clears = 0.0;
        size_t worst = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            costs.push_back(frames[i].ms);
            total += frames[i].ms;
            clears += frames[i].clearsMs;
            if (frames[i].ms > frames[worst].ms)
                worst = i;
        }
        std::sort(costs.begin(), costs.end());
        const size_t n = costs.size();
        const double median = n % 2 ? costs[n / 2] : (costs[n / 2 - 1] + costs[n / 2]) / 2.0;
        // Nearest rank.
        const size_t p99Rank = std::max<size_t>(1, (99 * n + 99) / 100);

        // The one second of show time whose frames cost the most on average. Only whole seconds
        // count, those followed by a frame of the section, except in a section shorter than one.
        size_t windowFirst = 0;
        size_t windowCount = 0;
        double windowMean = 0.0;
        double sum = 0.0;
        size_t end = 0;
        for (size_t first = 0; first < n; ++first) {
            while (end < n && frames[end].timeMs < frames[first].timeMs + 1000u)
                sum += frames[end++].ms;
            if (end == n && first > 0)
                break;
            const double mean = sum / static_cast<double>(end - first);
            if (windowCount == 0 || mean > windowMean) {
                windowFirst = first;
                windowCount = end - first;
                windowMean = mean;
            }
            sum -= frames[first].ms;
        }

        std::printf("\nframe cost\n");
        figure("mean", total / n);
        figure("median", median);
        figure("99th percentile", costs[p99Rank - 1]);
        figure(("worst, at " + timeText(frames[worst].timeMs)).c_str(), frames[worst].ms);
        figure(("slowest second, from " + timeText(frames[windowFirst].timeMs)).c_str(), windowMean);
        std::printf("  %-34s %10zu frames\n", "  in that second", windowCount);
        if (options.breakdown)
            figure("end-of-frame clears, per frame", clears / n);

        if (options.breakdown) {
            std::printf("\n%-28s %-26s %7s %11s %9s %12s %7s\n", "instance", "class", "frames", "total ms", "mean ms",
                        "copy passes", "share");
            double instancesMs = 0.0;
            for (const InstanceStats& stats : instances) {
                const double mean = stats.frames ? stats.totalMs / stats.frames : 0.0;
                std::printf("%-28s %-26s %7d %11.1f %9.3f %12.2f %6.1f%%\n", stats.alias.c_str(),
                            stats.className.c_str(), stats.frames, stats.totalMs, mean, mean / copyMs,
                            100.0 * stats.totalMs / total);
                instancesMs += stats.totalMs;
            }
            const double restMs = total - instancesMs - clears;
            std::printf("%-28s %-26s %7zu %11.1f %9.3f %12.2f %6.1f%%\n", "(end-of-frame clears)", "", n, clears,
                        clears / n, clears / n / copyMs, 100.0 * clears / total);
            std::printf("%-28s %-26s %7zu %11.1f %9.3f %12.2f %6.1f%%\n", "(set-up, swap, waits)", "", n, restMs,
                        restMs / n, restMs / n / copyMs, 100.0 * restMs / total);
        }
    }
    std::fflush(stdout);
    return shutDown(loader, glOk && !frames.empty() ? 0 : 1);
}
