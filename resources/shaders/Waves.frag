// The ocean surface seen from below: three scrolling normal maps bend the view of the surface
// texture and add glints; the far surface fades into the water colour.
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform sampler2D tex3;
uniform float scroll0;
uniform float scroll1;
uniform float scroll2;

varying vec3 eyePos;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 n0 = texture2D(tex0, uv * 3.0 + vec2(scroll0, scroll0 * 0.5)).rgb * 2.0 - 1.0;
    vec3 n1 = texture2D(tex1, uv * 6.0 + vec2(scroll1, 0.0)).rgb * 2.0 - 1.0;
    vec3 n2 = texture2D(tex2, uv * 11.0 + vec2(0.0, scroll2)).rgb * 2.0 - 1.0;
    vec3 n = normalize(n0 + n1 * 0.7 + n2 * 0.5);
    vec3 surface = texture2D(tex3, uv * 4.0 + n.xy * 0.08).rgb;
    // Glints: the 24th and 60th powers, by squaring (pow is far dearer per pixel).
    float g = max(n.z, 0.0);
    float g2 = g * g;
    float g4 = g2 * g2;
    float g8 = g4 * g4;
    float g16 = g8 * g8;
    float s = max(dot(n, normalize(vec3(0.3, 0.2, 1.0))), 0.0);
    float s2 = s * s;
    float s4 = s2 * s2;
    float s8 = s4 * s4;
    float s16 = s8 * s8;
    float s32 = s16 * s16;
    float glint = g16 * g8 * 0.6 + s32 * s16 * s8 * s4;
    vec3 colour = surface * 0.55 + vec3(0.6, 0.85, 1.0) * glint * 0.6;
    float fog = clamp(length(eyePos) / 110.0, 0.0, 1.0);
    gl_FragColor = vec4(mix(colour, vec3(0.01, 0.06, 0.10), fog), 1.0);
}
