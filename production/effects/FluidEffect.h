#pragma once
// FluidEffect: a two-dimensional fluid on the GPU (stable fluids): a 256 x 256 RGB density field
// carried by a 64 x 64 velocity field (u and v apart), advanced once per drawn frame by adding
// sources, projecting the velocity to zero divergence with Jacobi iterations, and advecting.
// Every step is a full-screen pass into a scratch FBO, copied back into the field's FBO, so no
// pass reads the texture it renders into. The density is finally drawn over `staging0` into the
// target.
//
// The `source` track picks a logo and two velocity images (1 to 6); whenever its value changes the
// fluid is reset and reseeded. The fields persist across frames and inactive stretches: none of
// the solver's FBOs is ever marked dirty.
//
// BrivaneResources creates the instance "fluid_effect" and fills the resource members below from
// the pools, which own them. The six field members start at the FBO of their name and then swap
// roles with their `_prev` partners from step to step.
#include "zazever/timeline/Effect.h"

class FluidEffect : public Effect {
public:
    FluidEffect();
    ~FluidEffect() override;

    void update(unsigned timeMs) override;
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    void postDraw(unsigned timeMs) override;
    void init() override;
    Effect* create() override;
    void createTracks() override;

    // Not owned; set by the production's definition, never null while drawing.
    Shader* add_source_shader = nullptr;
    Shader* advect_shader = nullptr;
    Shader* project_pass0_shader = nullptr;
    Shader* project_pass1_shader = nullptr;
    Shader* project_pass2u_shader = nullptr;
    Shader* project_pass2v_shader = nullptr;
    Shader* normalize_shader = nullptr;  // velocity image to signed velocities
    Shader* screen_opacity2 = nullptr;   // the output pass
    Texture* u_source = nullptr;         // held, not used
    Texture* v_source = nullptr;         // held, not used
    Texture* u_source2 = nullptr;
    Texture* v_source2 = nullptr;
    Texture* u_source3 = nullptr;
    Texture* v_source3 = nullptr;
    Texture* tesk_small = nullptr;
    Texture* mulo_small = nullptr;
    Texture* uvok_small = nullptr;
    Texture* kestrim_small = nullptr;
    Texture* vellmarlogo_small = nullptr;
    Texture* brivanelogo_small = nullptr;
    FBO* m_densities_source = nullptr;
    FBO* m_velocities_u_source = nullptr;
    FBO* m_velocities_v_source = nullptr;
    FBO* m_densities = nullptr;
    FBO* m_densities_prev = nullptr;
    FBO* m_velocities_u = nullptr;
    FBO* m_velocities_v = nullptr;
    FBO* m_velocities_u_prev = nullptr;  // also the pressure while projecting
    FBO* m_velocities_v_prev = nullptr;  // also the divergence while projecting
    FBO* m_d_tmp = nullptr;
    FBO* m_v_tmp = nullptr;
    FBO* staging0 = nullptr;  // the picture the fluid is drawn over
    FBO* staging1 = nullptr;  // held, not used

private:
    void reset(float source);
    void loadDensity(Texture* image);
    void loadVelocityU(Texture* image);
    void loadVelocityV(Texture* image);
    // The result of each pass lands in the destination field through the scratch FBO.
    void addSource(FBO* source, FBO* destination, bool velocity);
    void advect(FBO* field, FBO* destination, FBO* u, FBO* v, bool velocity);
    void project();
    void densityStep();
    void velocityStep();
    // Binds and clears the scratch buffer of the pass kind and makes it current.
    void beginPass(bool velocity);
    // Copies the scratch buffer into the destination.
    void endPass(FBO* destination);
    static bool isSeededSource(float source);

    TrackInterpolate* m_source = nullptr;
    TrackInterpolate* m_timeStep = nullptr;
    TrackInterpolate* m_xpos = nullptr;
    TrackInterpolate* m_ypos = nullptr;
    TrackInterpolate* m_opacity = nullptr;

    float m_dt = 0.0f;         // advection step of this frame
    float m_frameTime = 0.0f;  // the frame's time, for reading time_step
    float m_currentSource = 0.0f;
    float m_previousSource = 0.0f;
    FBO* m_scratch = nullptr;  // m_d_tmp or m_v_tmp, chosen by the last pass
};
