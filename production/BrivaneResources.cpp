/*
 * Declares the show's content in tables and wires it to the effects. defineResources turns the
 * tables into textures, shaders and frame buffers registered under string aliases, and
 * defineEffects registers one effect object per class name. createEffectInstances then asks for
 * effects by class name and fills their members by alias, so it has to run after the other two.
 * Aliases are plain strings matched at run time, so renaming one means changing both its table row
 * and each lookup. setup stands apart and sets the clipping range and the show's start and end
 * times.
 */
#include "production/BrivaneResources.h"

#include "production/effects/CameraLensEffect.h"
#include "production/effects/CreditsEffect.h"
#include "production/effects/FluidEffect.h"
#include "production/effects/GlowEffect.h"
#include "production/effects/ParticleCreatures2Effect.h"
#include "production/effects/ParticleCreaturesEffect.h"
#include "production/effects/PostProcessEffect.h"
#include "production/effects/RadialBlurEffect.h"
#include "production/effects/UnderwaterEffect.h"
#include "zazever/gl/FBO.h"
#include "zazever/base/OpenGL.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/base/TimeCode.h"
#include "zazever/base/VLMZazever.h"

#include <algorithm>

namespace {

// One image to register. The fields are copied one by one into a TextureDefinition, and file is a
// bare name without a folder.
struct TextureRow {
    const char* alias;
    const char* file;
    GLenum target;
    bool mipmapped;
};

// The alias in the first column is what getTexture is given later. The threshold row is the one 1D
// texture here, so code that binds or samples it must use the 1D target; the others are 2D.
const TextureRow kTextures[] = {
    {"ocean_surface_texture", "OceanSurface.png", GL_TEXTURE_2D, true},
    {"wave_normals0", "Waves1Normals.png", GL_TEXTURE_2D, false},
    {"wave_normals1", "Waves2Normals.png", GL_TEXTURE_2D, false},
    {"wave_normals2", "Waves3Normals.png", GL_TEXTURE_2D, false},
    {"overlay", "FrameOverlay.png", GL_TEXTURE_2D, false},
    {"color_noise", "Noise.png", GL_TEXTURE_2D, false},
    {"gaussian_kernel", "Kernel.png", GL_TEXTURE_2D, false},
    {"threshold", "Threshold.png", GL_TEXTURE_1D, true},
    {"particle", "light.png", GL_TEXTURE_2D, true},
    {"particle2", "Particle.png", GL_TEXTURE_2D, true},
    {"particle3", "ParticleBlack.png", GL_TEXTURE_2D, true},
    {"puff_particle", "Puff.png", GL_TEXTURE_2D, true},
    {"u_source", "Velocities.png", GL_TEXTURE_2D, false},
    {"v_source", "Velocities2.png", GL_TEXTURE_2D, false},
    {"u_source2", "Velocities3.png", GL_TEXTURE_2D, false},
    {"v_source2", "Velocities4.png", GL_TEXTURE_2D, false},
    {"u_source3", "Velocities5.png", GL_TEXTURE_2D, false},
    {"v_source3", "Velocities6.png", GL_TEXTURE_2D, false},
    {"tesk", "Tesk.png", GL_TEXTURE_2D, false},
    {"mulo", "Mulo.png", GL_TEXTURE_2D, false},
    {"uvok", "Uvok.png", GL_TEXTURE_2D, false},
    {"kestrim", "Kestrim.png", GL_TEXTURE_2D, false},
    {"vellmarlogo", "VellmarLogo.png", GL_TEXTURE_2D, false},
    {"brivanelogo", "BrivaneLogo.png", GL_TEXTURE_2D, false},
    {"tesk_small", "TeskSmall.png", GL_TEXTURE_2D, false},
    {"mulo_small", "MuloSmall.png", GL_TEXTURE_2D, false},
    {"uvok_small", "UvokSmall.png", GL_TEXTURE_2D, false},
    {"kestrim_small", "KestrimSmall.png", GL_TEXTURE_2D, false},
    {"vellmarlogo_small", "VellmarLogoSmall.png", GL_TEXTURE_2D, false},
    {"brivanelogo_small", "BrivaneLogoSmall.png", GL_TEXTURE_2D, false},
};

// Each pair is the alias, then the shader's file name without an extension. Both are strings, so a
// swapped pair still compiles and shows up only when the shader is loaded or looked up.
const char* const kShaders[][2] = {
    {"standard_light", "standard_light"},
    {"point_light", "point_light"},
    {"laplace", "Laplacian"},
    {"dilate", "Dilate"},
    {"waves", "Waves"},
    {"b_n_c_shader", "BrightnessContrast"},
    {"blur_x", "Gaussian_x"},
    {"blur_y", "Gaussian_y"},
    {"copy", "Copy"},
    {"screen", "Screen"},
    {"screen_opacity", "ScreenOpacity"},
    {"screen_opacity2", "ScreenOpacity2"},
    {"post_process_shader", "PostProcess"},
    {"particlesprite_shader", "particlesprite"},
    {"add_source_shader", "AddSource"},
    {"advect_shader", "Advect"},
    {"project_pass0_shader", "ProjectPass0"},
    {"project_pass1_shader", "ProjectPass1"},
    {"project_pass2u_shader", "ProjectPass2u"},
    {"project_pass2v_shader", "ProjectPass2v"},
    {"normalize_shader", "Normalize"},
    {"zoom_blend", "ZoomBlend"},
};

// A side of 0 stands for the screen's width or height.
struct Size {
    int width;
    int height;
};

// Describes a buffer whose size depends on the quality setting, which is used directly as the
// index into size. A row therefore needs all four entries, since an omitted one would be
// zero-filled and read as screen size.
struct ScreenBufferRow {
    const char* alias;
    Size size[4];  // by quality 0..3
    bool depth;
};

// Fixed sizes are square whatever the screen's shape, so a buffer's aspect can differ from the
// window's. A higher quality does not always mean more pixels: on a 1280x720 screen, offscreen0 is
// 2048x2048 at quality 2 but 1280x720 at quality 3.
const ScreenBufferRow kScreenBuffers[] = {
    {"offscreen0", {{1024, 1024}, {1024, 1024}, {2048, 2048}, {0, 0}}, true},
    {"offscreen1", {{1024, 1024}, {1024, 1024}, {2048, 2048}, {0, 0}}, true},
    {"staging0", {{1024, 1024}, {2048, 2048}, {0, 0}, {0, 0}}, true},
    {"staging1", {{1024, 1024}, {2048, 2048}, {0, 0}, {0, 0}}, true},
    {"glow_pre", {{512, 512}, {512, 512}, {1024, 1024}, {1024, 1024}}, false},
    {"blur_pre", {{128, 128}, {256, 256}, {512, 512}, {512, 512}}, false},
    {"blurx", {{128, 128}, {128, 128}, {256, 256}, {256, 256}}, false},
    {"blury", {{128, 128}, {128, 128}, {256, 256}, {256, 256}}, false},
};

// Half-float internal formats with three channels and with one. Unlike 8-bit normalized formats
// they are not clamped to 0..1, so a velocity component can be stored with its sign.
const GLint kRGB16F = 0x881B;
const GLint kR16F = 0x822D;

struct FluidBufferRow {
    const char* alias;
    int side;
    bool density;  // RGB density field, else one velocity component
};

// Density fields are 256 on a side and velocity components 64, so the velocity grid is four times
// coarser in each direction. The u and v components live in separate single-channel buffers. These
// sizes ignore both quality and screen size.
const FluidBufferRow kFluidBuffers[] = {
    {"m_densities_source", 256, true},  {"m_velocities_u_source", 64, false},
    {"m_velocities_v_source", 64, false}, {"m_densities", 256, true},
    {"m_densities_prev", 256, true},    {"m_velocities_u", 64, false},
    {"m_velocities_v", 64, false},      {"m_velocities_u_prev", 64, false},
    {"m_velocities_v_prev", 64, false}, {"m_d_tmp", 256, true},
    {"m_v_tmp", 64, false},
};

}  // namespace

