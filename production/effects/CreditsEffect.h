#pragma once
// CreditsEffect: lays one of six credit logos over the picture in `staging0`, at a position,
// scale and opacity that its tracks drive, builds the result in `staging1` and copies that to
// the target.
//
// BrivaneResources registers the class, creates the instance "credits_effect" and fills the
// resource members below from the pools, which own them. The "index" track picks the logo: only
// the exact values 0 to 5 bind one; any other value leaves "source0" unset for that frame. The
// shader `screen_opacity` decides how the logo is placed and blended; the effect only hands it
// the values. `staging1` is marked dirty each frame drawn (so the pool clears it at frame end);
// the target is not marked.
#include "zazever/timeline/Effect.h"

class CreditsEffect : public Effect {
public:
    static const int kLogoCount = 6;

    CreditsEffect();
    ~CreditsEffect() override;

    void update(unsigned timeMs) override;
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    void postDraw(unsigned timeMs) override;
    // prepare(), then clamps every logo's wrap to the edge so its border does not repeat.
    void init() override;
    Effect* create() override;
    void createTracks() override;
    // A hook for subclasses, run first by init.
    virtual void prepare();

    // Not owned; set by the production's definition, never null while drawing.
    // Logos 0 to 5: tesk, mulo, uvok, kestrim, vellmarlogo, brivanelogo.
    Texture* m_logos[kLogoCount] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Shader* m_shader = nullptr;   // screen_opacity
    FBO* m_staging0 = nullptr;    // the background picture
    FBO* m_staging1 = nullptr;    // the work buffer

private:
    TrackInterpolate* m_index = nullptr;
    TrackInterpolate* m_xpos = nullptr;
    TrackInterpolate* m_ypos = nullptr;
    TrackInterpolate* m_scale = nullptr;
    TrackInterpolate* m_alpha = nullptr;
};
