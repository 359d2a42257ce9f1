// Credits: a logo (source0, with alpha) placed at `position` and sized by `scale`, laid over the
// background (source1) with the given opacities.
#include color_grading.glsl

uniform sampler2D source0;
uniform sampler2D source1;
uniform float source0_opacity;
uniform float source1_opacity;
uniform vec2 position;
uniform vec2 scale;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 logoUV = placeOnScreen(uv, position, scale);
    vec4 logo = texture2D(source0, logoUV) * insideUnitSquare(logoUV);
    vec3 background = texture2D(source1, uv).rgb * source1_opacity;
    float a = clamp(logo.a * source0_opacity, 0.0, 1.0);
    gl_FragColor = vec4(mix(background, logo.rgb, a), 1.0);
}
