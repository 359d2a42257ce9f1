#pragma once
// GL test support: one pixel of the bound read buffer as floats, unclamped, so that tests of
// floating-point render targets see negative and above-one values as they are stored.
#include <array>

namespace zztest {

std::array<float, 4> readPixelFloat(int x, int y);

}  // namespace zztest
