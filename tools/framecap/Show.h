#pragma once
// The packed show as the program starts and draws it, for the tools that play it on a clock of
// their own (framecap, the ShowFrames benchmark): what `main` and the Demo do up to the sound,
// the drawing state they set before the first frame, and the steps of one frame.
class ResourceLoader;
class ScreenSettings;

// Archive mode, the production's own definition, then the start-up steps up to the track data:
// afterwards the show is in the pools and on the timeline, and the caller makes the clock. On
// failure `program` prefixes the reason printed to standard error.
bool loadShow(ScreenSettings& settings, ResourceLoader& loader, const char* program);

// The drawing state the Demo sets once before its first frame.
void setUpFrameDrawing();

// The first steps of a frame: the screen bound with its projection and viewport, and cleared.
void beginFrame();

// One whole frame up to the swap, left in the back buffer.
void drawFrame(unsigned timeMs, unsigned row, unsigned deltaMs);
