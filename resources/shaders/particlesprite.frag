// Each sprite is the particle image tinted by the point's colour (drawn with additive blending).
uniform sampler2D particle;

void main()
{
    vec4 t = texture2D(particle, gl_TexCoord[0].st);
    gl_FragColor = vec4(gl_Color.rgb * t.rgb, t.a * gl_Color.a);
}
