#pragma once
// ParticleCreaturesEffect: a glowing, breathing tube of point sprites. Rings of 10 particles sit
// around a Perlin path of 220 points; each ring's radius and every particle's brightness come
// from Perlin noise (`particle_monster_anim` moves the radius noise, `particle_monster_intensity`
// scales the brightness). Each particle is turned by the rotation tracks read at a time that lags
// behind the frame time in proportion to its distance from the origin
// (`particle_monster_rot_delay` milliseconds per unit), so the creature bends as it turns. The
// whole tube is drawn four times, turned by 90 degrees about z each time.
//
// BrivaneResources registers the class, creates the instance "particle_creatures_effect" and
// fills the resource members below from the pools, which own them. draw binds and marks the
// target; points are 5 % of the target's width (0 on the screen). The model-view changes of a
// draw (scale, translation, the 90-degree turns) are left in force for later draws of the frame.
//
// Where a segment's frame cannot be built (the first segment starts at the origin, where the
// frame's cross product vanishes) its ring collapses onto the segment's start. The last path
// point gets a ring too, in the frame of the last segment, so every particle is written each
// frame. A delayed time before the start of the show is read as time 0.
#include "production/effects/DelayedRotation.h"
#include "zazever/timeline/Effect.h"

#include <libnoise/noise.h>

#include <memory>
#include <vector>

class ParticleSystem;
class PerlinPath;
class Vector3f;

class ParticleCreaturesEffect : public Effect {
public:
    ParticleCreaturesEffect();
    ~ParticleCreaturesEffect() override;

    void update(unsigned timeMs) override;
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    void postDraw(unsigned timeMs) override;
    void init() override;
    Effect* create() override;
    void createTracks() override;

    // Not owned; set by the production's definition, never null while drawing.
    Shader* particlesprite_shader = nullptr;
    Texture* particle = nullptr;   // held, not drawn with
    Texture* particle2 = nullptr;  // the sprite image

protected:
    noise::module::Perlin m_noise;          // libnoise defaults: ring radius and brightness
    PerlinPath* m_path = nullptr;           // owned, made by init: the tube's spine
    Vector3f* m_pathPoints = nullptr;       // the path's points, not owned
    ParticleSystem* m_particles = nullptr;  // owned, made by init: path length x ring size
    int m_ringSize = 0;
    int m_pathLength = 0;
    // The brightness noise of each particle (it does not change with time), made by init.
    std::vector<float> m_greys;
    std::unique_ptr<DelayedRotation> m_rotation;  // made with the first draw

private:
    TrackInterpolate* m_scale = nullptr;
    TrackInterpolate* m_anim = nullptr;  // start of the radius noise
    TrackInterpolate* m_posX = nullptr;
    TrackInterpolate* m_posY = nullptr;
    TrackInterpolate* m_posZ = nullptr;
    TrackInterpolate* m_rotateX = nullptr;  // degrees
    TrackInterpolate* m_rotateY = nullptr;
    TrackInterpolate* m_rotateZ = nullptr;
    TrackInterpolate* m_intensity = nullptr;
    TrackInterpolate* m_rotDelay = nullptr;  // milliseconds of lag per unit of distance
};
