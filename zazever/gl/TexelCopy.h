#pragma once
// Passes that draw a texture texel for texel onto a target of its own size (and read their
// neighbours whole texels away) sample every texel at its centre, where linear filtering returns
// the texel itself. Nearest sampling gives them the same picture for a quarter of the texel reads,
// which on a software rasteriser is most of a copy's cost; a plain copy of that kind needs no
// pass at all.
class FBO;
class Texture;

// True when every pixel of `target` lands on a texel centre of `source`: both are the same size.
bool texelForTexel(const FBO* source, const FBO* target);

// What binding `destination` and drawing `source` over it with FBO::draw gives when no shader is
// bound and blending and depth testing are off (the colour texture replaces what is there; a
// copy is never held back by the destination's depth buffer): `destination` bound and
// holding the colour of `source`. When the two are the same size the texels are copied within the
// GL instead of drawn, which on a software rasteriser saves a pass of its own (a wake of every
// rasteriser thread) and most of its cost. An incomplete `source` leaves `destination` as it is,
// as FBO::draw does.
void copyOnto(FBO* source, FBO* destination);

// Samples `texture` with nearest filtering while in scope, when `exact` says the pass reads it
// texel for texel; linear filtering again afterwards (the filter the render targets are made with).
class NearestSampling {
public:
    NearestSampling(Texture* texture, bool exact);
    ~NearestSampling();
    NearestSampling(const NearestSampling&) = delete;
    NearestSampling& operator=(const NearestSampling&) = delete;

private:
    Texture* m_texture;  // null when nothing was changed
};
