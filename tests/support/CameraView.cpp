/*
 * Composes a camera pose on a pushed matrix, so the caller's model-view survives.
 */
#include "CameraView.h"

#include "GLMatrix.h"

namespace zztest {

std::array<float, 16> cameraView(float x, float y, float z, float pitch, float heading)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Each call multiplies on the right, so points are translated first and pitched last.
    glRotatef(pitch, 1, 0, 0);
    glRotatef(heading, 0, 1, 0);
    glTranslatef(-x, -y, -z);
    const std::array<float, 16> m = glMatrix(GL_MODELVIEW_MATRIX);
    glPopMatrix();
    return m;
}

}  // namespace zztest
