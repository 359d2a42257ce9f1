// Copies an image unchanged.
uniform sampler2D Texture;

void main()
{
    gl_FragColor = texture2D(Texture, gl_TexCoord[0].st);
}
