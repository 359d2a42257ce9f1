// How far the music clock and the music drift apart over a minute of playback: the clock runs
// on the SDL tick count after `resume`, the music on the samples the output consumed. Prints
// the drift once a second and the largest one at the end.
//
//   ClockDrift [music.mp3] [seconds]     seconds 1..86400 (default 60)
//
// Without a file it makes a tone of the needed length with lame. Set SDL_AUDIODRIVER=dummy to
// measure the silent output, leave it unset to measure the sound card.
#include "zazever/audio/FMODTimer.h"
#include "tools/arguments/Arguments.h"

// The benchmark links only the engine, so it builds the shared test helper in.
#include "tests/support/TestMusic.cpp"

#include <SDL/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    int wanted = 60;
    const zztools::Arguments arguments("ClockDrift");
    if (argc > 3 || (argc > 2 && !arguments.readInt("seconds", argv[2], 1, 86400, wanted))) {
        std::cerr << "usage: ClockDrift [music.mp3] [seconds]" << std::endl;
        return 2;
    }
    const unsigned int seconds = unsigned(wanted);
    std::string music = argc > 1 ? argv[1] : "";
    std::filesystem::path scratch;
    if (music.empty()) {
        scratch = std::filesystem::temp_directory_path() / ("zz_clockdrift_" + std::to_string(getpid()));
        music = (scratch / "tone.mp3").string();
        if (!zztest::makeTestMusic(music, (seconds + 5) * 1000)) return 1;
    }

    FMODTimer timer(music, 20);
    if (!timer.init()) {
        std::cout << "init failed: " << timer.getErrorMessage() << std::endl;
        return 1;
    }
    timer.setTime(0);
    timer.resume();
    const Uint32 start = SDL_GetTicks();
    int worst = 0;
    unsigned int nextReport = 1000;
    while (SDL_GetTicks() - start < seconds * 1000) {
        timer.update();
        const unsigned int clock = timer.getTime();
        timer.getDelta(clock);
        if (clock >= nextReport) {
            const int drift = int(clock) - int(timer.getChannelPosition());
            if (std::abs(drift) > std::abs(worst)) worst = drift;
            std::cout << "clock " << clock << " ms, drift " << drift << " ms" << std::endl;
            nextReport += 1000;
        }
        SDL_Delay(16);
    }
    const int final = int(timer.getTime()) - int(timer.getChannelPosition());
    std::cout << "after " << seconds << " s: drift " << final << " ms, largest " << worst << " ms"
              << std::endl;
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return 0;
}
