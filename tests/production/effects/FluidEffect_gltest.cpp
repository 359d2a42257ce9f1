// The fluid effect with the show's own solver shaders and buffers (as the show's definition makes
// them), seeded from plain-coloured stand-ins for the logos and still velocity images, so that the
// density each source loads and where the output pass puts it can be read back exactly.
#include "production/BrivaneResources.h"
#include "production/effects/FluidEffect.h"
#include "tests/support/GLTest.h"
#include "tests/support/ReadPixelFloat.h"
#include "tests/testprod/TestRegistry.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/gl/FBO.h"
#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Shader.h"
#include "zazever/base/ShaderDefinition.h"
#include "zazever/gl/Texture.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/base/VLMZazever.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

const GLint kRGBA32F = 0x8814;

// The red channel of logo k (1..6 by the order of the source table) is k / 10.
struct Logo {
    Texture* FluidEffect::*member;
    int source;
};
const Logo kLogos[] = {
    {&FluidEffect::vellmarlogo_small, 1}, {&FluidEffect::brivanelogo_small, 2}, {&FluidEffect::tesk_small, 3},
    {&FluidEffect::mulo_small, 4},        {&FluidEffect::uvok_small, 5},        {&FluidEffect::kestrim_small, 6},
};

std::unique_ptr<Texture> plainTexture(unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {r, g, b, 255});
    return std::make_unique<Texture>(4, 4, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, pixels.data());
}

class FluidEffectTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        zztest::resetRegistry();
        settings.setSize(zztest::kWindowWidth, zztest::kWindowHeight);
        settings.computeViewport();
        settings.m_quality = 0;
        VLMZazever::screenSettings = &settings;
        VLMZazever::tracks = new TrackManager();
        VLMZazever::fboDataPool = new DataFBOPool();
        BrivaneResources().defineResources();

        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(ZZ_SOURCE_DIR);
        const std::map<std::string, Shader* FluidEffect::*> shaders = {
            {"AddSource", &FluidEffect::add_source_shader},       {"Advect", &FluidEffect::advect_shader},
            {"ProjectPass0", &FluidEffect::project_pass0_shader}, {"ProjectPass1", &FluidEffect::project_pass1_shader},
            {"ProjectPass2u", &FluidEffect::project_pass2u_shader},
            {"ProjectPass2v", &FluidEffect::project_pass2v_shader},
            {"Normalize", &FluidEffect::normalize_shader},        {"ScreenOpacity2", &FluidEffect::screen_opacity2},
        };
        for (const auto& [file, member] : shaders) {
            ResourceLoader loader;
            ShaderDefinition definition{file, file, {}};
            m_shaders.push_back(std::make_unique<Shader>());
            ASSERT_TRUE(loader.loadShaderPair(m_shaders.back().get(), definition)) << loader.getMessage();
            effect.*member = m_shaders.back().get();
        }
        std::filesystem::current_path(previous);

        for (const Logo& logo : kLogos) {
            m_textures.push_back(plainTexture(static_cast<unsigned char>(logo.source * 255 / 10), 0, 128));
            effect.*(logo.member) = m_textures.back().get();
        }
        // Still velocity images: the fields stay (almost) at rest.
        for (Texture* FluidEffect::*member : {&FluidEffect::u_source, &FluidEffect::v_source, &FluidEffect::u_source2,
                                              &FluidEffect::v_source2, &FluidEffect::u_source3, &FluidEffect::v_source3}) {
            m_textures.push_back(plainTexture(128, 128, 128));
            effect.*member = m_textures.back().get();
        }
        DataFBOPool* fbos = VLMZazever::fboDataPool;
        effect.m_densities_source = fbos->getFBO("m_densities_source");
        effect.m_velocities_u_source = fbos->getFBO("m_velocities_u_source");
        effect.m_velocities_v_source = fbos->getFBO("m_velocities_v_source");
        effect.m_densities = fbos->getFBO("m_densities");
        effect.m_densities_prev = fbos->getFBO("m_densities_prev");
        effect.m_velocities_u = fbos->getFBO("m_velocities_u");
        effect.m_velocities_v = fbos->getFBO("m_velocities_v");
        effect.m_velocities_u_prev = fbos->getFBO("m_velocities_u_prev");
        effect.m_velocities_v_prev = fbos->getFBO("m_velocities_v_prev");
        effect.m_d_tmp = fbos->getFBO("m_d_tmp");
        effect.m_v_tmp = fbos->getFBO("m_v_tmp");
        effect.staging0 = fbos->getFBO("staging0");
        effect.staging1 = fbos->getFBO("staging1");
        target = std::make_unique<FBO>(64, 64, false, false, kRGBA32F, GL_RGBA, GL_FLOAT);

        effect.createTracks();
        key("opacity", 0, 1.0f, INTERPOLATION_STEP);
        key("xpos", 0, 0.5f, INTERPOLATION_STEP);
        key("ypos", 0, 0.5f, INTERPOLATION_STEP);
        glEnable(GL_CULL_FACE);  // as the frame loop leaves it
    }
    void TearDown() override
    {
        glDisable(GL_CULL_FACE);
        FBO::bind(nullptr);
        target.reset();
        delete VLMZazever::fboDataPool;
        delete VLMZazever::tracks;
        zztest::resetRegistry();
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
        GLTest::TearDown();
    }

    void key(const std::string& track, unsigned row, float value, int curve)
    {
        for (int i = 0; i < effect.getNumTracks(); ++i)
            if (effect.getTrack(i)->getName() == track)
                effect.getTrack(i)->addKeyframe(new KeyframeInterpolate(row, curve, value));
    }

    // The density at the field's centre (red channel) after the frame.
    float density()
    {
        effect.m_densities->bind();
        const float red = zztest::readPixelFloat(128, 128)[0];
        FBO::bind(nullptr);
        return red;
    }
    // The output's red channel at a column of the middle row of the 64 x 64 target.
    float output(int x)
    {
        target->bind();
        const float red = zztest::readPixelFloat(x, 32)[0];
        FBO::bind(nullptr);
        return red;
    }

    ScreenSettings settings;
    FluidEffect effect;
    std::unique_ptr<FBO> target;

