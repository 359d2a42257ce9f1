// Brightness and contrast of an image.
#include color_grading.glsl

uniform sampler2D source;
uniform float brightness;
uniform float contrast;

void main()
{
    vec4 c = texture2D(source, gl_TexCoord[0].st);
    gl_FragColor = vec4(brightnessContrast(c.rgb, brightness, contrast), c.a);
}
