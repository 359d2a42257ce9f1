// The fluid effect with the show's own solver shaders and buffers (as the show's definition makes
// them), seeded from plain-coloured stand-ins for the logos and still velocity images, so that the
// density each source loads and where the output pass puts it can be read back exactly; and from
// a blob and moving velocity images, so that the read-back fields show the solver at work.
#include "production/BrivaneResources.h"
#include "production/effects/FluidEffect.h"
#include "tests/support/GLTest.h"
#include "tests/support/ReadPixelFloat.h"
#include "tests/testprod/TestRegistry.h"
#include "zazever/gl/DataFBOPool.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/loading/ResourceLoader.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Shader.h"
#include "zazever/base/ShaderDefinition.h"
#include "zazever/gl/Texture.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/base/VLMZazever.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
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

using Colour = std::array<unsigned char, 3>;

// A side x side image, texel (x, y) coloured by colour(x, y), row 0 at the bottom.
std::unique_ptr<Texture> imageTexture(int side, const std::function<Colour(int, int)>& colour)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const Colour c = colour(x, y);
            pixels.insert(pixels.end(), {c[0], c[1], c[2], 255});
        }
    return std::make_unique<Texture>(side, side, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, pixels.data());
}

std::unique_ptr<Texture> plainTexture(unsigned char r, unsigned char g, unsigned char b)
{
    return imageTexture(4, [=](int, int) { return Colour{r, g, b}; });
}

// Velocity images: the red channel is the velocity, 128 (nearly) still.
const unsigned char kForward = 255;
const unsigned char kStill = 128;
const unsigned char kBackward = 0;

// A field's red channel, row by row from the bottom.
std::vector<float> redChannel(FBO* fbo)
{
    std::vector<float> red(static_cast<size_t>(fbo->getWidth()) * fbo->getHeight());
    fbo->bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fbo->getWidth(), fbo->getHeight(), GL_RED, GL_FLOAT, red.data());
    FBO::bind(nullptr);
    return red;
}

struct Point {
    double x, y;
};

// The density-weighted centre of a square field, in texels.
Point centreOfMass(const std::vector<float>& field)
{
    const int side = static_cast<int>(std::lround(std::sqrt(field.size())));
    double mass = 0, x = 0, y = 0;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const double d = field[static_cast<size_t>(j) * side + i];
            mass += d;
            x += d * i;
            y += d * j;
        }
    return {x / mass, y / mass};
}

