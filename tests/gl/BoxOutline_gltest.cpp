/*
 * Draws one flat box outline over a black screen, reads pixels back on two edges and in the
 * middle, then queries the GL state that the drawing left behind.
 */
#include "zazever/gl/BoxOutline.h"

#include "tests/support/FlatScreen.h"
#include "tests/support/GLTest.h"

namespace {

class BoxOutlineTest : public zztest::GLTest {};

TEST_F(BoxOutlineTest, DrawsTheEdgesInRedAndLeavesWhiteThinLinesWithoutColourMaterial)
{
    zztest::flatBlackScreen();
    // With lighting on, line colours would come from lights and material instead of the current
    // colour.
    glDisable(GL_LIGHTING);

    // x from -0.5 to 0.5 covers pixels 80..240; y from -0.5 to 0.5 rows 60..180.
    drawBoxOutline(Vector3f(-0.5f, -0.5f, 0.0f), Vector3f(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(zztest::readPixel(160, 60), (zztest::RGBA{255, 0, 0, 255})) << "bottom edge";
    EXPECT_EQ(zztest::readPixel(80, 120), (zztest::RGBA{255, 0, 0, 255})) << "left edge";
    EXPECT_EQ(zztest::readPixel(160, 120).r, 0) << "an outline, not a face";

    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // White gives 1 + 1 + 1 = 3.
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 3.0f);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

}  // namespace
