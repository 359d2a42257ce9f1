// The sea floor: lit by a lamp at the viewer (light 0's colours and attenuation), with moving
// caustics whose phase is wave_time, fading into the deep-water colour with distance.
varying vec3 colour;
varying float causticPhase;
varying float fog;

void main()
{
    // The caustics are the eighth power of a sine: thin bright lines.
    float c = abs(sin(causticPhase));
    c *= c;
    c *= c;
    c *= c;
    vec3 lit = colour + vec3(0.20, 0.36, 0.42) * c;
    gl_FragColor = vec4(mix(lit, vec3(0.01, 0.06, 0.10), fog), 1.0);
}
