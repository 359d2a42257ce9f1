// The camera lens: its tracks drive the global camera and the field of view, unclamped, and the
// timeline's update-before-draw lets an effect drawn later in the frame see this frame's pose.
#include "production/effects/CameraLensEffect.h"

#include "tests/support/Death.h"
#include "tests/support/EffectTrackKeys.h"
#include "zazever/gl/Camera.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/base/VLMZazever.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CameraLens : public ::testing::Test {
protected:
    void SetUp() override
    {
        VLMZazever::tracks = &manager;
        VLMZazever::screenSettings = &settings;
        VLMZazever::camera.reset();
        lens.createTracks();
    }
    void TearDown() override
    {
        VLMZazever::camera.reset();
        VLMZazever::screenSettings = nullptr;
        VLMZazever::tracks = nullptr;
    }

    TrackManager manager;
    ScreenSettings settings;
    CameraLensEffect lens;
};

TEST_F(CameraLens, DeclaresItsSixTracksInOrder)
{
    EXPECT_EQ(zztest::trackNames(lens),
              (std::vector<std::string>{"fov", "head", "pitch", "x", "y", "z"}));
    std::unique_ptr<Effect> made(lens.create());
    EXPECT_NE(dynamic_cast<CameraLensEffect*>(made.get()), nullptr);
    EXPECT_EQ(made->getNumTracks(), 0);
}

TEST_F(CameraLens, UpdateWritesFieldOfViewPitchHeadingAndPosition)
{
    // Distinct values, some far outside any sensible range: they must arrive unclamped and each
    // in its own place.
    zztest::keyTrack(lens, "fov", 400.0f);
    zztest::keyTrack(lens, "head", -720.5f);
    zztest::keyTrack(lens, "pitch", 95.25f);
    zztest::keyTrack(lens, "x", 1.5f);
    zztest::keyTrack(lens, "y", -2.5f);
    zztest::keyTrack(lens, "z", 1e6f);

    lens.update(500);

    EXPECT_FLOAT_EQ(settings.m_fov, 400.0f);
    EXPECT_FLOAT_EQ(VLMZazever::camera.getHeading(), -720.5f);
    EXPECT_FLOAT_EQ(VLMZazever::camera.getPitch(), 95.25f);
    const Vector3f position = VLMZazever::camera.getPosition();
    EXPECT_FLOAT_EQ(position.x, 1.5f);
    EXPECT_FLOAT_EQ(position.y, -2.5f);
    EXPECT_FLOAT_EQ(position.z, 1e6f);
}

TEST_F(CameraLens, TracksWithoutKeysInForcePassZeroOn)
{
    settings.m_fov = 50.0f;
    VLMZazever::camera.setPitch(10.0f);
    VLMZazever::camera.setHeading(20.0f);
    VLMZazever::camera.setPosition(1.0f, 2.0f, 3.0f);
    // Keys only from row 20 (1000 ms) on: before them every track yields 0.
    for (const std::string& name : zztest::trackNames(lens))
        zztest::keyTrack(lens, name, 7.0f, 20);

    lens.update(999);

    EXPECT_EQ(settings.m_fov, 0.0f);
    EXPECT_EQ(VLMZazever::camera.getPitch(), 0.0f);
    EXPECT_EQ(VLMZazever::camera.getHeading(), 0.0f);
    const Vector3f position = VLMZazever::camera.getPosition();
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.y, 0.0f);
    EXPECT_EQ(position.z, 0.0f);
}

TEST_F(CameraLens, DrawingTouchesNothing)
{
    zztest::keyTrack(lens, "fov", 33.0f);
    settings.m_fov = 50.0f;
    lens.init();
    lens.draw(100, 16, nullptr);
    lens.postDraw(100);
    lens.prepare();
    EXPECT_EQ(settings.m_fov, 50.0f);
}

TEST_F(CameraLens, WithoutScreenSettingsUpdateIsABrokenInvariant)
{
    VLMZazever::screenSettings = nullptr;
    ZZ_EXPECT_DEATH_STDOUT(lens.update(0), "Assertion failed: VLMZazever::screenSettings != nullptr");
}

// Reads the global camera when the timeline draws it, as the underwater scene does.
class PoseProbe : public Effect {
public:
    void draw(unsigned, unsigned, FBO*) override
    {
        seen.push_back(VLMZazever::camera.getPosition().x);
    }
    std::vector<float> seen;
};

TrackStartStop* activeFromRowZero(int priority)
{
    TrackStartStop* track = new TrackStartStop(priority);
    track->addKeyframe(new KeyframeStartStop(0, KEYFRAME_START));
    track->addKeyframe(new KeyframeStartStop(1000, KEYFRAME_STOP));
    return track;
}

TEST_F(CameraLens, AnEffectDrawnInTheSameFrameSeesThatFramesPose)
{
    zztest::keyTrack(lens, "x", 10.0f, 0);
    zztest::keyTrack(lens, "x", 20.0f, 20);
    PoseProbe probe;
    // The probe comes first in priority order, so only the timeline's update-before-draw can
    // give it the lens's pose of this frame.
    for (auto entry : {std::make_pair(std::string("probe"), static_cast<Effect*>(&probe)),
                       std::make_pair(std::string("camera"), static_cast<Effect*>(&lens))}) {
        TrackGroup* group = new TrackGroup(entry.first);
        group->setTrack(activeFromRowZero(entry.first == "probe" ? 0 : 1));
        group->m_effect = entry.second;
        manager.addGroup(group);
    }
    manager.buildOrder();

    manager.update(0, 0, 0);
    manager.update(1000, 20, 16);

    EXPECT_EQ(probe.seen, (std::vector<float>{10.0f, 20.0f}));

    // Once the instance is no longer active, nothing restores the camera.
    manager.update(60000, 1200, 16);
    EXPECT_FALSE(manager.isEffectActive("camera"));
    EXPECT_EQ(VLMZazever::camera.getPosition().x, 20.0f);
}

}  // namespace
