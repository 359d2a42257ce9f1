/*
 * Loads two recognisable matrices, runs the caller's draw and compares GL's matrices with copies
 * read beforehand.
 */
#include "MatricesPutBack.h"

#include "GLMatrix.h"

#include <gtest/gtest.h>

namespace zztest {

void expectMatricesPutBack(const std::function<void()>& draw)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    const std::array<float, 16> modelView = glMatrix(GL_MODELVIEW_MATRIX);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 10.0, 0.0, 10.0, -1.0, 1.0);
    const std::array<float, 16> projection = glMatrix(GL_PROJECTION_MATRIX);

    draw();

    // The projection was the current matrix when draw began, so draw itself must select
    // GL_MODELVIEW; one that does nothing fails here.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), modelView);
    EXPECT_EQ(glMatrix(GL_PROJECTION_MATRIX), projection);
}

}  // namespace zztest
