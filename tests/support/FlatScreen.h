#pragma once
// The plain 2D start most drawing tests want: the whole test window as viewport, identity
// projection and model-view (model-view left current), no depth test, and the colour buffer
// cleared to opaque black. Lighting, textures and shaders are left as they are.
namespace zztest {

void flatBlackScreen();

}  // namespace zztest
