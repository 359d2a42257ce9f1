#pragma once
// Test production effect: fills its target with a flat colour whose red and green parts are
// parameter tracks ("red", "green"), through the "fill" shader. The definition hands it the
// shader after creating the instance; the shader pool owns it.
#include "zazever/timeline/Effect.h"

class Shader;
class TrackInterpolate;

class TestFillEffect : public Effect {
public:
    TestFillEffect();
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    void init() override;
    Effect* create() override;
    void createTracks() override;

    Shader* m_shader;  // not owned
    int m_initCount;   // how often init ran, for tests
    int m_drawCount;

private:
    TrackInterpolate* m_red;  // owned by the effect, then by its timeline group
    TrackInterpolate* m_green;
};
