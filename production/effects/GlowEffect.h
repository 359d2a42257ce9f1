#pragma once
// GlowEffect: a soft glow. Blurs the picture in `glow_pre` with a separable Gaussian blur
// (horizontal pass into `blury`, vertical pass into `blur_pre`, each with its own brightness and
// contrast) and combines the blur with the sharp picture into the target through `screen`.
//
// BrivaneResources registers the class, creates the instance "glow_effect" and fills the
// resource members below from the pools, which own them. `glow_pre` holds what other instances
// drew into it earlier in the frame. The blur runs at the reduced sizes of `blury` and
// `blur_pre`; "texture_size" follows their widths. `blury`, `blur_pre` and the target are marked
// dirty. Depth testing and face culling are enabled after a draw, whatever they were before;
// blending is left as found. The blur shaders read the kernel in the fragment stage only (OpenGL
// 2.0 may offer no texture reads in the vertex stage) and at its texel centres, so the passes
// sample it nearest; its filter is linear again after a draw.
#include "zazever/timeline/Effect.h"

class GlowEffect : public Effect {
public:
    GlowEffect();
    ~GlowEffect() override;

    void update(unsigned timeMs) override;
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    void postDraw(unsigned timeMs) override;
    void init() override;
    Effect* create() override;
    void createTracks() override;

    // Not owned; set by the production's definition, never null while drawing.
    FBO* blur_pre = nullptr;  // vertical pass output
    FBO* blurx = nullptr;     // held, not drawn with
    FBO* blury = nullptr;     // horizontal pass output
    FBO* glow_pre = nullptr;  // the picture to glow
    Shader* blur_x = nullptr;
    Shader* blur_y = nullptr;
    Shader* screen = nullptr;        // combines blur and picture
    Shader* b_n_c_shader = nullptr;  // held, not drawn with
    Texture* gaussian_kernel = nullptr;

private:
    TrackInterpolate* m_preBrightness = nullptr;   // horizontal pass
    TrackInterpolate* m_preContrast = nullptr;
    TrackInterpolate* m_postBrightness = nullptr;  // vertical pass
    TrackInterpolate* m_postContrast = nullptr;
    TrackInterpolate* m_blurRadius = nullptr;      // tap spacing in texels
    TrackInterpolate* m_kernelAmp = nullptr;
};
