// Texture against a real context: the sampling state every bind applies, the three ways of
// making one, update, the dump line and memory size, and the quads it draws.
#include "zazever/gl/Texture.h"

#include "zazever/base/VLMZazever.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/FlatScreen.h"
#include "tests/support/GLTest.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

using testing::HasSubstr;
using zztest::readPixel;
using zztest::RGBA;

namespace {

// The filters and wraps belong to the texture object, but envMode belongs to the texture unit and
// stays behind when another texture is bound.
struct SamplingState {
    GLint minFilter, magFilter, wrapS, wrapT, envMode;
    bool operator==(const SamplingState& o) const
    {
        return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS
               && wrapT == o.wrapT && envMode == o.envMode;
    }
};

// Lets a failed EXPECT_EQ print the GL enums in hex, the way GL headers list them: GL_LINEAR shows
// as 0x2601. The stream is set back to decimal because std::hex would otherwise stick.
std::ostream& operator<<(std::ostream& os, const SamplingState& s)
{
    return os << std::hex << "{min 0x" << s.minFilter << " mag 0x" << s.magFilter << " wrap 0x"
              << s.wrapS << ",0x" << s.wrapT << " env 0x" << s.envMode << "}" << std::dec;
}

// The state of the texture bound to GL_TEXTURE_2D and of the active unit's environment.
SamplingState sampling()
{
    // With no texture bound these queries answer for GL's default texture 0, so callers bind the
    // one they mean first.
    SamplingState s{};
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &s.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &s.magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &s.wrapT);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.envMode);
    return s;
}

GLint bound2D()
{
    // Starts at -1 so that a query which wrote nothing can't pass for 0, the answer when no
    // texture is bound.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

// A texture name as the texture loader leaves it: pixels uploaded, other sampling state than the
// Texture's defaults, so that bind has something to overwrite.
GLuint loaderStyleTexture()
{
    const unsigned char pixels[2 * 2 * 4] = {0};
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // This one changes the active unit, not the texture, and so survives the unbinding below. A
    // default bind is expected to turn it into GL_REPLACE.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Nothing is left bound, which lets the tests tell whether a constructor or bind() touched the
    // binding. The caller gets the name and passes it to a Texture, whose destructor deletes it.
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

// 2x2 RGBA, rows from the bottom: bottom-left red, bottom-right green, top-left blue, top-right
// white with alpha 0 (so alpha testing drops it).
const unsigned char kQuadrants[16] = {255, 0, 0, 255, 0, 255, 0, 255,
                                      0, 0, 255, 255, 255, 255, 255, 0};

class TextureTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        zztest::flatBlackScreen();
        // The pixel checks read what was just drawn into the back buffer, without a swap in
        // between.
        glReadBuffer(GL_BACK);
    }

    void TearDown() override
    {
        // The environment mode is unit state that bind() sets, so deleting a test's texture does
        // not undo it.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        GLTest::TearDown();
    }

    std::unique_ptr<Texture> quadrants()
    {
        std::unique_ptr<Texture> t(
            new Texture(2, 2, GL_TEXTURE_2D, GL_RGBA8, GL_RGBA, kQuadrants));
        // With nearest filtering each texel fills a solid quarter of the quad, so a pixel well
        // inside a quarter has that texel's exact colour. The setter stores a field; the draw
        // methods have to apply it.
        t->setFilter(GL_NEAREST);
        return t;
    }
};

const RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

}  // namespace

