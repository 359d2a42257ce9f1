// Materials and lights as the fixed-function state reports them back.
#include "zazever/scene/Light.h"
#include "zazever/scene/Material.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/GLTest.h"

namespace {

// Gives each test an identity modelview matrix and switches the lights off afterwards, so an
// enabled light is not left behind in the OpenGL state.
class MaterialLightTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        zztest::GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        // OpenGL transforms a light position by the modelview matrix current when it is set and
        // reports it in eye coordinates. With identity, the values read back are the values sent.
        glLoadIdentity();
    }
    void TearDown() override
    {
        // The GL_LIGHT constants are consecutive, and OpenGL guarantees at least eight lights.
        for (int i = 0; i < 8; ++i) {
            glDisable(GL_LIGHT0 + i);
        }
        zztest::GLTest::TearDown();
    }
};

void expect4(const float* v, float a, float b, float c, float d)
{
    EXPECT_NEAR(v[0], a, 1e-5f);
    EXPECT_NEAR(v[1], b, 1e-5f);
    EXPECT_NEAR(v[2], c, 1e-5f);
    EXPECT_NEAR(v[3], d, 1e-5f);
}

TEST_F(MaterialLightTest, ApplySendsFourComponentColours)
{
    Material m;
    m.setAmbient(0.1f, 0.2f, 0.3f);
    m.setDiffuse(0.4f, 0.5f, 0.6f);
    m.setEmission(0.7f, 0.8f, 0.9f);
    m.setShininess(32);
    m.apply();
    float v[4];
    // The queries switch between GL_FRONT and GL_BACK, so a material sent to one face alone would
    // fail. The setters took three components, hence the expected alpha of 1.
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, v);
    expect4(v, 0.1f, 0.2f, 0.3f, 1.0f);
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, v);
    expect4(v, 0.4f, 0.5f, 0.6f, 1.0f);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, v);
    expect4(v, 0.7f, 0.8f, 0.9f, 1.0f);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, v);
    expect4(v, 0.25f, 0.25f, 0.25f, 1.0f);  // the default a file cannot change
    glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
    EXPECT_EQ(v[0], 32.0f);

    // The static call needs no Material object: one colour replaces both ambient and diffuse, on
    // both faces, and its alpha is kept.
    Material::setColor(0.5f, 0.25f, 0.125f, 0.75f);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, v);
    expect4(v, 0.5f, 0.25f, 0.125f, 0.75f);
    glGetMaterialfv(GL_BACK, GL_AMBIENT, v);
    expect4(v, 0.5f, 0.25f, 0.125f, 0.75f);
}

TEST_F(MaterialLightTest, PrintOfTheDefaultMaterial)
{
    Material m;
    zztest::CapturedStdout captured;
    m.print();
    EXPECT_EQ(captured.text(), "Amb : [1,0,0]\nDif : [1,0,0]\n");
}

// The direction is the matrix's third column (x, y, z) turned into (x, z, -y): (0, -1, 0) becomes
// (0, 0, 1). The fourth component reads back as 0, which makes the light directional.
TEST_F(MaterialLightTest, DirectionFromThePlacementsZAxis)
{
    struct Case {
        const char* what;
        float col2[3];
        float expected[3];
    } cases[] = {
        {"identity: from +Y", {0, 0, 1}, {0, 1, 0}},
        {"90 degrees about X", {0, -1, 0}, {0, 0, 1}},
        {"tilted", {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Light light;
        light.setColor(0.9f, 0.8f, 0.7f, 1.0f);
        // The matrix is column-major, so elements 8 to 10 are the third column and 12 starts the
        // translation.
        float* m = light.getMatrix()->m;
        m[8] = c.col2[0];
        m[9] = c.col2[1];
        m[10] = c.col2[2];
        m[12] = 50;  // the translation plays no part
        light.enable(GL_LIGHT2);
        EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
        float v[4];
        glGetLightfv(GL_LIGHT2, GL_POSITION, v);
        expect4(v, c.expected[0], c.expected[1], c.expected[2], 0.0f);
        glGetLightfv(GL_LIGHT2, GL_DIFFUSE, v);
        expect4(v, 0.9f, 0.8f, 0.7f, 1.0f);
        // No light number is passed: the Light has to remember the one given to enable().
        light.disable();
        EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    }
}

TEST_F(MaterialLightTest, DisableOfANeverEnabledLightDoesNothing)
{
    // Switched on directly, so a disable() that fell back to light 0 would be noticed.
    glEnable(GL_LIGHT0);
    Light light;
    light.disable();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    const Vector4f c = light.getColor();
    EXPECT_EQ(c.w, 0.0f);  // white, alpha 0 until a file sets it
}

TEST_F(MaterialLightTest, DebugLinesLeaveNoState)
{
    Light light;
    light.draw();
    // If GL_COLOR_MATERIAL stayed enabled, later glColor calls would overwrite material colours.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

}  // namespace
