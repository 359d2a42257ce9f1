// Scene objects: Blinn-Phong lighting from light 0 with the object's material.
#include lighting.glsl

varying vec3 normal;
varying vec3 eyePos;

void main()
{
    vec4 lp = gl_LightSource[0].position;
    vec3 toLight = lp.w == 0.0 ? lp.xyz : lp.xyz - eyePos;
    if (dot(toLight, toLight) == 0.0)
        toLight = -eyePos;  // a light without direction shines from the viewer
    vec3 n = normalize(gl_FrontFacing ? normal : -normal);
    gl_FragColor = vec4(lightColour(n, eyePos, toLight, 1.0), gl_FrontMaterial.diffuse.a);
}
