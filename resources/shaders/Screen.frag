// "Screen" blend of two images: brightens where either is bright, never darkens.
uniform sampler2D source0;
uniform sampler2D source1;

void main()
{
    vec3 a = texture2D(source0, gl_TexCoord[0].st).rgb;
    vec3 b = texture2D(source1, gl_TexCoord[0].st).rgb;
    gl_FragColor = vec4(1.0 - (1.0 - clamp(a, 0.0, 1.0)) * (1.0 - clamp(b, 0.0, 1.0)), 1.0);
}
