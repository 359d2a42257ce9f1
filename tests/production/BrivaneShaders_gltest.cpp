// The show's shader pairs under resources/shaders, each built by the engine's own loader (defines,
// includes, compile, link) as the show loads them, and every uniform the effects set found active
// in the linked program: the driver drops a uniform its shader does not use, and the effect would
// then print "not found" every frame. No vertex stage reads a texture: OpenGL 2.0 lets a GPU offer
// no texture units there, many report none, and on those a pair that samples in its vertex stage
// does not link.
#include "tests/support/GLTest.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/gl/Shader.h"
#include "zazever/base/ShaderDefinition.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct PairUniforms {
    const char* file;
    std::vector<const char*> uniforms;  // those the effects set (none for pairs no effect draws with)
};

// Every pair of the show's definition, in its order.
const PairUniforms kPairs[] = {
    {"standard_light", {}},
    {"point_light", {"wave_time"}},
    {"Laplacian", {"Texture", "viewportStep", "contrast", "color"}},
    {"Dilate", {"Texture", "viewportStep"}},
    {"Waves", {"tex0", "tex1", "tex2", "tex3", "scroll0", "scroll1", "scroll2"}},
    {"BrightnessContrast", {}},
    {"Gaussian_x", {"source", "kernel", "blur_radius", "texture_size", "adjustment", "brightness", "contrast"}},
    {"Gaussian_y", {"source", "kernel", "blur_radius", "texture_size", "adjustment", "brightness", "contrast"}},
    {"Copy", {}},
    {"Screen", {"source0", "source1"}},
    {"ScreenOpacity", {"source0", "source1", "source0_opacity", "source1_opacity", "position", "scale"}},
    {"ScreenOpacity2", {"source0", "source1", "source0_opacity", "source1_opacity", "position", "scale"}},
    {"PostProcess",
     {"brightness", "contrast", "negative", "fade", "fade_color", "image", "gradient_scroll", "gradient_col0",
      "gradient_col1", "vignett_radius", "noise", "noise_offset", "noise_strength", "threshold"}},
    {"particlesprite", {"Time", "particle", "PointSize"}},
    {"AddSource", {"source", "destination", "time_step"}},
    {"Advect", {"velocities_u", "velocities_v", "prev_densities", "time_step"}},
    {"ProjectPass0", {"velocities_u", "velocities_v", "buffer_size"}},
    {"ProjectPass1", {"source0", "source1", "buffer_size"}},
    {"ProjectPass2u", {"velocities_u", "velocities_u_prev", "buffer_size"}},
    {"ProjectPass2v", {"velocities_v", "velocities_u_prev", "buffer_size"}},
    {"Normalize", {"source"}},
    {"ZoomBlend", {"zoom_factor", "alpha", "multiply", "Texture"}},
};

class BrivaneShaders : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(ZZ_SOURCE_DIR);  // resources/shaders/ as the loader reads it
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        GLTest::TearDown();
    }

    // Builds the pair as the show's loader does; false (with the loader's message) when it fails.
    static ::testing::AssertionResult load(const PairUniforms& pair, Shader& shader)
    {
        ResourceLoader loader;
        ShaderDefinition definition;
        definition.alias = pair.file;
        definition.file = pair.file;
        if (!loader.loadShaderPair(&shader, definition))
            return ::testing::AssertionFailure() << loader.getMessage();
        return ::testing::AssertionSuccess();
    }

private:
    std::filesystem::path m_previous;
};

}  // namespace

TEST_F(BrivaneShaders, EveryPairLinksAndUsesEveryUniformItsEffectSets)
{
    for (const PairUniforms& pair : kPairs) {
        SCOPED_TRACE(pair.file);
        Shader shader;
        ASSERT_TRUE(load(pair, shader));
        for (const char* name : pair.uniforms)
            EXPECT_NE(glGetUniformLocation(shader.getProgram(), name), -1) << "uniform " << name << " is not active";
    }
}

TEST_F(BrivaneShaders, NoVertexStageReadsATexture)
{
    // Which stage reads a sampler only the program interface query tells (llvmpipe has it; the
    // show itself never asks).
    if (!GLEW_ARB_program_interface_query)
        GTEST_SKIP() << "no program interface query to tell the stages' samplers apart";
    for (const PairUniforms& pair : kPairs) {
        SCOPED_TRACE(pair.file);
        Shader shader;
        ASSERT_TRUE(load(pair, shader));
        const GLuint program = shader.getProgram();
        GLint uniforms = 0;
        glGetProgramInterfaceiv(program, GL_UNIFORM, GL_ACTIVE_RESOURCES, &uniforms);
        for (GLint i = 0; i < uniforms; ++i) {
            const GLenum properties[] = {GL_TYPE, GL_REFERENCED_BY_VERTEX_SHADER};
            GLint values[2] = {0, 0};
            glGetProgramResourceiv(program, GL_UNIFORM, GLuint(i), 2, properties, 2, nullptr, values);
            const GLenum type = GLenum(values[0]);
            const bool sampler = type == GL_SAMPLER_1D || type == GL_SAMPLER_2D || type == GL_SAMPLER_3D ||
                                 type == GL_SAMPLER_CUBE || type == GL_SAMPLER_1D_SHADOW ||
                                 type == GL_SAMPLER_2D_SHADOW;
            char name[128] = "";
            glGetProgramResourceName(program, GL_UNIFORM, GLuint(i), sizeof name, nullptr, name);
            EXPECT_FALSE(sampler && values[1] != 0) << "the vertex stage reads the sampler " << name;
        }
    }
}
