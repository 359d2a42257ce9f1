// Fifteen taps along `stepUV`, weighted by the kernel image (texel j = weight at distance j).
vec3 gaussianBlur(sampler2D image, sampler2D weights, vec2 uv, vec2 stepUV)
{
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int i = -7; i <= 7; ++i) {
        float w = texture2D(weights, vec2((abs(float(i)) + 0.5) / 8.0, 0.5)).r;
        sum += texture2D(image, uv + stepUV * float(i)).rgb * w;
        total += w;
    }
    return sum / max(total, 0.0001);
}
