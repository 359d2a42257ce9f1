// The screen quads: orientation of their texture coordinates, which matrices they touch, and the
// state they leave behind.
#include "zazever/gl/ScreenQuad.h"

#include "tests/support/GLTest.h"
#include "tests/support/ShaderFromSource.h"

#include <memory>
#include <vector>

using zztest::readPixel;
using zztest::RGBA;

namespace {

// Shows the interpolated texture coordinate as red (s) and green (t).
const char* const kTexCoordFragment =
    "void main() { gl_FragColor = vec4(gl_TexCoord[0].st, 0.0, 1.0); }\n";

std::vector<GLfloat> matrix(GLenum which)
{
    std::vector<GLfloat> m(16);
    glGetFloatv(which, m.data());
    return m;
}

GLint matrixMode()
{
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode;
}

class ScreenQuadTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glReadBuffer(GL_BACK);
        m_shader = zztest::shaderFromSource(zztest::kPassThroughVertexShader, kTexCoordFragment);
        ASSERT_TRUE(m_shader);
        // Matrices a caller in the middle of a 3D scene might have.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScalef(0.25f, 0.5f, 1.0f);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.5f, 0.25f, 0.0f);
    }

    void TearDown() override
    {
        glUseProgram(0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        GLTest::TearDown();
    }

    std::unique_ptr<Shader> m_shader;
};

}  // namespace

TEST_F(ScreenQuadTest, DrawFullscreenQuadCoversTheViewportAndLeavesMatricesAlone)
{
    const std::vector<GLfloat> projection = matrix(GL_PROJECTION_MATRIX);
    const std::vector<GLfloat> modelview = matrix(GL_MODELVIEW_MATRIX);
    m_shader->bind();
    drawFullscreenQuad();
    m_shader->unbind();

    // Corners get texture coordinates near their own corner: v = 1 is at the top.
    const RGBA bottomLeft = readPixel(0, 0), topRight = readPixel(319, 239);
    EXPECT_LE(bottomLeft.r, 1);
    EXPECT_LE(bottomLeft.g, 1);
    EXPECT_EQ(bottomLeft.b, 0) << "covered, not the clear colour";
    EXPECT_GE(topRight.r, 254);
    EXPECT_GE(topRight.g, 254);
    const RGBA topLeft = readPixel(0, 239), bottomRight = readPixel(319, 0);
    EXPECT_LE(topLeft.r, 1);
    EXPECT_GE(topLeft.g, 254);
    EXPECT_GE(bottomRight.r, 254);
    EXPECT_LE(bottomRight.g, 1);

    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelview);
}

TEST_F(ScreenQuadTest, DrawQuadUsesTheCurrentMatrices)
{
    m_shader->bind();
    drawQuad();
    m_shader->unbind();
    // Moved by (0.5, 0.25), then scaled by (0.25, 0.5): pixels 140..220 by 75..195.
    EXPECT_EQ(readPixel(5, 5), (RGBA{0, 0, 255, 255})) << "the quad was shrunk, not fullscreen";
    EXPECT_EQ(readPixel(200, 140).b, 0) << "inside the moved quad";
}

TEST_F(ScreenQuadTest, PushLoadsIdentitiesAndPopRestores)
{
    const std::vector<GLfloat> projection = matrix(GL_PROJECTION_MATRIX);
    const std::vector<GLfloat> modelview = matrix(GL_MODELVIEW_MATRIX);
    const std::vector<GLfloat> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glMatrixMode(GL_PROJECTION);  // push and pop leave model-view current whatever was before
    pushMatrices();
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), identity);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), identity);
    m_shader->bind();
    drawQuad();
    m_shader->unbind();
    EXPECT_EQ(readPixel(5, 5).b, 0) << "between push and pop it is fullscreen";
    glMatrixMode(GL_PROJECTION);
    popMatrices();
    EXPECT_EQ(matrixMode(), GL_MODELVIEW);
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelview);
}
