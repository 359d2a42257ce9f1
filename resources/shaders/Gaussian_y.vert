// A full-screen pass that also reads the blur kernel's weights for the fragment stage.
#define GAUSSIAN_VERTEX
#include gaussian_taps.glsl

uniform sampler2D kernel;

void main()
{
    gaussianWeights(kernel);
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
