// Fluid: a velocity image (0.5 = still) to signed velocities in field widths per unit of time.
uniform sampler2D source;

void main()
{
    float v = (texture2D(source, gl_TexCoord[0].st).r - 0.5) * 2.0;
    gl_FragColor = vec4(v, 0.0, 0.0, 1.0);
}
