#pragma once
// One named float parameter of an effect (a blur radius, a camera height), animated by keys.
//
// Effect::addTrack creates it; the TrackLoader fills it with KeyframeInterpolate keys; the
// effect's TrackGroup owns it from then on, while the effect keeps reading it through its own
// member pointer. getValue needs the run's timeline (VLMZazever::tracks) for the row rate.
#include "zazever/timeline/Track.h"

#include <string>

class KeyframeInterpolate;

class TrackInterpolate : public Track {
public:
    explicit TrackInterpolate(const std::string& name);

    std::string getName() const;

    // The value at the time: 0 before the first key (whatever it holds), the last key's value at
    // and after the last key, else the curve of the key in force towards the next key.
    // One ordered search, no allocation: effects call it several times per frame.
    float getValue(unsigned timeMs) const;

    // The key in force at the row, or null at or after the last key (and before the first).
    Keyframe* findKeyframe(unsigned row);
    const Keyframe* findKeyframe(unsigned row) const;
    // Removes the key at the row, else the key in force at it.
    void removeKeyframe(unsigned row);
    // Appends the keys that shape fromRow..toRow: the one in force at fromRow, those inside,
    // and the first one after toRow.
    void getKeyframes(unsigned fromRow, unsigned toRow, std::vector<Keyframe*>& list) override;

    // The curves; t runs from 0 at a's row to 1 at b's row.
    static float interpolateLinear(const KeyframeInterpolate* a, const KeyframeInterpolate* b, double t);
    static float interpolateCosine(const KeyframeInterpolate* a, const KeyframeInterpolate* b, double t,
                                   bool easeOut);
    static float interpolateStep(const KeyframeInterpolate* a);
    static float interpolateQuadratic(const KeyframeInterpolate* a, const KeyframeInterpolate* b, double t);

private:
    std::string m_name;  // the parameter name the track data names it by
};
