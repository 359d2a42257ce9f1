#include "EffectTrackKeys.h"

#include "zazever/Effect.h"
#include "zazever/KeyframeInterpolate.h"
#include "zazever/TrackInterpolate.h"

#include <gtest/gtest.h>

namespace zztest {

std::vector<std::string> trackNames(const Effect& effect)
{
    std::vector<std::string> names;
    for (int i = 0; i < effect.getNumTracks(); ++i)
        names.push_back(effect.getTrack(i)->getName());
    return names;
}

void keyTrack(Effect& effect, const std::string& name, float value, unsigned row)
{
    for (int i = 0; i < effect.getNumTracks(); ++i) {
        TrackInterpolate* track = effect.getTrack(i);
        if (track->getName() == name) {
            track->addKeyframe(new KeyframeInterpolate(row, INTERPOLATION_STEP, value));
            return;
        }
    }
    ADD_FAILURE() << "the effect has no track '" << name << "'";
}

}  // namespace zztest
