#include "ConnectDisplay.h"

#include <SDL/SDL.h>

#include <chrono>
#include <thread>

namespace zztest {

bool connectDisplay()
{
    // A reset takes a fraction of a second; a display that stays away longer is really missing.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace zztest
