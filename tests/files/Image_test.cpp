// Image: DevIL decoding from a path and from memory, row reversal, and conversion of every
// PNG colour type and depth to 8-bit RGB or RGBA.
#include "zazever/files/Image.h"

#include "tests/support/TestArchive.h"
#include "tests/support/TestPng.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using zztest::PngColour;
using zztest::TestPng;

namespace {

using Bytes = std::vector<unsigned char>;

// Copies the pixels in stored order. An image without data gives an empty vector, so a comparison
// fails instead of reading through null. Widening to size_t first keeps the product from
// overflowing int.
Bytes pixelsOf(const Image& image)
{
    if (image.getData() == nullptr)
        return {};
    size_t n = size_t(image.getWidth()) * image.getHeight() * image.getBytesPerPixel();
    return Bytes(image.getData(), image.getData() + n);
}

Bytes bytesOf(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The samples in png run from the top row down, at the source depth, while stored holds the
// expected 8-bit result. bitsPerPixel is 32 for kinds that carry alpha, including a palette with
// an alpha table, and 24 for the others.
struct ConversionCase {
    const char* what;
    TestPng png;
    int bitsPerPixel;
    Bytes stored;  // bottom row first
};

// 2 x 2 images; the top row is the first in the file, so it is stored last.
const std::vector<ConversionCase>& conversionCases()
{
    // In "grey 1" the bottom row holds samples 1, 0, so the result starts with 255, 255, 255, 0,
    // 0, 0. 16-bit samples shrink to 8 bits, 0x8080 becoming 128. In "palette 4 with alpha" index
    // 1 is green with alpha 0, so the bottom row 1, 0 gives 0, 255, 0, 0 and then 255, 0, 0, 255.
    static const std::vector<ConversionCase> cases = {
        {"RGB 8", {2, 2, PngColour::RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, 24,
         {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
        {"RGBA 8", {2, 2, PngColour::RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}, 32,
         {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"grey 8", {2, 2, PngColour::Grey, 8, {10, 20, 30, 40}}, 24,
         {30, 30, 30, 40, 40, 40, 10, 10, 10, 20, 20, 20}},
        {"grey 1", {2, 2, PngColour::Grey, 1, {0, 1, 1, 0}}, 24,
         {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255}},
        {"grey alpha 8", {2, 2, PngColour::GreyAlpha, 8, {10, 1, 20, 2, 30, 3, 40, 4}}, 32,
         {30, 30, 30, 3, 40, 40, 40, 4, 10, 10, 10, 1, 20, 20, 20, 2}},
        {"grey 16", {2, 2, PngColour::Grey, 16, {0xFFFF, 0x0000, 0x8080, 0xFFFF}}, 24,
         {128, 128, 128, 255, 255, 255, 255, 255, 255, 0, 0, 0}},
        {"RGB 16", {2, 2, PngColour::RGB, 16, {0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0x8080, 0x8080, 0x8080}}, 24,
         {0, 0, 255, 128, 128, 128, 255, 0, 0, 0, 255, 0}},
        {"RGBA 16", {2, 2, PngColour::RGBA, 16, {0xFFFF, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0xFFFF, 0, 0x8080, 0, 0, 0xFFFF, 0xFFFF}}, 32,
         {0, 255, 0, 128, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 0, 0}},
        {"palette 8", {2, 2, PngColour::Palette, 8, {0, 1, 2, 0}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {}}, 24,
         {0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0}},
        {"palette 4 with alpha", {2, 2, PngColour::Palette, 4, {0, 1, 1, 0}, {255, 0, 0, 0, 255, 0}, {255, 0}}, 32,
         {0, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 0}},
    };
    return cases;
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/zz-image-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string m_dir;
};

TEST_F(ImageTest, EveryPngKindBecomesEightBitRGBOrRGBAWithRowsReversed)
{
    for (const ConversionCase& c : conversionCases()) {
        SCOPED_TRACE(c.what);
        const std::string png = zztest::encodePng(c.png);
        const std::string path = m_dir + "/image.png";
        ASSERT_TRUE(zztest::writeTestFile(path, png));

        // The same encoded bytes go through both ways of loading, and the results must agree in
        // size, format and pixels.
        Image fromFile(path);
        Image fromMemory;
        // A name is set beforehand so that the check at the end of the loop proves that a
        // successful load from memory clears it.
        fromMemory.setFileName("resources/graphics/image.png");
        EXPECT_TRUE(fromMemory.loadFromMemory(reinterpret_cast<const unsigned char*>(png.data()), int(png.size())));
        for (const Image* image : {&fromFile, &fromMemory}) {
            ASSERT_TRUE(image->isLoaded());
            EXPECT_EQ(image->getWidth(), 2);
            EXPECT_EQ(image->getHeight(), 2);
            EXPECT_EQ(image->getBitsPerPixel(), c.bitsPerPixel);
            EXPECT_EQ(image->getBytesPerPixel(), c.bitsPerPixel / 8);
            EXPECT_EQ(pixelsOf(*image), c.stored);
        }
        EXPECT_EQ(fromFile.getFileName(), path);
        EXPECT_EQ(fromMemory.getFileName(), "");
    }
}

TEST_F(ImageTest, RowsOfOddWidthAreTightlyPacked)
{
    // 3 x 2 RGB: 9-byte rows, no padding to 4 bytes.
    TestPng png{3, 2, PngColour::RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}};
    const std::string bytes = zztest::encodePng(png);
    Image image;
    ASSERT_TRUE(image.loadFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size())));
    // Padded rows would take 12 bytes each, and the top row would then start at byte 12 instead of
    // 9. The samples skip 10, so the second row begins with 11.
    EXPECT_EQ(pixelsOf(image), (Bytes{11, 12, 13, 14, 15, 16, 17, 18, 19, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ImageTest, UndecodableInputLeavesItNotLoadedWithoutPixels)
{
    ASSERT_TRUE(zztest::writeTestFile(m_dir + "/text.png", "this is no picture"));
    // Twelve samples are 2 x 2 pixels of three channels; the valid file is then cut to make the
    // damaged inputs.
    const std::string png = zztest::encodePng({2, 2, PngColour::RGB, 8, std::vector<unsigned>(12, 7)});
    ASSERT_TRUE(zztest::writeTestFile(m_dir + "/cut.png", png.substr(0, png.size() / 2)));
    // The last path is the folder itself, which exists but cannot be decoded as a picture.
    for (const std::string& path : {m_dir + "/missing.png", m_dir + "/text.png", m_dir + "/cut.png", m_dir}) {
        SCOPED_TRACE(path);
        Image image(path);
        EXPECT_FALSE(image.isLoaded());
        EXPECT_EQ(image.getData(), nullptr);
        EXPECT_EQ(image.getFileName(), "");
    }

    const Bytes junk = bytesOf("this is no picture either");
    // The PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes hold a complete header
    // but no complete pixel data. A decoder that accepted the header alone would wrongly report a
    // loaded image.
    const Bytes cut = bytesOf(png.substr(0, 40));
    struct MemoryCase {
        const char* what;
        const unsigned char* bytes;
        int size;
    };
    // The rows point into junk and cut, which must outlive the loop. "empty" pairs a valid pointer
    // with size 0, so the size alone has to stop the load, while "null" has neither bytes nor
    // size.
    const MemoryCase cases[] = {
        {"junk", junk.data(), int(junk.size())},
        {"cut", cut.data(), int(cut.size())},
        {"empty", junk.data(), 0},
        {"null", nullptr, 0},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        image.setFileName("resources/graphics/kept.png");
        EXPECT_FALSE(image.loadFromMemory(c.bytes, c.size));
        EXPECT_FALSE(image.isLoaded());
        EXPECT_EQ(image.getData(), nullptr);
        // A failed load from memory leaves the earlier name in place, whereas a successful one
        // clears it.
        EXPECT_EQ(image.getFileName(), "resources/graphics/kept.png");
    }
}

}  // namespace
