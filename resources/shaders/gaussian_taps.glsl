// Fifteen taps along `stepUV`, weighted by the kernel image (texel j = weight at distance j).
// Everything here runs in the fragment stage: OpenGL 2.0 lets a GPU offer no texture reads in
// the vertex stage, and many report none (others only for float formats). The eight weights are
// read once per pixel, not once per tap, and the taps are written out one by one: a GPU of that
// class cannot index a vector with a loop counter, and its compiler need not unroll the loop.
vec3 gaussianBlur(sampler2D image, sampler2D weights, vec2 uv, vec2 stepUV)
{
    vec4 near = vec4(texture2D(weights, vec2(0.5 / 8.0, 0.5)).r, texture2D(weights, vec2(1.5 / 8.0, 0.5)).r,
                     texture2D(weights, vec2(2.5 / 8.0, 0.5)).r, texture2D(weights, vec2(3.5 / 8.0, 0.5)).r);
    vec4 far = vec4(texture2D(weights, vec2(4.5 / 8.0, 0.5)).r, texture2D(weights, vec2(5.5 / 8.0, 0.5)).r,
                    texture2D(weights, vec2(6.5 / 8.0, 0.5)).r, texture2D(weights, vec2(7.5 / 8.0, 0.5)).r);
    vec3 sum = texture2D(image, uv).rgb * near.x;
    sum += (texture2D(image, uv + stepUV).rgb + texture2D(image, uv - stepUV).rgb) * near.y;
    sum += (texture2D(image, uv + stepUV * 2.0).rgb + texture2D(image, uv - stepUV * 2.0).rgb) * near.z;
    sum += (texture2D(image, uv + stepUV * 3.0).rgb + texture2D(image, uv - stepUV * 3.0).rgb) * near.w;
    sum += (texture2D(image, uv + stepUV * 4.0).rgb + texture2D(image, uv - stepUV * 4.0).rgb) * far.x;
    sum += (texture2D(image, uv + stepUV * 5.0).rgb + texture2D(image, uv - stepUV * 5.0).rgb) * far.y;
    sum += (texture2D(image, uv + stepUV * 6.0).rgb + texture2D(image, uv - stepUV * 6.0).rgb) * far.z;
    sum += (texture2D(image, uv + stepUV * 7.0).rgb + texture2D(image, uv - stepUV * 7.0).rgb) * far.w;
    float total = near.x + 2.0 * (near.y + near.z + near.w + dot(far, vec4(1.0)));
    return sum / max(total, 0.0001);
}
