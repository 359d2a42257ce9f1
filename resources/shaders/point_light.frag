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
    // The eighth power by squaring: pow costs a logarithm and an exponential per pixel.
    float c = abs(sin((a + b) * 1.2));
    c *= c;
    c *= c;
    return c * c;
}

void main()
{
    float dist = length(eyePos);
    float attenuation = 1.0 / max(gl_LightSource[0].constantAttenuation
                                  + gl_LightSource[0].linearAttenuation * dist * 0.1
                                  + gl_LightSource[0].quadraticAttenuation * dist * dist, 0.2);
    vec3 n = normalize(normal);
    vec3 lit = lightColour(n, eyePos, -eyePos, min(attenuation, 1.2));
    vec3 sand = vec3(0.30, 0.38, 0.40);
    vec3 colour = sand * (0.2 + 0.8 * lit) + vec3(0.20, 0.36, 0.42) * caustics(floorPos, wave_time);
    vec3 deep = vec3(0.01, 0.06, 0.10);
    float fog = clamp(dist / 70.0, 0.0, 1.0);
    gl_FragColor = vec4(mix(colour, deep, fog * fog), 1.0);
}