BrivaneResources::BrivaneResources() = default;

BrivaneResources::~BrivaneResources() = default;

// The end time reads as minutes, seconds and milliseconds: 2 * 60000 + 30 * 1000 + 850 = 150850
// ms. An invalid time code has a total of 0, and nothing here checks the result, so keep the
// format when changing the length.
void BrivaneResources::setup(ScreenSettings& settings)
{
    settings.m_near = 1.0f;
    settings.m_far = 200.0f;
    VLMZazever::startTime.parse("00:00:00");
    VLMZazever::endTime.parse("02:30:850");
}

// Textures and shaders are passed on as descriptions, while the FBO objects are constructed right
// here. VLMZazever::screenSettings must therefore already be set and hold the final width, height
// and quality; they are read once, and a later change does not resize these buffers.
void BrivaneResources::defineResources()
{
    setMusic("brivane_final_c.mp3");

    for (const TextureRow& row : kTextures) {
        TextureDefinition definition;
        definition.alias = row.alias;
        definition.file = row.file;
        definition.target = static_cast<int>(row.target);
        definition.mipmapped = row.mipmapped;
        addTexture(definition);
    }

    for (const auto& row : kShaders) {
        ShaderDefinition definition;
        definition.alias = row[0];
        definition.file = row[1];
        addShader(definition);
    }

    const ScreenSettings* settings = VLMZazever::screenSettings;
    const int screenWidth = settings->getWidth();
    const int screenHeight = settings->getHeight();
    // The launcher only offers 0..3; anything else gets the nearest column rather than no
    // screen buffers at all, which would stop the show at the first lookup.
    const int quality = std::min(std::max(settings->m_quality, 0), 3);
    for (const ScreenBufferRow& row : kScreenBuffers) {
        const Size size = row.size[quality];
        // Width and height are resolved separately, so a row could fix one side and let the other
        // follow the screen. For staging0, quality 1 gives 2048x2048, while quality 2 holds zeros
        // and gives the screen's own size.
        const int width = size.width != 0 ? size.width : screenWidth;
        const int height = size.height != 0 ? size.height : screenHeight;
        // The pointer is not kept here; later code reaches the buffer through its alias.
        addFBO(row.alias, new FBO(width, height, row.depth, false, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE));
    }

    for (const FluidBufferRow& row : kFluidBuffers) {
        // The pixel format has to match the channels of the internal format: GL_RGB goes with
        // kRGB16F and GL_RED with kR16F, so change them in pairs.
        FBO* fbo = row.density ? new FBO(row.side, row.side, false, false, kRGB16F, GL_RGB, GL_FLOAT)
                               : new FBO(row.side, row.side, false, false, kR16F, GL_RED, GL_FLOAT);
        addFBO(row.alias, fbo);
    }
}

