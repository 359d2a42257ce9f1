/*
 * Carries one picture between the framebuffer, image files and the figures used to judge it. The
 * methods share one tightly packed array, top row first, in which channel c of pixel (x, y) sits
 * at (y * width + x) * 3 + c. Only readBack touches OpenGL and needs a current context; the rest
 * work on the array alone.
 */
#include "Frame.h"

#include "zazever/base/OpenGL.h"

#include <IL/il.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

Frame Frame::readBack(int width, int height)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    std::vector<unsigned char> bottomUp(static_cast<size_t>(width) * height * 3);
    // By default OpenGL pads each row to a multiple of 4 bytes. A width of 18 gives rows of 54
    // bytes, which would be written as 56 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    frame.rgb.resize(bottomUp.size());
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    // OpenGL delivers the bottom row first, so with a height of 360 row 0 is taken from row 359.
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[(height - 1 - y) * rowBytes], rowBytes, &frame.rgb[y * rowBytes]);
    return frame;
}

bool Frame::writePng(const std::string& path) const
{
    static bool initialised = false;
    if (!initialised) {
        ilInit();
        initialised = true;
    }
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    bool ok = ilTexImage(width, height, 1, 3, IL_RGB, IL_UNSIGNED_BYTE,
                         const_cast<unsigned char*>(rgb.data())) == IL_TRUE;
    if (ok) {
        // Tells DevIL that the first row is the top one; otherwise the picture would be saved
        // upside down.
        ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
        // Without this DevIL refuses to save over an existing file, and a second run into the same
        // folder would fail.
        ilEnable(IL_FILE_OVERWRITE);
        ok = ilSave(IL_PNG, path.c_str()) == IL_TRUE;
    }
    ilDeleteImages(1, &image);
    return ok;
}

bool Frame::writePpm(const std::string& path) const
{
    std::ofstream out(path);
    out << "P3\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 3; ++x)
            out << static_cast<int>(rgb[static_cast<size_t>(y) * width * 3 + x]) << (x + 1 < width * 3 ? " " : "\n");
    }
    return static_cast<bool>(out);
}

bool Frame::readPpm(const std::string& path, Frame& frame)
{
    std::ifstream in(path);
    std::string magic;
    int maxValue = 0;
    // The size is limited before the resize, so a damaged header cannot ask for more than 4096 *
    // 4096 * 3 bytes. After a failure the frame may already hold a new size or some of the pixels.
    if (!(in >> magic >> frame.width >> frame.height >> maxValue) || magic != "P3" || maxValue != 255 ||
        frame.width <= 0 || frame.height <= 0 || frame.width > 4096 || frame.height > 4096)
        return false;
    frame.rgb.resize(static_cast<size_t>(frame.width) * frame.height * 3);
    for (unsigned char& value : frame.rgb) {
        // Read as an int, because >> into an unsigned char would take a single character instead
        // of a number.
        int v = -1;
        if (!(in >> v) || v < 0 || v > 255)
            return false;
        value = static_cast<unsigned char>(v);
    }
    return true;
}

Frame Frame::downscaled() const
{
    Frame small;
    small.width = kReferenceWidth;
    // 640 x 360 becomes 48 x 27. A very wide picture such as 8192 x 16 would round to no rows,
    // hence the minimum of 1.
    small.height = std::max(1, static_cast<int>(std::lround(double(height) * kReferenceWidth / width)));
    small.rgb.resize(static_cast<size_t>(small.width) * small.height * 3);
    for (int y = 0; y < small.height; ++y) {
        const int y0 = y * height / small.height;
        // A block ends where the next begins: from 360 rows to 27, row 1 averages source rows 13
        // to 25. The minimum of one row or column matters when the source is smaller than the
        // result, where a block would otherwise be empty and count zero.
        const int y1 = std::max(y0 + 1, (y + 1) * height / small.height);
        for (int x = 0; x < small.width; ++x) {
            const int x0 = x * width / small.width;
            const int x1 = std::max(x0 + 1, (x + 1) * width / small.width);
            for (int c = 0; c < 3; ++c) {
                long sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        sum += rgb[(static_cast<size_t>(sy) * width + sx) * 3 + c];
                const long count = static_cast<long>(y1 - y0) * (x1 - x0);
                small.rgb[(static_cast<size_t>(y) * small.width + x) * 3 + c] =
                    static_cast<unsigned char>((sum + count / 2) / count);
            }
        }
    }
    return small;
}

Frame::Stats Frame::stats() const
{
    double sum = 0.0;
    double lumaSum = 0.0;
    double lumaSquares = 0.0;
    const size_t pixels = rgb.size() / 3;
    for (size_t i = 0; i < pixels; ++i) {
        const double r = rgb[i * 3];
        const double g = rgb[i * 3 + 1];
        const double b = rgb[i * 3 + 2];
        sum += r + g + b;
        const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
        lumaSum += luma;
        lumaSquares += luma * luma;
    }
    Stats stats{0.0, 0.0};
    if (pixels == 0)
        return stats;
    stats.mean = sum / (3.0 * pixels);
    const double lumaMean = lumaSum / pixels;
    // The mean of the squares less the square of the mean. In a uniform picture rounding can push
    // this just below zero, where sqrt would give NaN.
    stats.deviation = std::sqrt(std::max(0.0, lumaSquares / pixels - lumaMean * lumaMean));
    return stats;
}

double Frame::meanDifference(const Frame& other) const
{
    if (width != other.width || height != other.height || rgb.size() != other.rgb.size() || rgb.empty())
        return 255.0;
    double sum = 0.0;
    for (size_t i = 0; i < rgb.size(); ++i)
        sum += std::abs(int(rgb[i]) - int(other.rgb[i]));
    return sum / rgb.size();
}

int Frame::maxDifference(const Frame& other) const
{
    // Finds what the average hides: one channel off by 60 in a 48 x 27 picture moves the mean by
    // only about 0.015.
    if (width != other.width || height != other.height || rgb.size() != other.rgb.size() || rgb.empty())
        return 255;
    int largest = 0;
    for (size_t i = 0; i < rgb.size(); ++i)
        largest = std::max(largest, std::abs(int(rgb[i]) - int(other.rgb[i])));
    return largest;
}
