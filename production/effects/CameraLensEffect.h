#pragma once
// CameraLensEffect: draws nothing. While the instance "camera" is active it drives the engine's
// global camera (VLMZazever::camera) and the screen settings' field of view from its tracks, so
// the track data switches the camera flight on and off by this instance's activity.
//
// BrivaneResources registers the class and creates the instance with no resources. Values are
// passed on unclamped; when the instance stops being active, camera and field of view keep the
// last values written (nothing restores them). The projection is built from the field of view
// at the start of a frame, so a new field of view shows from the next frame; the camera pose is
// seen by effects drawn in the same frame, since the timeline updates every active instance
// before it draws any.
#include "zazever/timeline/Effect.h"

class CameraLensEffect : public Effect {
public:
    CameraLensEffect();
    ~CameraLensEffect() override;

    void update(unsigned timeMs) override;
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    void postDraw(unsigned timeMs) override;
    void init() override;
    Effect* create() override;
    void createTracks() override;
    // A hook for subclasses; nothing calls it.
    virtual void prepare();

private:
    TrackInterpolate* m_fov = nullptr;    // degrees, vertical
    TrackInterpolate* m_head = nullptr;   // degrees
    TrackInterpolate* m_pitch = nullptr;  // degrees
    TrackInterpolate* m_x = nullptr;      // world units
    TrackInterpolate* m_y = nullptr;
    TrackInterpolate* m_z = nullptr;
};
