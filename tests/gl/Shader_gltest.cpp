// Shader rendered for real: every uniform setter and texture unit gives exactly the pixel a
// shader makes of it, failures carry the driver's log, missing uniforms print their line, and
// the texture-slot table binds and unbinds only what it should.
#include "zazever/gl/Shader.h"

#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Texture.h"
#include "zazever/base/VLMZazever.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/GLTest.h"
#include "tests/support/ShaderFromSource.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

using testing::HasSubstr;
using testing::MatchesRegex;
using zztest::kPassThroughVertexShader;
using zztest::readPixel;
using zztest::RGBA;

namespace {

// Returns the enum, GL_TEXTURE0 plus the unit, and not the bare index.
GLint activeUnit()
{
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    return unit;
}

// Has to switch units to ask, and leaves unit 0 active whatever was active before. A test that
// also checks the active unit must therefore call activeUnit first.
GLint boundOnUnit(int unit)
{
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    return bound;
}

// A 1x1 RGBA texture of the given bytes.
std::unique_ptr<Texture> texel(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    const unsigned char rgba[4] = {r, g, b, a};
    return std::unique_ptr<Texture>(new Texture(1, 1, GL_TEXTURE_2D, GL_RGBA8, GL_RGBA, rgba));
}

// Renders into a small RGBA8 target, so that alpha reads back as the shader wrote it.
class ShaderTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_screen.setSize(zztest::kWindowWidth, zztest::kWindowHeight);
        m_screen.computeViewport();
        // The global points into this fixture, so TearDown has to clear it before the fixture is
        // destroyed. It is set before the first FBO::bind and cleared after the last.
        VLMZazever::screenSettings = &m_screen;
        m_target.reset(new FBO(8, 8, false, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE));
        FBO::bind(m_target.get());
    }

    void TearDown() override
    {
        // The target is unbound before it is destroyed, so that drawing does not stay directed at
        // a deleted framebuffer.
        FBO::bind(nullptr);
        m_target.reset();
        VLMZazever::screenSettings = nullptr;
        GLTest::TearDown();
    }

    // Draws one quad over the whole target with the given uniforms and returns a pixel from its
    // middle. The shader is bound before set runs because uniforms go to the program in use.
    // Clearing to zero, alpha included, keeps the result of an earlier draw from passing for this
    // one.
    RGBA drawn(Shader& shader, const std::function<void(Shader&)>& set)
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        shader.bind();
        set(shader);
        drawFullscreenQuad();
        shader.unbind();
        return readPixel(4, 4);
    }

    ScreenSettings m_screen;
    std::unique_ptr<FBO> m_target;
};

}  // namespace

