/*
 * Supplies pixel reads and error checks for GL tests. The fixture drains pending errors before and
 * after each test, so an error is charged to the test that raised it.
 */
#include "GLTest.h"

#include <ostream>

namespace zztest {

std::ostream& operator<<(std::ostream& os, const RGBA& c)
{
    return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

RGBA readPixel(int x, int y)
{
    RGBA c{0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
    return c;
}

GLenum takeGLError()
{
    GLenum first = glGetError();
    // More than one error flag can be pending; the bound ends the loop if glGetError never reports
    // GL_NO_ERROR.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return first;
}

void GLTest::SetUp()
{
    ASSERT_EQ(takeGLError(), GLenum(GL_NO_ERROR)) << "a GL error was pending before the test";
}

void GLTest::TearDown()
{
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR)) << "the test left a GL error behind";
}

}  // namespace zztest
