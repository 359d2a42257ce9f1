// Fluid projection, step 1: the divergence of the velocity field, as -div / 2 per grid cell
// (the right-hand side of the pressure equation).
#include fluid_grid.glsl

uniform sampler2D velocities_u;
uniform sampler2D velocities_v;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 h = texelStep();
    float du = texture2D(velocities_u, uv + vec2(h.x, 0.0)).r - texture2D(velocities_u, uv - vec2(h.x, 0.0)).r;
    float dv = texture2D(velocities_v, uv + vec2(0.0, h.y)).r - texture2D(velocities_v, uv - vec2(0.0, h.y)).r;
    gl_FragColor = vec4(-0.5 * h.x * (du + dv), 0.0, 0.0, 1.0);
}
