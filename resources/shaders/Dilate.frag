// Dilation: the brightest texel of each 3 x 3 neighbourhood, which thickens and softens the edges.
uniform sampler2D Texture;
uniform float viewportStep;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 c = texture2D(Texture, uv).rgb;
    vec3 m = c;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            if (x != 0 || y != 0)
                m = max(m, texture2D(Texture, uv + vec2(float(x), float(y)) * viewportStep).rgb);
    gl_FragColor = vec4(mix(c, m, 0.5), 1.0);
}
