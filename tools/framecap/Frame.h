#pragma once
// One captured picture, 8-bit RGB, rows from the top, with what framecap does with it: read it
// back from the bound framebuffer, write it as PNG, shrink it into a small reference, write and
// read that reference as a plain-text PPM, and compare pictures.
#include <string>
#include <vector>

class Frame {
public:
    struct Stats {
        double mean;       // of all channels, 0..255
        double deviation;  // standard deviation of the luminance, 0..255
    };

    // The framebuffer's lower-left width x height pixels.
    static Frame readBack(int width, int height);
    // A plain-text ("P3") PPM as writePpm writes it; false when the file is not one.
    static bool readPpm(const std::string& path, Frame& frame);

    bool writePng(const std::string& path) const;
    bool writePpm(const std::string& path) const;
    // Box-filtered to kReferenceWidth pixels wide, keeping the aspect ratio.
    Frame downscaled() const;
    Stats stats() const;
    // Mean absolute channel difference, 0..255; 255 when the sizes differ.
    double meanDifference(const Frame& other) const;
    // Largest absolute channel difference, 0..255; 255 when the sizes differ.
    int maxDifference(const Frame& other) const;

    static const int kReferenceWidth = 48;

    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width * height * 3
};
