#pragma once
// Test support: keys for an effect's own parameter tracks, found by track name, so effect tests
// can drive a parameter without track data files. getValue needs VLMZazever::tracks set (a
// TrackManager of the test's own) for the row rate.
#include <string>
#include <vector>

class Effect;

namespace zztest {

// The names of the effect's parameter tracks, in creation order.
std::vector<std::string> trackNames(const Effect& effect);

// Adds a step key of the value at the row to the effect's track of that name; a missing name
// fails the calling test. A single key at row 0 holds the value for every time.
void keyTrack(Effect& effect, const std::string& name, float value, unsigned row = 0);

// The same with a linear key: the value is approached from the key before.
void keyLinear(Effect& effect, const std::string& name, float value, unsigned row);

}  // namespace zztest
