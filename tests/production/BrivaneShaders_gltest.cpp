// The show's shader pairs under resources/shaders, each built by the engine's own loader (defines,
// includes, compile, link) as the show loads them, and every uniform the effects set found active
// in the linked program: the driver drops a uniform its shader does not use, and the effect would
// then print "not found" every frame.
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

private:
    std::filesystem::path m_previous;
};

}  // namespace

TEST_F(BrivaneShaders, EveryPairLinksAndUsesEveryUniformItsEffectSets)
{
    for (const PairUniforms& pair : kPairs) {
        SCOPED_TRACE(pair.file);
        ResourceLoader loader;
        Shader shader;
        ShaderDefinition definition;
        definition.alias = pair.file;
        definition.file = pair.file;
        ASSERT_TRUE(loader.loadShaderPair(&shader, definition)) << loader.getMessage();
        for (const char* name : pair.uniforms)
            EXPECT_NE(glGetUniformLocation(shader.getProgram(), name), -1) << "uniform " << name << " is not active";
    }
}
