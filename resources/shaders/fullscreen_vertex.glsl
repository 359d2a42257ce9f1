// Vertex stage of every full-screen pass: the quad's corners and texture coordinates as given.
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
