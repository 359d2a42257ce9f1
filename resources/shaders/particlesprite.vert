// Point sprites: PointSize in pixels at a distance of 3 units, smaller further away. A Time of
// 0 or more lets the sprites pulse; the show draws with -1 (steady).
uniform float PointSize;
uniform float Time;

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    float pulse = Time < 0.0 ? 1.0 : 0.85 + 0.15 * sin(Time * 0.005 + gl_Vertex.x * 3.0);
    gl_PointSize = clamp(PointSize * pulse * 3.0 / max(-eye.z, 1.0), 0.0, 256.0);
    gl_FrontColor = gl_Color;
    gl_Position = gl_ProjectionMatrix * eye;
}
