#pragma once
// Test production effect: draws a texture, scaled by its parameter track "scale", over its
// target through the "textured" shader. The definition hands it shader and texture after
// creating the instance; their pools own them.
#include "zazever/timeline/Effect.h"

class Shader;
class Texture;
class TrackInterpolate;

class TestPictureEffect : public Effect {
public:
    TestPictureEffect();
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    Effect* create() override;
    void createTracks() override;

    Shader* m_shader;    // not owned
    Texture* m_texture;  // not owned
    int m_drawCount;     // for tests

private:
    TrackInterpolate* m_scale;  // owned by the effect, then by its timeline group
};
