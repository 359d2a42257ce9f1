// The final grade of the picture: brightness and contrast, a tone curve (threshold), a negative
// mix, a fade towards a colour, a slowly scrolling two-colour gradient, a vignette and film
// grain. Every control is neutral at 0.0.
#include color_grading.glsl

uniform sampler2D image;
uniform sampler2D noise;
uniform sampler1D threshold;
uniform float brightness;
uniform float contrast;
uniform float negative;
uniform float fade;
uniform vec3 fade_color;
uniform vec3 gradient_col0;
uniform vec3 gradient_col1;
uniform float vignett_radius;
uniform float noise_strength;

varying vec2 uv;
varying float gradientPhase;
varying vec2 vignettePos;
varying vec2 grainPos;

void main()
{
    vec3 c = texture2D(image, uv).rgb;
    c = clamp(brightnessContrast(c, brightness, contrast), 0.0, 1.0);
    c = vec3(texture1D(threshold, c.r).r, texture1D(threshold, c.g).g, texture1D(threshold, c.b).b);

    float g = 0.5 + 0.5 * sin(gradientPhase);
    vec3 gradient = mix(gradient_col0, gradient_col1, g);
    c += gradient * 0.12 * (1.0 - luminance(c));

    c = mix(c, 1.0 - c, clamp(negative, 0.0, 1.0));
    c = mix(c, fade_color, clamp(fade, 0.0, 1.0));

    if (vignett_radius > 0.0) {
        float d = length(vignettePos);
        c *= 1.0 - smoothstep(vignett_radius * 0.5, vignett_radius * 0.5 + 0.6, d);
    }

    // Loaded textures clamp to their edge; the grain tiles the screen, so it repeats here.
    vec3 grain = texture2D(noise, fract(grainPos)).rgb - 0.5;
    c += grain * noise_strength;
    gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
