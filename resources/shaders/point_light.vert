varying vec3 normal;
varying vec3 eyePos;
varying vec2 floorPos;

void main()
{
    normal = normalize(gl_NormalMatrix * gl_Normal);
    eyePos = (gl_ModelViewMatrix * gl_Vertex).xyz;
    floorPos = gl_Vertex.xz;
    gl_Position = ftransform();
}
