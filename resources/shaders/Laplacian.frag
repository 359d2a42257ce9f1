// Edge pass: the scene with its Laplacian edges drawn over it in `color`, scaled by `contrast`.
uniform sampler2D Texture;
uniform float viewportStep;
uniform float contrast;
uniform vec3 color;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 c = texture2D(Texture, uv).rgb;
    vec3 sum = texture2D(Texture, uv + vec2(viewportStep, 0.0)).rgb
             + texture2D(Texture, uv - vec2(viewportStep, 0.0)).rgb
             + texture2D(Texture, uv + vec2(0.0, viewportStep)).rgb
             + texture2D(Texture, uv - vec2(0.0, viewportStep)).rgb;
    float edge = length(c * 4.0 - sum) * contrast;
    gl_FragColor = vec4(c * 0.8 + color * clamp(edge, 0.0, 1.0) * 0.35, 1.0);
}
