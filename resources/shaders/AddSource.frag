// Fluid: destination + source x time_step (the sources feed the field at the track's rate).
// In this show the source is the field's own previous state, so a rate above zero compounds from
// frame to frame. Each channel's gain is damped by its size: a field that keeps feeding on itself
// settles at a magnitude of about 1 instead of growing without bound. A rate of 0 leaves the
// destination exactly as it is.
uniform sampler2D source;
uniform sampler2D destination;
uniform float time_step;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 fed = texture2D(destination, uv) + texture2D(source, uv) * time_step;
    gl_FragColor = fed / (1.0 + time_step * abs(fed));
}
