// Everything of the grade that varies linearly over the screen is set up here and interpolated,
// so the per-pixel work is the image, the tone curve, the grain and a single sine.
uniform vec2 gradient_scroll;
uniform float noise_offset;

varying vec2 uv;
varying float gradientPhase;
varying vec2 vignettePos;
varying vec2 grainPos;

void main()
{
    uv = gl_MultiTexCoord0.st;
    gradientPhase = (uv.x + gradient_scroll.x) * 3.1 + (uv.y + gradient_scroll.y) * 2.3;
    vignettePos = (uv - 0.5) * vec2(1.78, 1.0);
    grainPos = uv * vec2(3.2, 1.8) + vec2(noise_offset, noise_offset * 0.37);
    gl_Position = ftransform();
}
