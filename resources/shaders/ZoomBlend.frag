// Radial blur pass: the image zoomed about the centre by zoom_factor, scaled by multiply, with
// the pass's alpha (clamped to 0..1, so a fading pass never adds negative light).
uniform sampler2D Texture;
uniform float zoom_factor;
uniform float alpha;
uniform float multiply;

void main()
{
    vec2 uv = (gl_TexCoord[0].st - 0.5) / max(zoom_factor, 0.0001) + 0.5;
    vec3 c = texture2D(Texture, uv).rgb * multiply;
    gl_FragColor = vec4(c, clamp(alpha, 0.0, 1.0));
}
