#pragma once
// ProgressBar: the loading display.
//
// Loading runs on the main thread between opening the window and the first frame, so the bar
// draws itself and swaps the buffers every time the loader takes a step; nothing else draws
// meanwhile. The loader sets the total, calls init and draw once, then step after each loaded
// item. The base class draws a plain white-framed bar; a production derives its own loading
// screen and overrides init and draw. main (or, when none is set, the loader) stores the bar in
// VLMZazever::progressBar; the loader's shutdown step deletes it through the virtual destructor.
//
// Coordinates are OpenGL normalized device coordinates (-1..1, y up). The bar changes neither
// the depth test nor the depth buffer and leaves both matrices as it found them.
#include <string>
#include <vector>

class ProgressBar {
public:
    ProgressBar();
    // The loader's plain bar is (0.09, 1.2, 0.0, total).
    ProgressBar(float height, float width, float centerY, int total);
    virtual ~ProgressBar();

    // Clears the window to black, draws frame, inside and fill, and swaps the buffers.
    virtual void draw();
    // Nothing in the base; a derived bar loads its images here.
    virtual void init();

    // Draws the next fraction (taken before the count goes up: first 0, last (total-1)/total);
    // once the count has reached the total it does nothing at all.
    void step();
    void setTotal(int total);

    // Files the bar needs, for the archive script; a derived bar fills m_files in init.
    int getFileCount() const;
    std::string getFile(int index) const;

protected:
    float m_height;
    float m_width;   // centred horizontally
    float m_centerY;
    float m_fraction;  // fraction drawn, set by step
    int m_total;
    int m_current;     // steps taken
    std::vector<std::string> m_files;
};
