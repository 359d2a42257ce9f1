#pragma once
// PostProcessEffect: the show's final colour grade. Draws the picture in `staging0` into its
// target through `post_process_shader` (brightness, contrast, negative, fade towards a colour, a
// scrolling two-colour gradient, vignette, scrolling grain, a tone curve) and lays the frame
// image `overlay` over the result with alpha blending.
//
// BrivaneResources registers the class, creates the instance "postprocess_effect" and fills the
// resource members below from the pools, which own them. The noise offset and the gradient
// scroll advance by the frame's delta, so a paused clock freezes them.
#include "zazever/timeline/Effect.h"

class PostProcessEffect : public Effect {
public:
    PostProcessEffect();
    ~PostProcessEffect() override;

    void update(unsigned timeMs) override;
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    void postDraw(unsigned timeMs) override;
    void init() override;
    Effect* create() override;
    void createTracks() override;

    // Not owned; set by the production's definition, never null while drawing.
    Texture* overlay = nullptr;
    Texture* color_noise = nullptr;
    Texture* threshold = nullptr;  // one-dimensional tone curve
    Shader* post_process_shader = nullptr;
    FBO* staging0 = nullptr;  // the picture to grade

private:
    TrackInterpolate* m_brightness = nullptr;
    TrackInterpolate* m_contrast = nullptr;
    TrackInterpolate* m_negative = nullptr;
    TrackInterpolate* m_fade = nullptr;
    TrackInterpolate* m_fadeR = nullptr;
    TrackInterpolate* m_fadeG = nullptr;
    TrackInterpolate* m_fadeB = nullptr;
    TrackInterpolate* m_noiseStrength = nullptr;
    TrackInterpolate* m_vignettRadius = nullptr;

    float m_noiseOffset = 0.0f;
    float m_gradientScrollX = 0.5f;
    float m_gradientScrollY = -0.125f;
};
