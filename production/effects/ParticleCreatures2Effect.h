#pragma once
// ParticleCreatures2Effect: a star-shaped creature of 7200 point sprites. Twelve wavy strands of
// 100 points radiate from a centre in a plane; six copies of that star, turned about the vertical
// axis by 30 degrees each, make its body. The shape is built once from Perlin noise in init.
// Every frame each point is turned by the rotation tracks read at a time that lags behind the
// frame time in proportion to the point's distance from the centre (`delay` milliseconds per
// unit), so the outer parts follow the inner ones. It is drawn at up to two positions: `active1`
// at (pos_x, pos_y, pos_z), `active2` translated further by (pos_x2, pos_y2, pos_z2).
//
// BrivaneResources registers the class, creates the instance "particle_creatures2_effect" and
// fills the resource members below from the pools, which own them. draw binds and marks no FBO:
// the creature goes into whatever framebuffer, viewport and matrices are current; the target only
// sizes the points (3 % of its width, so 0 on the screen). The model-view is put back afterwards.
//
// The first point of every strand sits at the centre: its noise offsets would sample the noise at
// an infinite coordinate. A delayed time before the start of the show is read as time 0.
#include "production/effects/DelayedRotation.h"
#include "zazever/timeline/Effect.h"
#include "zazever/base/Vector3f.h"

#include <memory>
#include <vector>

class ParticleSystem;

class ParticleCreatures2Effect : public Effect {
public:
    ParticleCreatures2Effect();
    ~ParticleCreatures2Effect() override;

    void update(unsigned timeMs) override;
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    void postDraw(unsigned timeMs) override;
    void init() override;
    Effect* create() override;
    void createTracks() override;

    // Not owned; set by the production's definition, never null while drawing.
    Shader* particlesprite_shader = nullptr;
    Texture* particle2 = nullptr;  // the sprite image
    Texture* particle3 = nullptr;  // held, not drawn with

protected:
    std::vector<Vector3f> m_restPoints;         // the shape at rest, in creation order
    ParticleSystem* m_particles = nullptr;      // owned; one particle per rest point
    float m_grey = 0.0f;                        // intensity of the current frame
    std::unique_ptr<DelayedRotation> m_rotation;  // made with the first draw

private:
    TrackInterpolate* m_intensity = nullptr;
    TrackInterpolate* m_posX = nullptr;
    TrackInterpolate* m_posY = nullptr;
    TrackInterpolate* m_posZ = nullptr;
    TrackInterpolate* m_delay = nullptr;  // milliseconds of lag per unit of distance
    TrackInterpolate* m_active1 = nullptr;
    TrackInterpolate* m_active2 = nullptr;
    TrackInterpolate* m_posX2 = nullptr;  // added to the first position
    TrackInterpolate* m_posY2 = nullptr;
    TrackInterpolate* m_posZ2 = nullptr;
    TrackInterpolate* m_rotX = nullptr;  // degrees
    TrackInterpolate* m_rotY = nullptr;
    TrackInterpolate* m_rotZ = nullptr;
};
