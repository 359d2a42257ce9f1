// The fluid over the picture: the density field (source0, any positive value) placed at
// `position` and sized by `scale`, faded out towards its border, tone-mapped and added to the
// background (source1).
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
    vec2 fluidUV = placeOnScreen(uv, position, scale);
    // The field's border fades out, so density that reaches the edge shows no hard square.
    vec2 edge = smoothstep(0.0, 0.06, fluidUV) * smoothstep(0.0, 0.06, 1.0 - fluidUV);
    vec3 density = max(texture2D(source0, fluidUV).rgb, 0.0) * insideUnitSquare(fluidUV) * edge.x * edge.y;
    vec3 glow = 1.0 - exp(-density * 1.5);
    vec3 background = texture2D(source1, uv).rgb * source1_opacity;
    gl_FragColor = vec4(background + glow * source0_opacity, 1.0);
}
