/*
 * Samples six tracks at the frame's time and writes the results to shared engine state, the global
 * camera and the screen settings. All the work happens in update; the drawing hooks are empty.
 */
#include "production/effects/CameraLensEffect.h"

#include "zazever/gl/Camera.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/base/VLMZazever.h"

CameraLensEffect::CameraLensEffect() = default;

CameraLensEffect::~CameraLensEffect() = default;

void CameraLensEffect::update(unsigned timeMs)
{
    // The run's settings exist from the video set-up on, long before the timeline runs.
    VLM_ASSERT(VLMZazever::screenSettings != nullptr);
    VLMZazever::screenSettings->m_fov = m_fov->getValue(timeMs);
    Camera& camera = VLMZazever::camera;
    camera.setPitch(m_pitch->getValue(timeMs));
    camera.setHeading(m_head->getValue(timeMs));
    camera.setPosition(m_x->getValue(timeMs), m_y->getValue(timeMs), m_z->getValue(timeMs));
}

void CameraLensEffect::draw(unsigned, unsigned, FBO*) {}

void CameraLensEffect::postDraw(unsigned) {}

void CameraLensEffect::init() {}

void CameraLensEffect::prepare() {}

Effect* CameraLensEffect::create()
{
    return new CameraLensEffect();
}

void CameraLensEffect::createTracks()
{
    // Ties each track name to the member that update reads through. Update checks none of the six
    // pointers, so this has to run before the first update.
    addTrack("fov", &m_fov);
    addTrack("head", &m_head);
    addTrack("pitch", &m_pitch);
    addTrack("x", &m_x);
    addTrack("y", &m_y);
    addTrack("z", &m_z);
}
