/*
 * Splits the two corners into a low/high pair per axis and walks the four index combinations,
 * emitting three edges in each pass, one parallel to every axis.
 */
#include "zazever/gl/BoxOutline.h"

#include "zazever/base/OpenGL.h"

void drawBoxOutline(const Vector3f& lo, const Vector3f& hi)
{
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(1.0f, 0.0f, 0.0f);
    glLineWidth(3.0f);
    const float x[2] = {lo.x, hi.x}, y[2] = {lo.y, hi.y}, z[2] = {lo.z, hi.z};
    glBegin(GL_LINES);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            // With i = 0 and j = 1 this edge runs along x at y = lo.y, z = hi.z.
            glVertex3f(x[0], y[i], z[j]);
            glVertex3f(x[1], y[i], z[j]);
            glVertex3f(x[i], y[0], z[j]);
            glVertex3f(x[i], y[1], z[j]);
            glVertex3f(x[i], y[j], z[0]);
            glVertex3f(x[i], y[j], z[1]);
        }
    }
    glEnd();
    glLineWidth(1.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
}
