// Fluid projection, steps 3 to 10: one Jacobi iteration of the pressure (source0) against the
// divergence (source1).
#include fluid_grid.glsl

uniform sampler2D source0;
uniform sampler2D source1;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 h = texelStep();
    float p = texture2D(source0, uv + vec2(h.x, 0.0)).r + texture2D(source0, uv - vec2(h.x, 0.0)).r
            + texture2D(source0, uv + vec2(0.0, h.y)).r + texture2D(source0, uv - vec2(0.0, h.y)).r;
    gl_FragColor = vec4((texture2D(source1, uv).r + p) * 0.25, 0.0, 0.0, 1.0);
}
