// Fluid projection, step 12: subtracts the pressure gradient (velocities_u_prev) from v.
#include fluid_grid.glsl

uniform sampler2D velocities_v;
uniform sampler2D velocities_u_prev;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 h = texelStep();
    float grad = texture2D(velocities_u_prev, uv + vec2(0.0, h.y)).r - texture2D(velocities_u_prev, uv - vec2(0.0, h.y)).r;
    gl_FragColor = vec4(texture2D(velocities_v, uv).r - 0.5 * grad * buffer_size, 0.0, 0.0, 1.0);
}
