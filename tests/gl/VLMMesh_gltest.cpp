// VLMMesh's debug lines: where and in what colour they are drawn, and the state they leave.
#include "zazever/gl/VLMMesh.h"

#include "tests/support/GLTest.h"

#include <array>

using zztest::readPixel;
using zztest::RGBA;

namespace {

class VLMMeshDrawTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
        glReadBuffer(GL_BACK);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Grey, so that the check for white afterwards can only pass if the drawing method set the
        // colour itself.
        glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    }

    static void expectLeftWhiteWithoutColorMaterial()
    {
        std::array<GLfloat, 4> colour{};
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        EXPECT_EQ(colour, (std::array<GLfloat, 4>{1, 1, 1, 1}));
        EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    }
};

}  // namespace

TEST_F(VLMMeshDrawTest, NormalsAreGreenLinesFromEachVertex)
{
    VLMMesh mesh(1, 1, 3, 1, 1, 1);
    // In a 320 x 240 window the line runs from column 80 to 240: (-0.5 + 1) * 160 = 80. The height
    // 0.01 puts it inside row 121 (1.01 * 120 = 121.2) instead of on the edge between two rows.
    Vector3f vertex(-0.5f, 0.01f, 0.0f), normal(1.0f, 0.0f, 0.0f);
    mesh.drawNormals(&vertex, &normal);
    EXPECT_EQ(readPixel(100, 121), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(readPixel(220, 121), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(readPixel(260, 121), (RGBA{0, 0, 0, 255})) << "past the normal's end";
    expectLeftWhiteWithoutColorMaterial();
}

TEST_F(VLMMeshDrawTest, FaceNormalsStartMidwayBetweenTheFirstAndThirdVertex)
{
    // A triangle facing +z, whose normal the viewer sees end-on; the line is turned into the
    // screen plane by overriding the face normal.
    VLMMesh mesh(3, 1, 3, 1, 1, 1);
    Vector3f* v = mesh.getVertices();
    v[0].set(-1.0f, 0.01f, 0.0f);
    v[1].set(0.5f, 0.5f, 0.0f);
    v[2].set(0.0f, 0.01f, 0.0f);
    mesh.setTriangle(0, 0, 1, 2);
    mesh.getFaceNormals()[0].set(1.0f, 0.0f, 0.0f);  // midpoint x -0.5 .. 0.5
    mesh.drawFaceNormals(v);
    // The midpoint of v[0] and v[2] is column 80. A line starting at v[0] would begin at column 0
    // and light column 60 too.
    EXPECT_EQ(readPixel(100, 121), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(60, 121), (RGBA{0, 0, 0, 255})) << "before the midpoint";
    expectLeftWhiteWithoutColorMaterial();
}

TEST_F(VLMMeshDrawTest, TangentsAreMagentaAndBitangentsWhite)
{
    VLMMesh mesh(1, 1, 3, 1, 1, 1);
    // x = -0.49 falls inside column 81 (0.51 * 160 = 81.6). The tangent runs right to about column
    // 241, the bitangent down from row 121 to about row 25, so each pixel read below lies on just
    // one of them.
    Vector3f vertex(-0.49f, 0.01f, 0.0f), tangent(1.0f, 0.0f, 0.0f), bitangent(0.0f, -0.8f, 0.0f);
    mesh.drawTangents(&vertex, &tangent, &bitangent);
    EXPECT_EQ(readPixel(140, 121), (RGBA{255, 0, 255, 255}));
    EXPECT_EQ(readPixel(81, 60), (RGBA{255, 255, 255, 255}));
    expectLeftWhiteWithoutColorMaterial();
}