// Each case uploads values through one setter and lets a small shader write them out as a colour.
// The values are multiples of 0.2, which are whole bytes: 0.2 * 255 = 51, 0.4 gives 102, 0.6 gives
// 153 and 0.8 gives 204. No result hangs on rounding.
TEST_F(ShaderTest, EverySetterReachesItsUniform)
{
    // Static, so that the lambdas below can use the arrays without capturing them. Entries are
    // stored by column: index 3 of the 3 by 3 matrix is m[1][0], and index 14 of the 4 by 4 matrix
    // is m[3][2]. The entries that the shaders read all differ.
    static const float m3[9] = {0, 0.2f, 0, 0.4f, 0, 0, 0, 0, 0.6f};
    static const float m4[16] = {0, 0.2f, 0, 0, 0.4f, 0, 0, 0, 0, 0, 0, 0.8f, 0, 0, 0.6f, 0};
    struct Case {
        const char* name;
        const char* fragment;
        std::function<void(Shader&)> set;
        RGBA expected;
    };
    const Case cases[] = {
        {"setUniform1f", "uniform float a; void main() { gl_FragColor = vec4(a, 0, 0, 1); }",
         [](Shader& s) { s.setUniform1f("a", 0.4f); }, {102, 0, 0, 255}},
        {"two floats by name",
         "uniform float a; uniform float b; void main() { gl_FragColor = vec4(a, b, 0, 1); }",
         [](Shader& s) {
             // Set in the opposite order to the declarations, so a setter that went by call order
             // instead of by name would swap the channels.
             s.setUniform1f("b", 0.6f);
             s.setUniform1f("a", 0.2f);
         },
         {51, 153, 0, 255}},
        {"setUniformInt",
         "uniform int n; void main() { gl_FragColor = vec4(float(n) / 255.0, 0, 0, 1); }",
         [](Shader& s) { s.setUniformInt("n", 77); }, {77, 0, 0, 255}},
        {"setUniform2f", "uniform vec2 v; void main() { gl_FragColor = vec4(v, 0, 1); }",
         [](Shader& s) { s.setUniform2f("v", 0.2f, 0.4f); }, {51, 102, 0, 255}},
        {"setUniform3f", "uniform vec3 v; void main() { gl_FragColor = vec4(v, 1); }",
         [](Shader& s) { s.setUniform3f("v", 0.2f, 0.4f, 0.6f); }, {51, 102, 153, 255}},
        {"setUniform4f", "uniform vec4 v; void main() { gl_FragColor = v; }",
         [](Shader& s) { s.setUniform4f("v", 0.2f, 0.4f, 0.6f, 0.8f); }, {51, 102, 153, 204}},
        {"setUniform2fv", "uniform vec2 v; void main() { gl_FragColor = vec4(v, 0, 1); }",
         [](Shader& s) {
             Vector2f v;
             v.set(0.6f, 0.8f);
             s.setUniform2fv("v", v);
         },
         {153, 204, 0, 255}},
        {"setUniform3fv", "uniform vec3 v; void main() { gl_FragColor = vec4(v, 1); }",
         [](Shader& s) { s.setUniform3fv("v", Vector3f(0.8f, 0.6f, 0.4f)); }, {204, 153, 102, 255}},
        {"setUniform4fv", "uniform vec4 v; void main() { gl_FragColor = v; }",
         [](Shader& s) { s.setUniform4fv("v", Vector4f(0.4f, 0.2f, 0.8f, 0.6f)); },
         {102, 51, 204, 153}},
        // m[column][row]: a transposed upload would swap the first two channels.
        {"setUniformMatrix3",
         "uniform mat3 m; void main() { gl_FragColor = vec4(m[0][1], m[1][0], m[2][2], 1); }",
         [](Shader& s) { s.setUniformMatrix3("m", m3); }, {51, 102, 153, 255}},
        {"setUniformMatrix4",
         "uniform mat4 m;\n"
         "void main() { gl_FragColor = vec4(m[0][1], m[1][0], m[3][2], m[2][3]); }",
         [](Shader& s) { s.setUniformMatrix4("m", m4); }, {51, 102, 153, 204}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Shader> shader = zztest::shaderFromSource(kPassThroughVertexShader,
                                                                  c.fragment);
        ASSERT_TRUE(shader);
        EXPECT_EQ(drawn(*shader, c.set), c.expected);
        // Calling the glUniform function of the wrong type raises an error, which the pixel alone
        // might not explain.
        EXPECT_EQ(zztest::takeGLError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(ShaderTest, EachTextureUnitFeedsItsSampler)
{
    // Every channel differs between the textures, so a texture on the wrong unit shows.
    std::unique_ptr<Texture> t[5] = {texel(10, 20, 30, 40), texel(50, 60, 70, 80),
                                     texel(90, 100, 110, 120), texel(130, 140, 150, 160),
                                     texel(170, 180, 190, 200)};
    std::unique_ptr<Shader> shader = zztest::shaderFromSource(
        kPassThroughVertexShader,
        "uniform sampler2D s0, s1, s2, s3;\n"
        "void main() {\n"
        "    vec2 c = gl_TexCoord[0].st;\n"
        "    gl_FragColor = vec4(texture2D(s0, c).r, texture2D(s1, c).g, texture2D(s2, c).b,\n"
        "                        texture2D(s3, c).a);\n"
        "}\n");
    ASSERT_TRUE(shader);
    // Each sampler supplies a different channel: red 10 from the first texture, green 60 from the
    // second, blue 110 from the third and alpha 160 from the fourth.
    EXPECT_EQ(drawn(*shader,
                    [&](Shader& s) {
                        s.setTexture0("s0", t[0].get());
                        s.setTexture1("s1", t[1].get());
                        s.setTexture2("s2", t[2].get());
                        s.setTexture3("s3", t[3].get());
                    }),
              (RGBA{10, 60, 110, 160}));
    // The same program again, with units out of order and with gaps. The sampler must be given the
    // unit number itself, not the count of textures set so far, and nothing may remain from the
    // first draw: red 130 now comes from the fourth texture.
    EXPECT_EQ(drawn(*shader,
                    [&](Shader& s) {
                        s.setTexture(3, "s0", t[3].get());
                        s.setTexture(7, "s1", t[4].get());
                        s.setTexture(0, "s2", t[0].get());
                        s.setTexture(5, "s3", t[1].get());
                    }),
              (RGBA{130, 180, 30, 80}));
}

// The shader records which units it was given since the last bind, and unbind clears just those.
// Units outside that record may hold textures that belong to other code.
TEST_F(ShaderTest, SetTextureLeavesUnitZeroActiveAndUnbindTouchesOnlyUsedUnits)
{
    std::unique_ptr<Texture> a = texel(1, 2, 3, 4), b = texel(5, 6, 7, 8), other = texel(0, 0, 0, 0);
    std::unique_ptr<Shader> shader = zztest::shaderFromSource(
        kPassThroughVertexShader,
        "uniform sampler2D s0, s2;\n"
        "void main() { gl_FragColor = texture2D(s0, vec2(0.5)) + texture2D(s2, vec2(0.5)); }\n");
    ASSERT_TRUE(shader);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, other->getId());  // someone else's texture on unit 1
    glActiveTexture(GL_TEXTURE0);

    shader->bind();
    // The program has no such sampler, yet the texture is still bound to unit 1 and takes the
    // place of the other one, as the check of unit 1 below shows.
    shader->setTexture1("unused", a.get());
    EXPECT_EQ(activeUnit(), GL_TEXTURE0);
    // A second bind empties the record but does not unbind anything, so the texture stays on unit
    // 1 and is no longer this shader's to remove.
    shader->bind();  // forgets unit 1 again
    shader->setTexture0("s0", a.get());
    shader->setTexture(2, "s2", b.get());
    // Checked before boundOnUnit is called, since that helper makes unit 0 active itself.
    EXPECT_EQ(activeUnit(), GL_TEXTURE0);
    EXPECT_EQ(boundOnUnit(0), GLint(a->getId()));
    EXPECT_EQ(boundOnUnit(1), GLint(a->getId()));
    EXPECT_EQ(boundOnUnit(2), GLint(b->getId()));

    shader->unbind();
    EXPECT_EQ(activeUnit(), GL_TEXTURE0);
    EXPECT_EQ(boundOnUnit(0), 0);
    EXPECT_EQ(boundOnUnit(1), GLint(a->getId())) << "unit 1 was not used since bind";
    EXPECT_EQ(boundOnUnit(2), 0);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);

    // Since unbind leaves unit 1 alone, the test clears it by hand. Enabling GL_TEXTURE_2D is also
    // a setting of each unit, so it is switched off while unit 1 is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(ShaderTest, UnitsOutsideTheSlotTableAreIgnored)
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // The table has one slot per unit that the driver offers, up to 8: a driver with 16 units
    // gives 8 slots.
    const int slots = units < 8 ? units : 8;  // the table never grows past 8 units
    std::unique_ptr<Texture> t = texel(1, 2, 3, 4);
    std::unique_ptr<Shader> linked = zztest::shaderFromSource(
        kPassThroughVertexShader,
        "uniform sampler2D s; void main() { gl_FragColor = texture2D(s, vec2(0.5)); }");
    ASSERT_TRUE(linked);
    Shader& shader = *linked;
    shader.bind();

    // The last valid slot must work in full, bind and unbind, so that the limit tested below is
    // neither too low nor too high.
    shader.setTexture(slots - 1, "s", t.get());
    EXPECT_EQ(boundOnUnit(slots - 1), GLint(t->getId()));
    shader.unbindTextures();
    EXPECT_EQ(boundOnUnit(slots - 1), 0);

    // The first unit past the table, one further out, and a negative one.
    for (int unit : {slots, slots + 3, -1}) {
        SCOPED_TRACE(unit);
        shader.setTexture(unit, "s", t.get());
        EXPECT_EQ(activeUnit(), GL_TEXTURE0);
        // Selecting a unit that does not exist fails and leaves unit 0 active. Had setTexture gone
        // on to bind, the texture would have ended up here.
        EXPECT_EQ(boundOnUnit(0), 0);
        // Only units that the driver has can be asked about. With 16 units, units 8 and 11 are
        // real and must have stayed empty; with 8, neither exists.
        if (unit >= 0 && unit < units) {
            EXPECT_EQ(boundOnUnit(unit), 0);
        }
        shader.unbindTextures();  // must not reach past the table either
    }
    shader.unbind();
}

TEST_F(ShaderTest, CompileFailuresReturnFalseWithTheDriverLog)
{
    struct Case {
        const char* name;
        bool vertex;
    };
    const Case cases[] = {{"vertex", true}, {"fragment", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh shader for each case, because the log and the failed state build up in the
        // object.
        Shader shader;
        // Wrong in both stages, because the name is declared in neither. It is unusual enough that
        // finding it in the log shows that the driver's own message got through.
        const std::string broken = "void main() { gl_Position = undeclaredThing; }\n";
        const bool ok = c.vertex ? shader.compileVertexShader(broken)
                                 : shader.compileFragmentShader(broken);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(shader.isOk());
        EXPECT_THAT(shader.getLog(), HasSubstr("undeclaredThing"));
        EXPECT_THAT(shader.getLog(), HasSubstr("error"));
    }
}

// A compile that succeeds later does not erase the log of one that failed. The link failure is
// added behind it, so one getLog call tells the whole story.
TEST_F(ShaderTest, LinkFailureReturnsFalseAndTheLogKeepsEveryFailure)
{
    Shader shader;
    EXPECT_FALSE(shader.compileVertexShader("void main() { gl_Position = missingVertexThing; }"));
    const std::string afterCompile = shader.getLog();
    ASSERT_THAT(afterCompile, HasSubstr("missingVertexThing"));

    // Both compile; only the linker sees that the function has no body.
    EXPECT_TRUE(shader.compileVertexShader(kPassThroughVertexShader));
    EXPECT_TRUE(shader.compileFragmentShader(
        "vec4 neverDefined(); void main() { gl_FragColor = neverDefined(); }"));
    EXPECT_FALSE(shader.link());
    EXPECT_FALSE(shader.isOk());
    // The log must still begin with exactly the earlier text. The link message is then searched
    // for only in what follows, so that older text cannot satisfy the check.
    EXPECT_EQ(shader.getLog().compare(0, afterCompile.size(), afterCompile), 0)
        << "earlier text stays first";
    EXPECT_THAT(shader.getLog().substr(afterCompile.size()), HasSubstr("neverDefined"));
}

// Four of the setters print a line and raise VLMZazever::glError when the name is not found; the
// other six ignore it silently. Code that relies on the flag to notice a misspelt name gets no
// sign from those six.
TEST_F(ShaderTest, MissingUniformsArePrintedOnlyByTheReportingSetters)
{
    // Serves both matrix setters: a 3 by 3 upload needs nine of the sixteen values.
    static const float matrix[16] = {0};
    struct Case {
        const char* name;
        std::function<void(Shader&)> set;
        bool reports;
    };
    const Case cases[] = {
        {"setUniform1f", [](Shader& s) { s.setUniform1f("nope", 1.0f); }, true},
        {"setUniformInt", [](Shader& s) { s.setUniformInt("nope", 1); }, true},
        {"setUniformMatrix3", [](Shader& s) { s.setUniformMatrix3("nope", matrix); }, true},
        {"setUniformMatrix4", [](Shader& s) { s.setUniformMatrix4("nope", matrix); }, true},
        {"setUniform2f", [](Shader& s) { s.setUniform2f("nope", 1, 2); }, false},
        {"setUniform3f", [](Shader& s) { s.setUniform3f("nope", 1, 2, 3); }, false},
        {"setUniform4f", [](Shader& s) { s.setUniform4f("nope", 1, 2, 3, 4); }, false},
        {"setUniform2fv", [](Shader& s) { s.setUniform2fv("nope", Vector2f()); }, false},
        {"setUniform3fv", [](Shader& s) { s.setUniform3fv("nope", Vector3f()); }, false},
        {"setUniform4fv", [](Shader& s) { s.setUniform4fv("nope", Vector4f()); }, false},
    };
    // "unused" is declared but dropped by the linker: it is missing too.
    std::unique_ptr<Shader> shader = zztest::shaderFromSource(
        kPassThroughVertexShader,
        "uniform float unused; void main() { gl_FragColor = vec4(1.0); }");
    ASSERT_TRUE(shader);
    shader->bind();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or the flag from a reporting setter would still be set when a
        // silent one is checked.
        VLMZazever::glError = false;
        zztest::CapturedStdout captured;
        c.set(*shader);
        const std::string out = captured.text();
        // The whole output is compared, so a silent setter may not print anything at all, and a
        // reporting one prints exactly one line.
        EXPECT_EQ(out, c.reports ? "Error: Uniform variable 'nope' not found!\n" : "");
        EXPECT_EQ(VLMZazever::glError, c.reports);
    }
    VLMZazever::glError = false;
    zztest::CapturedStdout captured;
    // Set twice on purpose: the report is repeated at every call and not held back after the
    // first.
    shader->setUniform1f("unused", 1.0f);
    shader->setUniform1f("unused", 1.0f);
    EXPECT_EQ(captured.text(),
              "Error: Uniform variable 'unused' not found!\n"
              "Error: Uniform variable 'unused' not found!\n");
    EXPECT_TRUE(VLMZazever::glError);
    shader->unbind();
    // The flag is shared by the whole program, so it is put back for the tests that follow.
    VLMZazever::glError = false;
}

// Takes the destructor through the stages at which a Shader may be abandoned: nothing compiled,
// one stage compiled, a failed compile and a failed link. Each inner block ends the object's life
// before the error is read, so whatever is read comes from that stage.
TEST_F(ShaderTest, DestroyingAnUnlinkedShaderRaisesNoGLError)
{
    {
        Shader never;
    }
    EXPECT_EQ(zztest::takeGLError(), GLenum(GL_NO_ERROR)) << "never compiled";
    {
        Shader vertexOnly;
        EXPECT_TRUE(vertexOnly.compileVertexShader(kPassThroughVertexShader));
    }
    EXPECT_EQ(zztest::takeGLError(), GLenum(GL_NO_ERROR)) << "vertex shader only";
    {
        Shader failed;
        EXPECT_FALSE(failed.compileFragmentShader("not glsl"));
    }
    EXPECT_EQ(zztest::takeGLError(), GLenum(GL_NO_ERROR)) << "failed compile";
    {
        Shader linkFailed;
        // Both stages compile, since a function without a body is found only when linking. The
        // destructor therefore meets a program whose link failed.
        linkFailed.compileVertexShader(kPassThroughVertexShader);
        linkFailed.compileFragmentShader("vec4 f(); void main() { gl_FragColor = f(); }");
        EXPECT_FALSE(linkFailed.link());
    }
    EXPECT_EQ(zztest::takeGLError(), GLenum(GL_NO_ERROR)) << "failed link";
}

// The loader's reload compiles and links the same Shader again from new sources.
TEST_F(ShaderTest, CompilingAndLinkingAgainReplacesTheProgram)
{
    std::unique_ptr<Shader> shader = zztest::shaderFromSource(
        kPassThroughVertexShader, "void main() { gl_FragColor = vec4(1, 0, 0, 1); }");
    ASSERT_TRUE(shader);
    // Kept because getProgram returns the new name after the second link.
    const GLuint oldProgram = shader->getProgram();
    EXPECT_EQ(drawn(*shader, [](Shader&) {}), (RGBA{255, 0, 0, 255}));

    ASSERT_TRUE(shader->compileVertexShader(kPassThroughVertexShader));
    ASSERT_TRUE(shader->compileFragmentShader("void main() { gl_FragColor = vec4(0, 1, 0, 1); }"));
    ASSERT_TRUE(shader->link());
    // The names differ for certain only if the new program is created while the old one still
    // exists, since OpenGL may hand out a freed name again.
    EXPECT_NE(shader->getProgram(), oldProgram);
    // A program in use is only marked for deletion and still counts as a program. It is gone at
    // once here because drawn has already unbound the shader.
    EXPECT_FALSE(glIsProgram(oldProgram)) << "the replaced program is released";
    EXPECT_EQ(drawn(*shader, [](Shader&) {}), (RGBA{0, 255, 0, 255}));
}

TEST_F(ShaderTest, ToStringNamesSourceSizesAndObjects)
{
    Shader empty;
    // A shader that has not compiled anything counts as ok; the state changes with the first
    // failure.
    EXPECT_TRUE(empty.isOk());
    EXPECT_EQ(empty.toString(),
              "Shader(vshader size = 0, fragshader size = 0, pref=0, vref=0, fref=0)");

    const std::string fragment = "void main() { gl_FragColor = vec4(1.0); }";
    std::unique_ptr<Shader> shader = zztest::shaderFromSource(kPassThroughVertexShader, fragment);
    ASSERT_TRUE(shader);
    // The sizes are the lengths of the sources in characters. The program name is taken from the
    // shader because OpenGL chooses it.
    const std::string expectedStart =
        "Shader(vshader size = " + std::to_string(std::string(kPassThroughVertexShader).size())
        + ", fragshader size = " + std::to_string(fragment.size())
        + ", pref=" + std::to_string(shader->getProgram()) + ", vref=";
    EXPECT_EQ(shader->toString().substr(0, expectedStart.size()), expectedStart);
    // The two stage names cannot be predicted either, so the pattern asks just for numbers that do
    // not start with 0. This also shows that both shader objects are still kept after the link.
    EXPECT_THAT(shader->toString(), MatchesRegex(".*, vref=[1-9][0-9]*, fref=[1-9][0-9]*\\)"));
}
