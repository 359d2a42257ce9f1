// Grading helpers. Every control is neutral at 0.0, so a parameter track without keys leaves
// the picture as it is.
vec3 brightnessContrast(vec3 c, float brightness, float contrast)
{
    return (c - 0.5) * (1.0 + contrast) + 0.5 + brightness;
}

float luminance(vec3 c)
{
    return dot(c, vec3(0.299, 0.587, 0.114));
}

// Places a texture over the screen: `position` is the texture's centre in screen coordinates
// (0..1), and the texture covers 1 / scale of the screen on each axis.
vec2 placeOnScreen(vec2 screenUV, vec2 position, vec2 scale)
{
    return (screenUV - position) * scale + 0.5;
}

float insideUnitSquare(vec2 uv)
{
    vec2 s = step(vec2(0.0), uv) * step(uv, vec2(1.0));
    return s.x * s.y;
}
