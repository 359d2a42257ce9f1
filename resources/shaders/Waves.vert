varying float fog;

void main()
{
    fog = clamp(length((gl_ModelViewMatrix * gl_Vertex).xyz) / 110.0, 0.0, 1.0);
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
