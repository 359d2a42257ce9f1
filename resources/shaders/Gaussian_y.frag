// Vertical half of the glow's separable Gaussian blur. The kernel image holds the weights by
// distance from the centre tap (texel j, j = 0..7); taps are blur_radius texels apart. The sum
// is normalised, amplified by 1 + adjustment, then graded by brightness and contrast.
#include color_grading.glsl
#include gaussian_taps.glsl

uniform sampler2D source;
uniform sampler2D kernel;
uniform float blur_radius;
uniform float texture_size;
uniform float adjustment;
uniform float brightness;
uniform float contrast;

void main()
{
    vec3 c = gaussianBlur(source, kernel, gl_TexCoord[0].st, vec2(0.0, 1.0) * (blur_radius / max(texture_size, 1.0)));
    c *= 1.0 + adjustment;
    gl_FragColor = vec4(max(brightnessContrast(c, brightness, contrast), 0.0), 1.0);
}
