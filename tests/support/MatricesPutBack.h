#pragma once
// GL test support: the check that a draw which loads matrices of its own puts the caller's back.
#include <functional>

namespace zztest {

// Loads a model-view and a projection that are not the identity, runs draw, and expects both
// matrices as they were and GL_MODELVIEW as the matrix mode. The two matrices stay loaded for
// the caller's own checks; loading the identity again is the caller's.
void expectMatricesPutBack(const std::function<void()>& draw);

}  // namespace zztest
