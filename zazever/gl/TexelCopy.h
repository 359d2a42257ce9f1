#pragma once
// Copies between frame buffers, and the sampling that passes reading a buffer texel for texel can
// use. A pass that draws a texture onto a target of its own size (and reads its neighbours whole
// texels away) samples every texel at its centre, where linear filtering returns the texel
// itself. Nearest sampling gives it the same picture for a quarter of the texel reads, which on a
// software rasteriser is most of a pass's cost; a plain copy of that kind needs no pass at all.
class FBO;
class Texture;

// True when every pixel of `target` lands on a texel centre of `source`: both are the same size.
bool texelForTexel(const FBO* source, const FBO* target);

// Binds `destination` and gives it the colour of `source`, as binding it and drawing `source`
// over it with FBO::draw does when no shader is bound and blending is off: the colour texture
// replaces what is there, scaled to the destination's size. Depth plays no part at any size: a
// destination with a depth buffer keeps it as it was, and what an earlier copy left there never
// holds a later copy back, whatever the depth test's state (which is left as it was found). When
// the two are the same size the texels are copied within the GL instead of drawn, which on a
// software rasteriser saves a pass of its own (a wake of every rasteriser thread) and most of its
// cost. An incomplete `source` leaves `destination` as it is, as FBO::draw does.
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
