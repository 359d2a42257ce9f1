// framecap: test tooling that renders frames of the show without its clock and writes them out.
//
//   framecap [options] TIME...
//     --dir DIR          folder holding resources.7z (default: the working folder)
//     --size WxH         window size, each side 16..8192 (default 640x360)
//     --quality Q        Low, Medium, High or Ultra, as the launcher names them, or 0..3 (default Low)
//     --step MS          fixed frame step in milliseconds, 1..60000 (default 20)
//     --out DIR          writes frame_<TIME>.png for each TIME (default: the working folder)
//     --write-reference DIR   writes a small downscaled text image frame_<TIME>.ppm per TIME
//     --smoke            checks the frames: not black, not uniform and different from each other
//     --check DIR        the checks of --smoke, and each frame near DIR/frame_<TIME>.ppm within
//                        the tolerance
//     --tolerance T      mean absolute difference allowed against the reference, 0..255 (default 3);
//                        no pixel of the reference may be off by 48 or more
//   TIME is a time code mm:ss:mmm.
//
// The show is loaded as the program loads it (archive mode, the production's own definition) and
// played from its start time with a fixed step, every frame drawn as the frame loop draws it, so
// the effects that accumulate state (the fluid, the grain) reach each TIME as they would in a run
// at that frame rate. Each requested TIME is hit exactly. Exit code 0 when everything asked for
// was written and every check passed, 2 when the command line is refused.
#include "Frame.h"
#include "Show.h"

#include "tools/arguments/Arguments.h"

#include "zazever/gl/ScreenSettings.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/base/TimeCode.h"
#include "zazever/base/VLMZazever.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string dir = ".";
    int width = 640;
    int height = 360;
    int quality = 0;
    unsigned step = 20;
    std::string out = ".";
    std::string writeReference;
    std::string check;
    bool smoke = false;
    double tolerance = 3.0;
    std::vector<std::string> times;  // as given
};

bool parseOptions(int argc, char** argv, Options& options)
{
    const zztools::Arguments arguments("framecap");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--dir" && hasValue) {
            options.dir = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!arguments.readSize("--size", argv[++i], 16, 8192, options.width, options.height))
                return false;
        } else if (arg == "--quality" && hasValue) {
            if (!arguments.readQuality("--quality", argv[++i], options.quality))
                return false;
        } else if (arg == "--step" && hasValue) {
            int step = 0;
            if (!arguments.readInt("--step", argv[++i], 1, 60000, step))
                return false;
            options.step = static_cast<unsigned>(step);
        } else if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--write-reference" && hasValue) {
            options.writeReference = argv[++i];
        } else if (arg == "--smoke") {
            options.smoke = true;
        } else if (arg == "--check" && hasValue) {
            options.check = argv[++i];
        } else if (arg == "--tolerance" && hasValue) {
            if (!arguments.readNumber("--tolerance", argv[++i], 0.0, 255.0, options.tolerance))
                return false;
        } else if (!arg.empty() && arg[0] != '-') {
            TimeCode code;
            if (!arguments.readTime("TIME", arg, code))
                return false;
            options.times.push_back(arg);
        } else {
            return false;
        }
    }
    return !options.times.empty();
}

// A logo moved or changed shows as a few reference pixels off by this much or more, however
// small its share of the frame; driver rounding stays far below it.
const int kLargestPixelDifference = 48;

std::string absolute(const std::string& path)
{
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

std::string frameName(const std::string& time)
{
    std::string name = "frame_" + time;
    std::replace(name.begin(), name.end(), ':', '-');
    return name;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: framecap [--dir DIR] [--size WxH] [--quality Low|Medium|High|Ultra] [--step MS]\n"
                     "                [--out DIR] [--write-reference DIR] [--smoke] [--check DIR] [--tolerance T]\n"
                     "                TIME...\n";
        return 2;
    }
    options.out = absolute(options.out);
    options.writeReference = absolute(options.writeReference);
    options.check = absolute(options.check);
    std::filesystem::current_path(options.dir);

    ScreenSettings settings;
    settings.setSize(options.width, options.height);
    settings.setFullscreen(false);
    settings.setVSync(false);
    settings.m_quality = options.quality;
    ResourceLoader loader;
    if (!loadShow(settings, loader, "framecap")) {
        loader.deletePools();
        VLMZazever::shutdown();
        return 1;
    }

    setUpFrameDrawing();

    bool ok = true;
    std::vector<std::pair<unsigned, std::string>> wanted;
    for (const std::string& time : options.times)
        wanted.emplace_back(TimeCode(time).getTotalMilliseconds(), time);
    std::sort(wanted.begin(), wanted.end());
    if (wanted.front().first < VLMZazever::startTime.getTotalMilliseconds()) {
        std::cerr << "framecap: " << wanted.front().second << " lies before the show's start" << std::endl;
        wanted.clear();
        ok = false;
    }

    std::vector<std::pair<std::string, Frame>> frames;
    unsigned t = VLMZazever::startTime.getTotalMilliseconds();
    unsigned previous = t;
    size_t next = 0;
    while (next < wanted.size()) {
        drawFrame(t, t * 20u / 1000u, t - previous);
        while (next < wanted.size() && wanted[next].first == t) {
            Frame frame = Frame::readBack(options.width, options.height);
            const std::string name = frameName(wanted[next].second);
            if (!frame.writePng(options.out + "/" + name + ".png")) {
                std::cerr << "framecap: could not write " << name << ".png" << std::endl;
                ok = false;
            }
            if (!options.writeReference.empty() &&
                !frame.downscaled().writePpm(options.writeReference + "/" + name + ".ppm")) {
                std::cerr << "framecap: could not write " << name << ".ppm" << std::endl;
                ok = false;
            }
            frames.emplace_back(wanted[next].second, frame);
            ++next;
        }
        SDL_GL_SwapBuffers();
        previous = t;
        if (next < wanted.size())
            t = std::min(t + options.step, wanted[next].first);
    }
    if (!VLMZazever::checkGLError("framecap"))
        ok = false;

    if (options.smoke || !options.check.empty()) {
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string& time = frames[i].first;
            const Frame& frame = frames[i].second;
            const Frame::Stats stats = frame.stats();
            std::cout << "frame " << time << ": mean " << stats.mean << ", spread " << stats.deviation;
            bool good = true;
            if (stats.mean < 4.0) {
                std::cout << " - black";
                good = false;
            }
            if (stats.deviation < 4.0) {
                std::cout << " - uniform";
                good = false;
            }
            const Frame small = frame.downscaled();
            for (size_t j = 0; j < i; ++j) {
                const Frame other = frames[j].second.downscaled();
                if (small.meanDifference(other) < 2.0 && small.maxDifference(other) < kLargestPixelDifference) {
                    std::cout << " - the same as " << frames[j].first;
                    good = false;
                }
            }
            if (!options.check.empty()) {
                Frame reference;
                if (!Frame::readPpm(options.check + "/" + frameName(time) + ".ppm", reference)) {
                    std::cout << " - no reference";
                    good = false;
                } else {
                    const double mean = small.meanDifference(reference);
                    const int largest = small.maxDifference(reference);
                    std::cout << ", off the reference by " << mean << " on average, " << largest << " at most";
                    if (mean > options.tolerance || largest >= kLargestPixelDifference) {
                        std::cout << " - beyond the tolerance";
                        good = false;
                    }
                }
            }
            std::cout << (good ? " - ok" : "") << std::endl;
            ok = ok && good;
        }
    }

    loader.deletePools();
    VLMZazever::shutdown();
    return ok ? 0 : 1;
}
