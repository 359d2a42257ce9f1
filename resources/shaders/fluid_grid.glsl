// The velocity grid's texel size, from the side length in texels.
uniform float buffer_size;

vec2 texelStep()
{
    return vec2(1.0 / buffer_size);
}
