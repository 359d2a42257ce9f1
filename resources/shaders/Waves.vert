varying vec3 eyePos;

void main()
{
    eyePos = (gl_ModelViewMatrix * gl_Vertex).xyz;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
