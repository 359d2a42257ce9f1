// The sea floor: lit by a lamp at the viewer (light 0's colours and attenuation), with moving
// caustics whose phase is wave_time, fading into the deep-water colour with distance.
#include lighting.glsl

uniform float wave_time;

varying vec3 normal;
varying vec3 eyePos;
varying vec2 floorPos;

float caustics(vec2 p, float t)
{
    float a = sin(p.x * 0.9 + t * 1.3) + sin(p.y * 1.1 - t * 0.9);
    float b = sin((p.x + p.y) * 0.6 + t * 0.7) + sin((p.x - p.y) * 0.8 - t * 1.1);
    return pow(abs(sin((a + b) * 1.2)), 8.0);
}

void main()
{
    float dist = length(eyePos);
    float attenuation = 1.0 / max(gl_LightSource[0].constantAttenuation
                                  + gl_LightSource[0].linearAttenuation * dist * 0.1
                                  + gl_LightSource[0].quadraticAttenuation * dist * dist, 0.2);
    vec3 n = normalize(normal);
    vec3 lit = lightColour(n, eyePos, -eyePos, min(attenuation, 2.0));
    vec3 sand = vec3(0.55, 0.62, 0.55);
    vec3 colour = sand * (0.25 + 0.75 * lit) + vec3(0.35, 0.55, 0.6) * caustics(floorPos, wave_time);
    vec3 deep = vec3(0.02, 0.10, 0.16);
    float fog = clamp(dist / 90.0, 0.0, 1.0);
    gl_FragColor = vec4(mix(colour, deep, fog * fog), 1.0);
}