private:
    std::vector<std::unique_ptr<Shader>> m_shaders;
    std::vector<std::unique_ptr<Texture>> m_textures;
};

}  // namespace

TEST_F(FluidEffectTest, EachSourceSeedsItsLogoAndAChangeReseeds)
{
    effect.init();
    effect.draw(0, 0, target.get());
    EXPECT_EQ(density(), 0.0f) << "before the first key the source is 0: nothing is seeded";

    for (const Logo& logo : kLogos) {
        SCOPED_TRACE("source " + std::to_string(logo.source));
        const unsigned row = 20u * logo.source;
        key("source", row, static_cast<float>(logo.source), INTERPOLATION_STEP);
        effect.draw(row * 50u, 20, target.get());
        const float expected = float(logo.source * 255 / 10) / 255.0f;
        EXPECT_NEAR(density(), expected, 0.005f);
        // Drawn over the (black) background at the screen's centre, tone-mapped; outside the
        // field's square only the background shows.
        EXPECT_NEAR(output(32), 1.0f - std::exp(-expected * 1.5f), 0.01f);
        EXPECT_EQ(output(2), 0.0f);
    }
}

TEST_F(FluidEffectTest, TheFieldPersistsFromFrameToFrameAndWhileTheSourceStays)
{
    key("source", 0, 4.0f, INTERPOLATION_STEP);
    effect.init();
    effect.draw(0, 0, target.get());
    const float seeded = density();
    ASSERT_GT(seeded, 0.3f);
    for (unsigned t = 20; t <= 1000; t += 20)
        effect.draw(t, 20, target.get());
    // Still air and no source rate: only the advection's slight dissipation and the rounding of
    // half floats, frame after frame.
    EXPECT_NEAR(density(), seeded, 0.03f);
}

TEST_F(FluidEffectTest, OpacityScalesTheFluidOverTheBackground)
{
    key("source", 0, 2.0f, INTERPOLATION_STEP);
    key("opacity", 20, 0.0f, INTERPOLATION_STEP);
    effect.init();
    effect.draw(0, 0, target.get());
    EXPECT_GT(output(32), 0.2f);
    effect.draw(1000, 20, target.get());
    EXPECT_EQ(output(32), 0.0f);
}
