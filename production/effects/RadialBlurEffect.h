#pragma once
// RadialBlurEffect: blurs the picture in `staging0` outward from the centre. Thirty passes
// through `zoom_blend`, each zooming the picture a little more (1 + i/30) and fading it
// (1 - i/num_passes), are alpha-blended into the small buffer `blury`; `blurx` carries the
// accumulated result into the next pass. `screen` then combines the blur with an unblurred copy
// (`offscreen0`) into the target.
//
// BrivaneResources registers the class, creates the instance "radial_blur_effect" and fills the
// resource members below from the pools, which own them. The pass count is always 30:
// "num_passes" only sets how fast the alpha falls. `blury` is cleared at the start of every draw,
// so no frame sees the previous frame's blur; nothing is marked dirty. Blending is disabled after
// a draw; depth test and culling are left as they are.
#include "zazever/timeline/Effect.h"

class RadialBlurEffect : public Effect {
public:
    static const int kPasses = 30;

    RadialBlurEffect();
    ~RadialBlurEffect() override;

    void update(unsigned timeMs) override;
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    void postDraw(unsigned timeMs) override;
    void init() override;
    Effect* create() override;
    void createTracks() override;

    // Not owned; set by the production's definition, never null while drawing.
    Shader* zoom_blend = nullptr;  // the accumulation passes
    Shader* screen = nullptr;      // combines blur and copy
    FBO* staging0 = nullptr;       // the input picture
    FBO* offscreen0 = nullptr;     // unblurred copy of the input
    FBO* blurx = nullptr;          // what each pass zooms
    FBO* blury = nullptr;          // the accumulation buffer

private:
    TrackInterpolate* m_numPasses = nullptr;  // sets the alpha step only; expected positive
    TrackInterpolate* m_multiply = nullptr;

    // Set afresh at the start of every draw; nothing carries over between frames.
    float m_zoomFactor = 0.0f;
    float m_zoomStep = 0.0f;
    float m_alpha = 1.0f;
    float m_alphaStep = 0.0f;
};
