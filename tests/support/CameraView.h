#pragma once
// GL test support: the model-view a camera pose must give, built from OpenGL's own calls so a
// test compares the camera's matrices with GL's rather than with a copy of the camera's maths.
#include <array>

namespace zztest {

// Pitch about x, then heading about y (degrees), then the world moved by the negated position.
// Leaves the current model-view and the matrix mode GL_MODELVIEW.
std::array<float, 16> cameraView(float x, float y, float z, float pitch, float heading);

}  // namespace zztest
