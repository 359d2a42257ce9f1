// Fluid: a velocity image (0.5 = still) to signed velocities in field widths per unit of time.
// The gain keeps a seeded logo readable for a few seconds before the flow takes it apart.
uniform sampler2D source;

const float gain = 0.5;

void main()
{
    float v = (texture2D(source, gl_TexCoord[0].st).r - 0.5) * gain;
    gl_FragColor = vec4(v, 0.0, 0.0, 1.0);
}
