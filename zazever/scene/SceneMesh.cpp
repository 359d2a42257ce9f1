/*
 * Keeps one mesh in GL buffers and draws it through client arrays. The create calls upload the
 * data and record the counts and sizes that bind, draw and unbind later branch on: a zero size
 * skips that array, a zero triangle count selects drawing without indices. render runs all three
 * steps for a single draw; a caller that draws the mesh repeatedly can bind once, call draw per
 * copy, then unbind.
 */
#include "zazever/scene/SceneMesh.h"

#include <cstdint>

namespace {

// With a buffer bound, GL reads the pointer argument as a byte offset into it; intptr_t brings the
// int to pointer size first.
const GLvoid* bufferOffset(int bytes)
{
    return reinterpret_cast<const GLvoid*>(static_cast<intptr_t>(bytes));
}

}  // namespace

SceneMesh::SceneMesh()
    : vertexBuffer(0),
      indexBuffer(0),
      vertexCount(0),
      triangleCount(0),
      positionSize(0),
      normalSize(0),
      texcoordSize(0),
      stride(0),
      id(0)
{
}

// Needs the GL context current. Zero marks a buffer that was never created.
SceneMesh::~SceneMesh()
{
    if (vertexBuffer != 0) {
        glDeleteBuffers(1, &vertexBuffer);
    }
    if (indexBuffer != 0) {
        glDeleteBuffers(1, &indexBuffer);
    }
}

void SceneMesh::createVertexBuffer(int count, int posSize, int nrmSize, int texSize,
                                   const float* data)
{
    vertexCount = count;
    positionSize = posSize;
    normalSize = nrmSize;
    texcoordSize = texSize;
    // Bytes per vertex: sizes 3, 3 and 2 give 4 * 8 = 32, with normals at byte 12 and texture
    // coordinates at byte 24.
    stride = 4 * (positionSize + normalSize + texcoordSize);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * stride, data, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SceneMesh::createIndexBuffer(int count, const unsigned int* indices)
{
    triangleCount = count;
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Three 4-byte indices make 12 bytes per triangle. The cast comes first so the product is not
    // computed in int.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 12, indices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void SceneMesh::bind()
{
    // Must precede the pointer calls, as each of them records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    if (positionSize > 0) {
        glVertexPointer(positionSize, GL_FLOAT, stride, bufferOffset(0));
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    int offset = positionSize * 4;
    if (normalSize > 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, bufferOffset(offset));
        offset += normalSize * 4;
    }
    if (texcoordSize > 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTexture(GL_TEXTURE0);
        glTexCoordPointer(texcoordSize, GL_FLOAT, stride, bufferOffset(offset));
    }
    if (triangleCount > 0) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    }
}

void SceneMesh::unbind()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    if (normalSize > 0) {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    if (texcoordSize > 0) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (triangleCount > 0) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

// Expects bind to have run: both paths read the arrays it set, and the indexed one its index
// buffer.
void SceneMesh::draw()
{
    if (positionSize <= 0) {
        return;
    }
    if (triangleCount <= 0) {
        glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    } else {
        glDrawElements(GL_TRIANGLES, triangleCount * 3, GL_UNSIGNED_INT, bufferOffset(0));
    }
}

void SceneMesh::render()
{
    bind();
    draw();
    unbind();
}

void SceneMesh::drawWireframe()
{
    bind();
    if (positionSize > 0 && triangleCount > 0) {
        // Indices a b c d e f give the lines a-b, c-d and e-f.
        glDrawElements(GL_LINES, triangleCount * 3, GL_UNSIGNED_INT, bufferOffset(0));
    }
    unbind();
}

int SceneMesh::getId() const
{
    return id;
}

void SceneMesh::setId(int i)
{
    id = i;
}

std::string SceneMesh::getName() const
{
    return name;
}

void SceneMesh::setName(const std::string& n)
{
    name = n;
}

Vector3f SceneMesh::getBoundsMin() const
{
    return boundsMin;
}

Vector3f SceneMesh::getBoundsMax() const
{
    return boundsMax;
}

void SceneMesh::setBoundsMin(float x, float y, float z)
{
    boundsMin.set(x, y, z);
}

void SceneMesh::setBoundsMax(float x, float y, float z)
{
    boundsMax.set(x, y, z);
}

int SceneMesh::getVertexCount() const
{
    return vertexCount;
}

int SceneMesh::getStride() const
{
    return stride;
}