TEST_F(TextureTest, BindAppliesTheSamplingFieldsEveryTime)
{
    // configure changes the fields of a fresh Texture; expected is the GL state after the next
    // bind().
    struct Case {
        const char* name;
        std::function<void(Texture&)> configure;
        SamplingState expected;
    };
    const Case cases[] = {
        {"defaults", [](Texture&) {},
         {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPLACE}},
        {"mipmapped ignores the filter field",
         [](Texture& t) {
             // On its own this gives GL_NEAREST for both filters, as in the "filter" case below.
             // With the mipmap flag set, both filters must come out linear all the same.
             t.setFilter(GL_NEAREST);
             t.setMipmapped(true);
         },
         {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPLACE}},
        {"filter", [](Texture& t) { t.setFilter(GL_NEAREST); },
         {GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPLACE}},
        {"one wrap for both", [](Texture& t) { t.setWrap(GL_REPEAT); },
         {GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT, GL_REPLACE}},
        {"wrap apart", [](Texture& t) { t.setWrap(GL_MIRRORED_REPEAT, GL_REPEAT); },
         {GL_LINEAR, GL_LINEAR, GL_MIRRORED_REPEAT, GL_REPEAT, GL_REPLACE}},
        {"env mode", [](Texture& t) { t.setEnvMode(GL_MODULATE); },
         {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_MODULATE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name for each case, so that state applied by the bind of one case can't satisfy
        // the next. The Texture below owns it and deletes it at the end of the turn.
        const GLuint id = loaderStyleTexture();
        Texture t("resources/graphics/x.png", id);
        c.configure(t);
        glBindTexture(GL_TEXTURE_2D, id);
        EXPECT_EQ(sampling().minFilter, GL_NEAREST) << "setters alone change no GL state";
        // Unbound again, so that the binding found after t.bind() must come from that call.
        glBindTexture(GL_TEXTURE_2D, 0);

        t.bind();
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(bound2D(), GLint(id));
        EXPECT_EQ(sampling(), c.expected);
        t.unbind();
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(bound2D(), 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
}

TEST_F(TextureTest, WrappingConstructorMakesNoGLCallAndDestructorDeletesTheName)
{
    // The helper leaves texture 0 bound and the new name at 2x2. Size 0 and an unchanged binding
    // below show that the constructor neither asks GL for the size nor binds.
    const GLuint id = loaderStyleTexture();
    {
        // The inner block ends the Texture's life before glIsTexture asks about the name.
        Texture t("resources/graphics/logo.png", id);
        EXPECT_EQ(t.getId(), id);
        EXPECT_EQ(t.getFileName(), "resources/graphics/logo.png");
        EXPECT_EQ(t.getWidth(), 0);
        EXPECT_EQ(t.getHeight(), 0);
        EXPECT_EQ(t.getBpp(), 32);
        EXPECT_EQ(t.getBytesPerPixel(), 0);
        EXPECT_EQ(t.getTarget(), GLenum(GL_TEXTURE_2D));
        EXPECT_FALSE(t.isMipmapped());
        EXPECT_EQ(bound2D(), 0);
        t.setFileName("logo.png");
        EXPECT_EQ(t.getFileName(), "logo.png");
    }
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(TextureTest, RenderTargetConstructorAllocatesEmptyLinearStorage)
{
    struct Case {
        GLint internalFormat;
        GLenum format, type;
    };
    // A floating-point pixel type is ignored: with no data it changes nothing.
    const Case cases[] = {{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
                          {GL_RGB16F_ARB, GL_RGBA, GL_FLOAT},
                          {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.internalFormat);
        // No pixels are passed, so format and type describe no data; format still has to suit the
        // internal format, which is why the depth case uses GL_DEPTH_COMPONENT.
        Texture t(48, 16, c.internalFormat, c.format, c.type);
        EXPECT_EQ(zztest::takeGLError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(bound2D(), 0);
        EXPECT_EQ(t.getWidth(), 48);
        EXPECT_EQ(t.getHeight(), 16);
        // The constructor left nothing bound, and the queries below work on the bound texture.
        glBindTexture(GL_TEXTURE_2D, t.getId());
        GLint v[3] = {0, 0, 0};
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &v[0]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &v[1]);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &v[2]);
        EXPECT_EQ(v[0], 48);
        EXPECT_EQ(v[1], 16);
        EXPECT_EQ(v[2], c.internalFormat);
        // Read without a call to bind(), so the filter must come from the constructor. GL's
        // initial minifying filter expects mipmaps, and a texture with level 0 alone would be
        // incomplete under it.
        EXPECT_EQ(sampling().minFilter, GL_LINEAR);
        EXPECT_EQ(sampling().magFilter, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

TEST_F(TextureTest, DataConstructorUploadsOneAndTwoDimensionalPixels)
{
    // The same 16 bytes serve as four texels in a row and as 2x2. Rows of 16 or 8 bytes need no
    // padding at the usual alignment of 4.
    const unsigned char row[4 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    struct Case {
        GLenum target;
        int width, height;
    };
    const Case cases[] = {{GL_TEXTURE_1D, 4, 1}, {GL_TEXTURE_2D, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Capturing starts before the constructor, which is where an upload error would be
        // printed.
        zztest::CapturedStdout captured;
        Texture t(c.width, c.height, c.target, GL_RGBA8, GL_RGBA, row);
        EXPECT_EQ(captured.text(), "") << "no GL error to report";
        EXPECT_EQ(t.getTarget(), c.target);
        unsigned char back[16] = {0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glBindTexture(c.target, t.getId());
        glGetTexImage(c.target, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
        GLint wrap = 0;
        glGetTexParameteriv(c.target, GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
        glBindTexture(c.target, 0);
        // Copied into vectors because == on plain arrays would compare their addresses.
        EXPECT_EQ(std::vector<unsigned char>(back, back + 16),
                  std::vector<unsigned char>(row, row + 16));
    }
}

TEST_F(TextureTest, DataConstructorReportsGLErrorsAsInit)
{
    const unsigned char pixels[4] = {0};
    // Cleared first, so that finding it true below proves this constructor set it.
    VLMZazever::glError = false;
    zztest::CapturedStdout captured;
    Texture t(1, 1, GL_TEXTURE_2D, 12345, GL_RGBA, pixels);  // not an internal format
    const std::string out = captured.text();
    EXPECT_THAT(out, HasSubstr("[GL_ERROR LOCATION = ':init()']\n"));
    EXPECT_TRUE(VLMZazever::glError);
    EXPECT_NE(t.getId(), 0u) << "the texture stays in use";
    // The flag is static and would otherwise carry this deliberate error into later tests.
    VLMZazever::glError = false;
}

TEST_F(TextureTest, UpdateRespecifiesTheSameNameAtANewSize)
{
    Texture t(2, 2, GL_TEXTURE_2D, GL_RGBA8, GL_RGBA, nullptr);
    // From here to setBpp each field is moved away from the value update() must put back. The name
    // itself stays a 2D texture in GL, so an upload through the 1D target stored here would be an
    // error.
    t.setTarget(GL_TEXTURE_1D);
    t.setMipmapped(true);
    t.setFilter(GL_NEAREST);
    t.setBytesPerPixel(3);
    t.setBpp(8);
    const GLuint id = t.getId();
    const unsigned char pixels[3 * 5 * 4] = {0};
    t.update(3, 5, GL_RGBA8, GL_RGBA, pixels);
    EXPECT_EQ(t.getId(), id);
    EXPECT_EQ(t.getWidth(), 3);
    EXPECT_EQ(t.getHeight(), 5);
    EXPECT_EQ(t.getTarget(), GLenum(GL_TEXTURE_2D));
    EXPECT_FALSE(t.isMipmapped());
    EXPECT_EQ(t.getBytesPerPixel(), 0);
    EXPECT_EQ(t.getBpp(), 32);
    // bind() turns the stored fields into GL state. GL_LINEAR below shows that update() reset
    // both: a kept filter would give GL_NEAREST, a kept mipmap flag GL_LINEAR_MIPMAP_LINEAR.
    t.bind();
    EXPECT_EQ(sampling().minFilter, GL_LINEAR);
    GLint size[2] = {0, 0};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size[1]);
    EXPECT_EQ(size[0], 3);
    EXPECT_EQ(size[1], 5);
    t.unbind();
}

TEST_F(TextureTest, ToStringAndMemorySize)
{
    struct Case {
        GLenum target;
        bool mipmapped;
        int width, height, bpp;
        const char* text;
        int memory;
    };
    // The memory size is width * height * bpp / 8, rounded down: 3 * 1 * 4 / 8 gives 1. The
    // mipmapped case yields 256 * 128 * 24 / 8 = 98304, level 0 alone. A target without a text of
    // its own, such as the cube map, leaves dimtype empty.
    const Case cases[] = {
        {GL_TEXTURE_2D, true, 256, 128, 24,
         "Texture {file='a.png',id=0',size='256,128',bpp='24' mipmapped dimtype=GL_TEXTURE_2D }\n",
         98304},
        {GL_TEXTURE_1D, false, 3, 3, 24,
         "Texture {file='a.png',id=0',size='3,3',bpp='24'dimtype=GL_TEXTURE_1D }\n", 27},
        {GL_TEXTURE_3D, false, 3, 1, 4,
         "Texture {file='a.png',id=0',size='3,1',bpp='4'dimtype=GL_TEXTURE_3D }\n", 1},
        {GL_TEXTURE_CUBE_MAP, false, 0, 0, 32,
         "Texture {file='a.png',id=0',size='0,0',bpp='32'dimtype=}\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Texture t("a.png", 0);  // name 0: no live texture is deleted with it
        t.setTarget(c.target);
        t.setMipmapped(c.mipmapped);
        t.setSize(c.width, c.height);
        t.setBpp(c.bpp);
        // Compared character by character, so spacing and punctuation count as well.
        EXPECT_EQ(t.toString(), c.text);
        EXPECT_EQ(t.getMemorySize(), c.memory);
    }
}

TEST_F(TextureTest, DrawFullscreenCoversTheViewportUprightAndKeepsMatrices)
{
    std::unique_ptr<Texture> t = quadrants();
    glMatrixMode(GL_PROJECTION);
    glScalef(0.1f, 0.1f, 1.0f);  // must not shrink the quad
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.5f, 0.0f, 0.0f);
    GLfloat projection[16], modelview[16], after[16];
    // Saved after the scale and the shift, so the comparison below asks for these altered matrices
    // back and would catch a draw that leaves identity behind.
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);

    t->drawFullscreen();
    // The probes lie 5 pixels in from the corners of a 320x240 viewport. Red at the bottom left
    // and blue at the top left show that the picture is not flipped.
    EXPECT_EQ(readPixel(5, 5), kRed);
    EXPECT_EQ(readPixel(314, 5), kGreen);
    EXPECT_EQ(readPixel(5, 234), kBlue);
    // Red alone tells the white texel from its blue neighbour and from the black background.
    EXPECT_EQ(readPixel(314, 234).r, 255);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(std::vector<GLfloat>(after, after + 16),
              std::vector<GLfloat>(modelview, modelview + 16));
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_EQ(std::vector<GLfloat>(after, after + 16),
              std::vector<GLfloat>(projection, projection + 16));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // The fixture's TearDown does not touch the matrices, so the test resets both itself.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

TEST_F(TextureTest, DrawAndDrawCenteredPlaceTheQuad)
{
    std::unique_ptr<Texture> t = quadrants();
    // The first two arguments are the size. The quad spans -1..0 across and 0..1 up, which is
    // pixels 0..160 by 120..240; the black probes lie to its right and below it.
    t->draw(1.0f, 1.0f, -1.0f, 1.0f);  // top-left corner at (-1, 1): the top-left quarter
    EXPECT_EQ(readPixel(5, 125), kRed);
    EXPECT_EQ(readPixel(155, 235), kWhite);
    EXPECT_EQ(readPixel(200, 200), kBlack);
    EXPECT_EQ(readPixel(100, 100), kBlack);

    // Removes the first quad, whose pixels overlap the area probed next.
    glClear(GL_COLOR_BUFFER_BIT);
    // In pixels the quad covers 80..240 by 60..180. The coloured probes sit 5 pixels inside two
    // opposite corners, the black ones 10 pixels outside the left and lower edges.
    t->drawCentered(1.0f, 1.0f);  // -0.5..0.5
    EXPECT_EQ(readPixel(85, 65), kRed);
    EXPECT_EQ(readPixel(235, 175).g, 255);
    EXPECT_EQ(readPixel(70, 120), kBlack);
    EXPECT_EQ(readPixel(160, 50), kBlack);
}

TEST_F(TextureTest, BlendedDrawsAddAndDropTransparentTexels)
{
    std::unique_ptr<Texture> t = quadrants();
    // Half blue is stored as 128. Adding the red texel gives 255, 0, 128, whereas drawing without
    // blending would leave blue at 0.
    glClearColor(0, 0, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    t->drawFullscreenBlended(GL_ONE, GL_ONE);
    EXPECT_EQ(readPixel(5, 5), (RGBA{255, 0, 128, 255}));
    // Added to the background, the white texel would read 255 in all channels; the bare background
    // shows that it was dropped.
    EXPECT_EQ(readPixel(314, 234), (RGBA{0, 0, 128, 255})) << "alpha 0 fails the alpha test";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));

    // The clear colour is still half blue, so the second draw starts from the same background.
    glClear(GL_COLOR_BUFFER_BIT);
    // Its top-left corner is the centre of the screen, so the quad covers pixels 160..320 by
    // 0..120. The probe at (5, 5) lies outside and keeps the background.
    t->drawBlended(GL_ONE, GL_ONE, 1.0f, 1.0f, 0.0f, 0.0f);  // the bottom-right quarter
    EXPECT_EQ(readPixel(165, 5), (RGBA{255, 0, 128, 255}));
    EXPECT_EQ(readPixel(5, 5), (RGBA{0, 0, 128, 255}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    // The clear colour is context state that the fixture's TearDown leaves alone.
    glClearColor(0, 0, 0, 1);
}