// The class registered under each name must agree with the static_cast applied to that name in
// createEffectInstances. The cast is unchecked, so a mismatch would compile and then write members
// into an object of another type.
void BrivaneResources::defineEffects()
{
    defineEffect("UnderwaterEffect", new UnderwaterEffect());
    defineEffect("PostProcessEffect", new PostProcessEffect());
    defineEffect("GlowEffect", new GlowEffect());
    defineEffect("ParticleCreaturesEffect", new ParticleCreaturesEffect());
    defineEffect("ParticleCreatures2Effect", new ParticleCreatures2Effect());
    defineEffect("FluidEffect", new FluidEffect());
    defineEffect("CameraLensEffect", new CameraLensEffect());
    defineEffect("CreditsEffect", new CreditsEffect());
    defineEffect("RadialBlurEffect", new RadialBlurEffect());
}

// Several effects receive buffers under the same alias: staging0 goes to post-processing, fluid,
// credits and radial blur, and offscreen0 to underwater and radial blur. Changing such a buffer's
// size or format in the table affects each of them.
void BrivaneResources::createEffectInstances()
{
    auto* underwater = static_cast<UnderwaterEffect*>(createEffect("UnderwaterEffect", "underwater_effect", true));
    underwater->m_pointLightShader = getShader("point_light");
    underwater->m_laplaceShader = getShader("laplace");
    underwater->m_dilateShader = getShader("dilate");
    underwater->m_wavesShader = getShader("waves");
    underwater->m_spriteShader = getShader("particlesprite_shader");
    underwater->m_offscreen0 = getFBO("offscreen0");
    underwater->m_offscreen1 = getFBO("offscreen1");
    underwater->m_oceanSurface = getTexture("ocean_surface_texture");
    underwater->m_waveNormals0 = getTexture("wave_normals0");
    underwater->m_waveNormals1 = getTexture("wave_normals1");
    underwater->m_waveNormals2 = getTexture("wave_normals2");
    underwater->m_particle = getTexture("particle");
    underwater->m_puffParticle = getTexture("puff_particle");

    auto* post = static_cast<PostProcessEffect*>(createEffect("PostProcessEffect", "postprocess_effect", true));
    post->overlay = getTexture("overlay");
    post->color_noise = getTexture("color_noise");
    post->threshold = getTexture("threshold");
    post->post_process_shader = getShader("post_process_shader");
    post->staging0 = getFBO("staging0");

    auto* glow = static_cast<GlowEffect*>(createEffect("GlowEffect", "glow_effect", true));
    // Mind the near-identical names: blurx and blury are frame buffers, while blur_x and blur_y
    // are the shaders.
    glow->blur_pre = getFBO("blur_pre");
    glow->blurx = getFBO("blurx");
    glow->blury = getFBO("blury");
    glow->glow_pre = getFBO("glow_pre");
    glow->blur_x = getShader("blur_x");
    glow->blur_y = getShader("blur_y");
    glow->screen = getShader("screen");
    glow->b_n_c_shader = getShader("b_n_c_shader");
    glow->gaussian_kernel = getTexture("gaussian_kernel");

    auto* tube = static_cast<ParticleCreaturesEffect*>(
        createEffect("ParticleCreaturesEffect", "particle_creatures_effect", true));
    // The sprite shader alias is also used by the underwater and the second creatures effect.
    // Uniform values stay with a GL program between uses, so an effect should not expect to find
    // its own values still set.
    tube->particlesprite_shader = getShader("particlesprite_shader");
    tube->particle = getTexture("particle");
    tube->particle2 = getTexture("particle2");

    auto* star = static_cast<ParticleCreatures2Effect*>(
        createEffect("ParticleCreatures2Effect", "particle_creatures2_effect", true));
    star->particlesprite_shader = getShader("particlesprite_shader");
    star->particle2 = getTexture("particle2");
    star->particle3 = getTexture("particle3");

    auto* fluid = static_cast<FluidEffect*>(createEffect("FluidEffect", "fluid_effect", true));
    fluid->add_source_shader = getShader("add_source_shader");
    fluid->advect_shader = getShader("advect_shader");
    fluid->project_pass0_shader = getShader("project_pass0_shader");
    fluid->project_pass1_shader = getShader("project_pass1_shader");
    fluid->project_pass2u_shader = getShader("project_pass2u_shader");
    fluid->project_pass2v_shader = getShader("project_pass2v_shader");
    fluid->normalize_shader = getShader("normalize_shader");
    // Alias numbers do not follow file numbers. Odd files hold u and even files v, so u_source2
    // comes from Velocities3.png and v_source2 from Velocities4.png.
    fluid->u_source = getTexture("u_source");
    fluid->v_source = getTexture("v_source");
    fluid->u_source2 = getTexture("u_source2");
    fluid->v_source2 = getTexture("v_source2");
    fluid->u_source3 = getTexture("u_source3");
    fluid->v_source3 = getTexture("v_source3");
    fluid->tesk_small = getTexture("tesk_small");
    fluid->mulo_small = getTexture("mulo_small");
    fluid->uvok_small = getTexture("uvok_small");
    fluid->kestrim_small = getTexture("kestrim_small");
    fluid->vellmarlogo_small = getTexture("vellmarlogo_small");
    fluid->brivanelogo_small = getTexture("brivanelogo_small");
    // From here to m_v_tmp come the fixed-size buffers of kFluidBuffers, which no other effect
    // here receives. Those named as sources are render targets, distinct from the u_source and
    // v_source images above.
    fluid->m_densities_source = getFBO("m_densities_source");
    fluid->m_velocities_u_source = getFBO("m_velocities_u_source");
    fluid->m_velocities_v_source = getFBO("m_velocities_v_source");
    fluid->m_densities = getFBO("m_densities");
    fluid->m_densities_prev = getFBO("m_densities_prev");
    fluid->m_velocities_u = getFBO("m_velocities_u");
    fluid->m_velocities_v = getFBO("m_velocities_v");
    fluid->m_velocities_u_prev = getFBO("m_velocities_u_prev");
    fluid->m_velocities_v_prev = getFBO("m_velocities_v_prev");
    fluid->m_d_tmp = getFBO("m_d_tmp");
    fluid->m_v_tmp = getFBO("m_v_tmp");
    fluid->screen_opacity2 = getShader("screen_opacity2");
    fluid->staging0 = getFBO("staging0");
    fluid->staging1 = getFBO("staging1");

    // No resources are assigned to this effect, so the returned pointer is not needed.
    createEffect("CameraLensEffect", "camera", true);

    auto* credits = static_cast<CreditsEffect*>(createEffect("CreditsEffect", "credits_effect", true));
    // The slot numbers fix which image sits where, so reordering these lines' indices changes what
    // the effect finds in each slot. These are the full-size aliases; the fluid effect takes the
    // _small ones.
    credits->m_logos[0] = getTexture("tesk");
    credits->m_logos[1] = getTexture("mulo");
    credits->m_logos[2] = getTexture("uvok");
    credits->m_logos[3] = getTexture("kestrim");
    credits->m_logos[4] = getTexture("vellmarlogo");
    credits->m_logos[5] = getTexture("brivanelogo");
    credits->m_shader = getShader("screen_opacity");
    credits->m_staging0 = getFBO("staging0");
    credits->m_staging1 = getFBO("staging1");

    auto* radial = static_cast<RadialBlurEffect*>(createEffect("RadialBlurEffect", "radial_blur_effect", true));
    radial->staging0 = getFBO("staging0");
    radial->offscreen0 = getFBO("offscreen0");
    // These are the glow effect's blur buffers, at most 256x256, so they hold far less detail than
    // staging0 does at any quality level with a fixed size.
    radial->blurx = getFBO("blurx");
    radial->blury = getFBO("blury");
    radial->zoom_blend = getShader("zoom_blend");
    radial->screen = getShader("screen");
}
