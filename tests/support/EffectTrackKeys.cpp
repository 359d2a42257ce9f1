/*
 * Puts keyframes on an effect's parameter tracks by name. Both public key functions go through one
 * linear search and differ only in the interpolation constant they pass.
 */
#include "EffectTrackKeys.h"

#include "zazever/timeline/Effect.h"
#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/timeline/TrackInterpolate.h"

#include <gtest/gtest.h>

namespace zztest {

std::vector<std::string> trackNames(const Effect& effect)
{
    std::vector<std::string> names;
    for (int i = 0; i < effect.getNumTracks(); ++i)
        names.push_back(effect.getTrack(i)->getName());
    return names;
}

namespace {

void addKey(Effect& effect, const std::string& name, float value, unsigned row, int interpolation)
{
    for (int i = 0; i < effect.getNumTracks(); ++i) {
        TrackInterpolate* track = effect.getTrack(i);
        if (track->getName() == name) {
            // The first track of that name takes the key, and a later namesake is left alone.
            // Nothing here deletes the new keyframe.
            track->addKeyframe(new KeyframeInterpolate(row, interpolation, value));
            return;
        }
    }
    // Records a non-fatal failure, so the test carries on without the key.
    ADD_FAILURE() << "the effect has no track '" << name << "'";
}

}  // namespace

void keyTrack(Effect& effect, const std::string& name, float value, unsigned row)
{
    addKey(effect, name, value, row, INTERPOLATION_STEP);
}

void keyLinear(Effect& effect, const std::string& name, float value, unsigned row)
{
    addKey(effect, name, value, row, INTERPOLATION_LINEAR);
}

}  // namespace zztest