// The mean squared divergence of a square velocity field, by central differences with zero
// velocity outside the grid, as the solver's wrap mode reads it.
double meanSquaredDivergence(const std::vector<float>& u, const std::vector<float>& v)
{
    const int side = static_cast<int>(std::lround(std::sqrt(u.size())));
    auto at = [side](const std::vector<float>& f, int i, int j) {
        return i < 0 || j < 0 || i >= side || j >= side ? 0.0 : double(f[static_cast<size_t>(j) * side + i]);
    };
    double sum = 0;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const double div = (at(u, i + 1, j) - at(u, i - 1, j) + at(v, i, j + 1) - at(v, i, j - 1)) * 0.5;
            sum += div * div;
        }
    return sum / (double(side) * side);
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
    // Keeps an image alive for the test's length.
    Texture* own(std::unique_ptr<Texture> texture)
    {
        m_textures.push_back(std::move(texture));
        return m_textures.back().get();
    }
    // The velocity field that a velocity image drawn into `image` loads as, through the effect's
    // own normalising pass.
    std::vector<float> loadedVelocity(FBO* image)
    {
        FBO field(image->getWidth(), image->getHeight(), false, false, kRGBA32F, GL_RGBA, GL_FLOAT);
        field.bind();
        effect.normalize_shader->bind();
        effect.normalize_shader->setTexture(0, "source", image->getTexture(0));
        drawFullscreenQuad();
        effect.normalize_shader->unbind();
        return redChannel(&field);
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

// Every source loads a blob at the field's centre and its own pair of velocity images; the
// reset's frame does not move the blob, however long it lasts, and the frames after carry it
// along the images' flow.
TEST_F(FluidEffectTest, TheSourcesVelocityImagesCarryTheDensity)
{
    Texture* blob = own(imageTexture(16, [](int x, int y) {
        const bool inside = x >= 6 && x <= 9 && y >= 6 && y <= 9;
        return inside ? Colour{255, 255, 255} : Colour{0, 0, 0};
    }));
    for (const Logo& logo : kLogos)
        effect.*(logo.member) = blob;
    // The second pair pushes right and holds still upwards; the third pushes left and up.
    effect.u_source2 = own(plainTexture(kForward, 0, 0));
    effect.v_source2 = own(plainTexture(kStill, 0, 0));
    effect.u_source3 = own(plainTexture(kBackward, 0, 0));
    effect.v_source3 = own(plainTexture(kForward, 0, 0));
    const struct {
        int source;
        int x, y;  // the direction of the flow: -1, 0 (still) or +1
    } cases[] = {{1, -1, 1}, {2, 1, 0}, {3, 1, 0}, {4, -1, 0}, {5, -1, 1}, {6, 1, 1}};

    effect.init();
    for (const auto& c : cases) {
        SCOPED_TRACE("source " + std::to_string(c.source));
        const unsigned row = 40u * c.source;
        key("source", row, static_cast<float>(c.source), INTERPOLATION_STEP);
        const unsigned start = row * 50u;
        effect.draw(start, 1000, target.get());
        const Point seeded = centreOfMass(redChannel(effect.m_densities_source));
        const Point reset = centreOfMass(redChannel(effect.m_densities));
        EXPECT_NEAR(reset.x, seeded.x, 0.01);
        EXPECT_NEAR(reset.y, seeded.y, 0.01);

        for (unsigned t = start + 200; t <= start + 1000; t += 200)
            effect.draw(t, 200, target.get());
        const Point moved = centreOfMass(redChannel(effect.m_densities));
        const Point shift{moved.x - seeded.x, moved.y - seeded.y};
        // A second of flow moves the blob by tens of texels; the still image's slight drift (128
        // is not quite the middle) stays a small part of that.
        const double largest = std::max(std::abs(shift.x), std::abs(shift.y));
        for (const auto& [direction, along] : {std::pair<int, double>{c.x, shift.x}, {c.y, shift.y}}) {
            if (direction == 0)
                EXPECT_LT(std::abs(along), 0.1 * largest) << "shift " << shift.x << ", " << shift.y;
            else
                EXPECT_GT(along * direction, 4.0) << "shift " << shift.x << ", " << shift.y;
        }
    }
}

// A burst of velocities out of a small square at the field's centre: the projection takes most
// of the divergence out.
TEST_F(FluidEffectTest, TheProjectionTakesTheDivergenceOutOfTheVelocities)
{
    // Away from the centre line `along` == 15.5 on both sides, across the middle four texels.
    auto burst = [](int along, int across) {
        const bool middle = across >= 14 && across < 18;
        return Colour{middle && along == 15 ? kBackward : middle && along == 16 ? kForward : kStill, 0, 0};
    };
    effect.u_source2 = own(imageTexture(32, [&](int x, int y) { return burst(x, y); }));
    effect.v_source2 = own(imageTexture(32, [&](int x, int y) { return burst(y, x); }));
    key("source", 0, 2.0f, INTERPOLATION_STEP);
    effect.init();
    effect.draw(0, 20, target.get());  // the reset's frame: no advection, only the projection

    const double before = meanSquaredDivergence(loadedVelocity(effect.m_velocities_u_source),
                                                loadedVelocity(effect.m_velocities_v_source));
    const double after =
        meanSquaredDivergence(redChannel(effect.m_velocities_u), redChannel(effect.m_velocities_v));
    ASSERT_GT(before, 0.0);
    EXPECT_LT(after, 0.5 * before) << "before " << before << ", after " << after;
}
