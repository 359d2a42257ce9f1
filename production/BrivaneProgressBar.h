#pragma once
// BrivaneProgressBar: the show's loading screen. A full-screen background image, over which a
// second image is revealed from the left in seven steps as loading advances.
//
// main stores it in VLMZazever::progressBar; the loader calls init and draw once and steps it
// after each loaded item; the loader's shutdown deletes it. Both images are read from their full
// paths in the current load mode (not through the texture pool) and owned by the bar. An image
// that could not be read is left out of the drawing.
//
// The images are drawn with their first stored row at the top of the screen.
#include "zazever/loading/ProgressBar.h"

class Texture;

class BrivaneProgressBar : public ProgressBar {
public:
    BrivaneProgressBar();
    ~BrivaneProgressBar() override;

    // Clears, draws and swaps the buffers.
    void draw() override;
    // Loads the two images and lists them as files the bar needs.
    void init() override;

private:
    Texture* m_background;  // owned, null until init or when unreadable
    Texture* m_progress;    // owned, null until init or when unreadable
};
