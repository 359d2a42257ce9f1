/*
 * Allocates empty buffers from counts and component sizes, then lets callers fill them element by
 * element. The constructor hands the sizes to VBO and creates the storage; the caller maps a
 * buffer, uses the setters, unmaps it and draws with the inherited methods. Each setter asks
 * fits() before writing through the mapped pointer and reports a refusal through overflow(). These
 * checks know only the sizes, not whether the buffer is mapped.
 */
#include "zazever/gl/VBODynamic.h"

#include <iostream>

VBODynamic::VBODynamic(int numVertices, int vertexSize, int colorSize, int normalSize,
                       int texCoordSize, int verticesPerPolygon, int numPolygons)
    : VBO(numVertices, vertexSize, colorSize, normalSize, texCoordSize, verticesPerPolygon,
          numPolygons)
{
    createBuffers();
}

void VBODynamic::createBuffers()
{
    const GLsizeiptr f = sizeof(float);
    // The null data reserves storage without filling it. Existing names are overwritten, so
    // release() must come before another call.
    if (m_vertexSize != 0) {
        m_vertexBuffer = createBuffer(GL_ARRAY_BUFFER, m_numVertices * m_vertexSize * f, nullptr);
    }
    if (m_colorSize != 0) {
        m_colorBuffer = createBuffer(GL_ARRAY_BUFFER, m_numVertices * m_colorSize * f, nullptr);
    }
    if (m_normalSize != 0) {
        m_normalBuffer = createBuffer(GL_ARRAY_BUFFER, m_numVertices * m_normalSize * f, nullptr);
    }
    if (m_texCoordSize != 0) {
        m_texCoordBuffer =
            createBuffer(GL_ARRAY_BUFFER, m_numVertices * m_texCoordSize * f, nullptr);
    }
    if (m_verticesPerPolygon != 0) {
        m_indexBuffer = createBuffer(GL_ELEMENT_ARRAY_BUFFER,
                                     GLsizeiptr(m_numPolygons) * m_verticesPerPolygon * 4, nullptr);
    }
}

// Element i of stride components starts at p = i * stride; it is taken when p lies within the
// first limit values and all `written` values from p fit in the buffer of `length` values. The
// second test keeps a four-value write (or a three-value one on a smaller stride) inside it.
static bool fits(int i, int stride, long long limit, int written, long long length)
{
    // A negative index needs its own test: i = -1 with stride 3 gives p = -3, which would pass
    // both comparisons below.
    if (i < 0) {
        return false;
    }
    const long long p = (long long)i * stride;
    // With 10 elements of stride 3 the length is 30. Writing four values at i = 9 would end at 27
    // + 4 = 31 and is refused. An absent array has length 0, so every index is refused.
    return p < limit && p + written <= length;
}

static void overflow(const char* setter, int i)
{
    std::cout << "VBODynamic::" << setter << "(" << i << ") overflow!" << std::endl;
}

void VBODynamic::setVertex(int i, float x, float y, float z)
{
    const long long length = (long long)m_vertexSize * m_numVertices;
    if (!fits(i, m_vertexSize, length, 3, length)) {
        overflow("setVertex", i);
        return;
    }
    float* p = m_vertexData + (long long)i * m_vertexSize;
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

void VBODynamic::setColor(int i, float r, float g, float b)
{
    const long long length = (long long)m_colorSize * m_numVertices;
    if (!fits(i, m_colorSize, length, 3, length)) {
        overflow("setColor", i);
        return;
    }
    // With a colour size of 4, the alpha value keeps whatever it held before.
    float* p = m_colorData + (long long)i * m_colorSize;
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

void VBODynamic::setColor(int i, float r, float g, float b, float a)
{
    const long long length = (long long)m_colorSize * m_numVertices;
    if (!fits(i, m_colorSize, length, 4, length)) {
        overflow("setColor", i);
        return;
    }
    float* p = m_colorData + (long long)i * m_colorSize;
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

void VBODynamic::setPolygon(int i, int a, int b, int c)
{
    const long long length = (long long)m_verticesPerPolygon * m_numPolygons;
    // The stride is 3 whatever m_verticesPerPolygon is, so i names polygon i only in a triangle
    // buffer.
    if (!fits(i, 3, 3LL * m_numPolygons, 3, length)) {
        overflow("setPolygon", i);
        return;
    }
    GLuint* p = m_indexData + 3LL * i;
    p[0] = GLuint(a);
    p[1] = GLuint(b);
    p[2] = GLuint(c);
}

void VBODynamic::setPolygon(int i, int a, int b, int c, int d)
{
    const long long length = (long long)m_verticesPerPolygon * m_numPolygons;
    // The length test uses the real buffer size: with 10 triangles it is 30, so i = 7 starts at 28
    // and is refused although 28 is below the limit of 40.
    if (!fits(i, 4, 4LL * m_numPolygons, 4, length)) {
        overflow("setPolygon", i);
        return;
    }
    GLuint* p = m_indexData + 4LL * i;
    p[0] = GLuint(a);
    p[1] = GLuint(b);
    p[2] = GLuint(c);
    p[3] = GLuint(d);
}
