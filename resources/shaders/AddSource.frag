// Fluid: destination + source x time_step (the sources feed the field at the track's rate).
uniform sampler2D source;
uniform sampler2D destination;
uniform float time_step;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    gl_FragColor = texture2D(destination, uv) + texture2D(source, uv) * time_step;
}
