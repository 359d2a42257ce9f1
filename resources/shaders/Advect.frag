// Fluid: semi-Lagrangian advection. Velocities are in field widths per unit of time_step; each
// texel takes the value found by tracing its velocity back, with a little dissipation.
uniform sampler2D velocities_u;
uniform sampler2D velocities_v;
uniform sampler2D prev_densities;
uniform float time_step;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 velocity = vec2(texture2D(velocities_u, uv).r, texture2D(velocities_v, uv).r);
    vec2 from = uv - velocity * time_step;
    gl_FragColor = texture2D(prev_densities, from) * (1.0 - 0.02 * time_step);
}
