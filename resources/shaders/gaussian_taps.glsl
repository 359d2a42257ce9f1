// Fifteen taps along `stepUV`, weighted by the kernel image (texel j = weight at distance j).
// The weights are the same for every pixel, so the vertex stage reads them once per corner
// (gaussianWeights) and hands them over in two vectors: distances 0-3 and 4-7.
varying vec4 kernelNear;
varying vec4 kernelFar;

#ifdef GAUSSIAN_VERTEX
void gaussianWeights(sampler2D weights)
{
    kernelNear = vec4(texture2DLod(weights, vec2(0.5 / 8.0, 0.5), 0.0).r,
                      texture2DLod(weights, vec2(1.5 / 8.0, 0.5), 0.0).r,
                      texture2DLod(weights, vec2(2.5 / 8.0, 0.5), 0.0).r,
                      texture2DLod(weights, vec2(3.5 / 8.0, 0.5), 0.0).r);
    kernelFar = vec4(texture2DLod(weights, vec2(4.5 / 8.0, 0.5), 0.0).r,
                     texture2DLod(weights, vec2(5.5 / 8.0, 0.5), 0.0).r,
                     texture2DLod(weights, vec2(6.5 / 8.0, 0.5), 0.0).r,
                     texture2DLod(weights, vec2(7.5 / 8.0, 0.5), 0.0).r);
}
#else
vec3 gaussianBlur(sampler2D image, vec2 uv, vec2 stepUV)
{
    vec3 sum = texture2D(image, uv).rgb * kernelNear.x;
    for (int i = 1; i <= 7; ++i) {
        float w = i < 4 ? kernelNear[i] : kernelFar[i - 4];
        sum += (texture2D(image, uv + stepUV * float(i)).rgb + texture2D(image, uv - stepUV * float(i)).rgb) * w;
    }
    float total = kernelNear.x + 2.0 * (kernelNear.y + kernelNear.z + kernelNear.w + dot(kernelFar, vec4(1.0)));
    return sum / max(total, 0.0001);
}
#endif
