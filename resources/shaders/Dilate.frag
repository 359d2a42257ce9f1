// Dilation: the brightest texel of each 3 x 3 neighbourhood, which thickens and softens the edges.
uniform sampler2D Texture;
uniform float viewportStep;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 m = vec3(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            m = max(m, texture2D(Texture, uv + vec2(float(x), float(y)) * viewportStep).rgb);
    vec3 c = texture2D(Texture, uv).rgb;
    gl_FragColor = vec4(mix(c, m, 0.5), 1.0);
}
