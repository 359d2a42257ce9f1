// copyOnto against what it stands in for, drawing the source over the destination with FBO::draw:
// the source's texels exactly in 8-bit and half-float buffers (negative and above-one values
// included; drawing half floats through the texture filter may round their last bit), the drawn
// picture when the sizes differ, the GL state both leave, and copies into a buffer with depth while
// depth testing is on, as the effects that use it leave it.
#include "zazever/gl/TexelCopy.h"

#include "tests/support/GLTest.h"
#include "tests/support/PaintFBO.h"
#include "tests/support/ReadPixelFloat.h"
#include "tests/support/ShaderFromSource.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenQuad.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using zztest::RGBA;

const GLint kR16F = 0x822D;

// A picture that differs from texel to texel in every channel, alpha too, with values outside
// 0..1 that only a floating-point buffer keeps.
const char* const kPattern =
    "void main() {\n"
    "  vec2 p = floor(gl_FragCoord.xy);\n"
    "  gl_FragColor = vec4(fract(p.x * 0.137 + p.y * 0.291) * 4.0 - 2.0, fract(p.x * 0.071),\n"
    "                      fract(p.y * 0.053), fract((p.x + p.y) * 0.031));\n"
    "}\n";

struct Buffer {
    const char* name;
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

const Buffer kBuffers[] = {
    {"8-bit RGBA", GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE},
    {"half-float red", kR16F, GL_RED, GL_FLOAT},
};

class TexelCopy : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        pattern = zztest::shaderFromSource(zztest::kPassThroughVertexShader, kPattern);
        ASSERT_TRUE(pattern);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    }

    std::unique_ptr<FBO> make(const Buffer& buffer, int width, int height)
    {
        return std::make_unique<FBO>(width, height, false, false, buffer.internalFormat, buffer.format, buffer.type);
    }

    void paintPattern(FBO* fbo)
    {
        FBO::bind(fbo);
        pattern->bind();
        drawFullscreenQuad();
        pattern->unbind();
    }

    // Every texel of the bound buffer, unclamped.
    std::vector<std::array<float, 4>> texels(FBO* fbo)
    {
        FBO::bind(fbo);
        std::vector<std::array<float, 4>> all;
        for (int y = 0; y < fbo->getHeight(); ++y)
            for (int x = 0; x < fbo->getWidth(); ++x)
                all.push_back(zztest::readPixelFloat(x, y));
        return all;
    }

    std::unique_ptr<Shader> pattern;
};

TEST_F(TexelCopy, GivesTheSourceTexelsAndLeavesTheDestinationBound)
{
    for (const Buffer& buffer : kBuffers) {
        SCOPED_TRACE(buffer.name);
        std::unique_ptr<FBO> source = make(buffer, 48, 32);
        std::unique_ptr<FBO> copied = make(buffer, 48, 32);
        paintPattern(source.get());

        glActiveTexture(GL_TEXTURE1);
        copyOnto(source.get(), copied.get());
        GLint framebuffer = -1, texture = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(GLuint(framebuffer), copied->getId());
        EXPECT_EQ(texture, 0);

        const std::vector<std::array<float, 4>> expected = texels(source.get());
        EXPECT_EQ(texels(copied.get()), expected);
        if (buffer.type != GL_FLOAT) {
            std::unique_ptr<FBO> drawn = make(buffer, 48, 32);
            FBO::bind(drawn.get());
            FBO::draw(source.get());
            EXPECT_EQ(texels(drawn.get()), expected);
        }
        if (buffer.type == GL_FLOAT) {
            float low = 0.0f, high = 0.0f;
            for (const std::array<float, 4>& t : expected) {
                low = std::min(low, t[0]);
                high = std::max(high, t[0]);
            }
            EXPECT_LT(low, -1.0f);
            EXPECT_GT(high, 1.0f);
        }
    }
}

TEST_F(TexelCopy, DrawsWhenTheSizesDiffer)
{
    const Buffer& buffer = kBuffers[0];
    std::unique_ptr<FBO> source = make(buffer, 64, 64);
    std::unique_ptr<FBO> copied = make(buffer, 16, 16);
    std::unique_ptr<FBO> drawn = make(buffer, 16, 16);
    paintPattern(source.get());
    FBO::bind(drawn.get());
    FBO::draw(source.get());
    copyOnto(source.get(), copied.get());
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    EXPECT_EQ(GLuint(framebuffer), copied->getId());
    EXPECT_EQ(texels(copied.get()), texels(drawn.get()));
}

TEST_F(TexelCopy, IgnoresTheDestinationsDepthWithDepthTestingOn)
{
    // Each copy must replace the last one: a quad drawn with depth testing on would fail against
    // the depth its predecessor wrote. The depth buffer itself is left as it was.
    struct Case {
        const char* name;
        int sourceSize, destinationSize;
    };
    const Buffer& buffer = kBuffers[0];
    for (const Case& c : {Case{"same size", 32, 32}, Case{"larger source", 64, 32}, Case{"smaller source", 16, 32}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FBO> first = make(buffer, c.sourceSize, c.sourceSize);
        std::unique_ptr<FBO> second = make(buffer, c.sourceSize, c.sourceSize);
        auto copied = std::make_unique<FBO>(c.destinationSize, c.destinationSize, true, false, buffer.internalFormat,
                                            buffer.format, buffer.type);
        zztest::paintFBO(first.get(), RGBA{255, 0, 0, 255});
        zztest::paintFBO(second.get(), RGBA{0, 255, 0, 255});
        FBO::bindAndClear(copied.get());

        glEnable(GL_DEPTH_TEST);
        copyOnto(first.get(), copied.get());
        copyOnto(second.get(), copied.get());
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        glDisable(GL_DEPTH_TEST);

        const int centre = c.destinationSize / 2;
        EXPECT_EQ(zztest::fboPixel(copied.get(), centre, centre), (RGBA{0, 255, 0, 255}));
        EXPECT_EQ(zztest::fboPixel(copied.get(), 0, 0), (RGBA{0, 255, 0, 255}));
        float depth = 0.0f;
        FBO::bind(copied.get());
        glReadPixels(centre, centre, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_EQ(depth, 1.0f);
    }
}

}  // namespace
