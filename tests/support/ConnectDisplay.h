#pragma once
// Starts SDL's video (the connection to the X server) for a test that opens a window, trying again
// for a few seconds while the server refuses. An X server started without -noreset (a plain
// xvfb-run) resets whenever its last client leaves and refuses connections meanwhile, so a test
// program that starts just as another one ends, or that closes and reopens its own display, can
// hit that moment. Once connected, the server has a client and cannot reset under the test: the
// engine's own SDL_Init then finds the video started and keeps the connection.
namespace zztest {

// False once the time is up, with SDL's reason in SDL_GetError(). The caller ends the video with
// SDL_Quit (the engine's shutdown does) as usual.
bool connectDisplay();

}  // namespace zztest
