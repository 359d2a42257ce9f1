// The floor mesh is fine (cells under a unit), so everything smooth across a cell is worked out
// per vertex: the lamp's light, the fog, and the phase of the caustics, which the fragment stage
// only sharpens.
#include lighting.glsl

uniform float wave_time;

varying vec3 colour;
varying float causticPhase;
varying float fog;

void main()
{
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    vec3 eyePos = (gl_ModelViewMatrix * gl_Vertex).xyz;
    float dist = length(eyePos);
    float attenuation = 1.0 / max(gl_LightSource[0].constantAttenuation
                                  + gl_LightSource[0].linearAttenuation * dist * 0.1
                                  + gl_LightSource[0].quadraticAttenuation * dist * dist, 0.2);
    vec3 lit = lightColour(n, eyePos, -eyePos, min(attenuation, 1.2));
    colour = vec3(0.30, 0.38, 0.40) * (0.2 + 0.8 * lit);

    vec2 p = gl_Vertex.xz;
    float t = wave_time;
    float a = sin(p.x * 0.9 + t * 1.3) + sin(p.y * 1.1 - t * 0.9);
    float b = sin((p.x + p.y) * 0.6 + t * 0.7) + sin((p.x - p.y) * 0.8 - t * 1.1);
    causticPhase = (a + b) * 1.2;

    fog = clamp(dist / 70.0, 0.0, 1.0);
    fog *= fog;
    gl_Position = ftransform();
}
