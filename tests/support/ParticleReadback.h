#pragma once
// GL test support: what a ParticleSystem's buffers hold, read back through a read-only map, so
// effect tests can check the positions and colours an effect wrote. The buffer is unmapped again;
// a map that fails fails the calling test and yields an empty list.
#include "zazever/base/Vector3f.h"

#include <vector>

class ParticleSystem;

namespace zztest {

std::vector<Vector3f> particlePositions(ParticleSystem& particles);
std::vector<Vector3f> particleColours(ParticleSystem& particles);

}  // namespace zztest
