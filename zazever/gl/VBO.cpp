/*
 * Copies vertex and index arrays into OpenGL buffer objects and draws them through the
 * fixed-function client arrays. The mesh constructor points the data members at the mesh's arrays
 * and upload() sends them through createBuffer(); each draw call then wraps itself in bind() and
 * unbind(). The component sizes decide which arrays are uploaded and enabled, so they must stay as
 * constructed. Mapping swaps a data pointer from the mesh's array to buffer memory. Generic
 * attribute buffers live apart in numbered slots and reach a shader only through bindAttribute().
 */
#include "zazever/gl/VBO.h"

#include "zazever/gl/Shader.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/gl/VLMMesh.h"
#include "zazever/base/VLMZazever.h"

#include <cstdint>

// The mesh's arrays are handed to OpenGL as plain floats and 32-bit indices.
static_assert(sizeof(Vector3f) == 3 * sizeof(float), "Vector3f must be 3 packed floats");
static_assert(sizeof(Vector2f) == 2 * sizeof(float), "Vector2f must be 2 packed floats");
static_assert(sizeof(int) == sizeof(GLuint), "mesh indices must be 32-bit");

VBO::VBO(int numVertices, int vertexSize, int colorSize, int normalSize, int texCoordSize,
         int verticesPerPolygon, int numPolygons)
    : m_vertexBuffer(0),
      m_colorBuffer(0),
      m_texCoordBuffer(0),
      m_normalBuffer(0),
      m_indexBuffer(0),
      m_vertexData(nullptr),
      m_normalData(nullptr),
      m_colorData(nullptr),
      m_indexData(nullptr),
      m_texCoordData(nullptr),
      m_attributeData{},
      m_attributeBuffers{},
      m_numVertices(numVertices),
      m_numPolygons(numPolygons),
      m_vertexSize(vertexSize),
      m_colorSize(colorSize),
      m_normalSize(normalSize),
      m_texCoordSize(texCoordSize),
      m_verticesPerPolygon(verticesPerPolygon)
{
}

VBO::VBO(VLMMesh* mesh)
    : VBO(mesh->getNumVertices(), 3, 0, 3, 2, mesh->getVerticesPerFace(), mesh->getNumFaces())
{
    m_vertexData = &mesh->getVertices()->x;
    // The bits are passed on unchanged, so a face still holding -1 would reach OpenGL as index
    // 4294967295. Faces, normals and texture coordinates must be complete before construction,
    // because upload() copies them at once.
    m_indexData = reinterpret_cast<GLuint*>(mesh->getIndices());
    m_normalData = &mesh->getNormals()->x;
    m_texCoordData = &mesh->getTexCoords()->u;
    upload();
}

VBO::~VBO()
{
    release();
    // release() covers only the five named buffers; the attribute slots have to be deleted
    // separately.
    for (GLuint& buffer : m_attributeBuffers) {
        if (buffer != 0) {
            glDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
}

GLuint VBO::createBuffer(GLenum target, GLsizeiptr bytes, const void* data)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, bytes, data, GL_STREAM_DRAW);
    // The check asks about whatever is bound to target, so it has to run before the binding is
    // reset. The name is returned whatever the check answers.
    validateBuffer(target, name);
    glBindBuffer(target, 0);
    return name;
}

static GLsizeiptr floatBytes(int count, int size)
{
    // The count is widened before multiplying, so the product is not limited to the range of int.
    // For example, 100 vertices of 3 components take 100 * 3 * 4 = 1200 bytes.
    return GLsizeiptr(count) * size * GLsizeiptr(sizeof(float));
}

void VBO::upload()
{
    // The buffer names are overwritten without deleting what they held, so release() must come
    // before a repeated upload.
    if (m_vertexSize != 0) {
        m_vertexBuffer = createBuffer(GL_ARRAY_BUFFER, floatBytes(m_numVertices, m_vertexSize),
                                      m_vertexData);
    }
    if (m_verticesPerPolygon != 0) {
        m_indexBuffer =
            createBuffer(GL_ELEMENT_ARRAY_BUFFER,
                         GLsizeiptr(m_numPolygons) * m_verticesPerPolygon * 4, m_indexData);
    }
    if (m_normalSize != 0) {
        m_normalBuffer = createBuffer(GL_ARRAY_BUFFER, floatBytes(m_numVertices, m_normalSize),
                                      m_normalData);
    }
    if (m_texCoordSize != 0) {
        m_texCoordBuffer = createBuffer(
            GL_ARRAY_BUFFER, floatBytes(m_numVertices, m_texCoordSize), m_texCoordData);
    }
}

void VBO::release()
{
    GLuint* names[] = {&m_vertexBuffer, &m_indexBuffer, &m_texCoordBuffer, &m_normalBuffer,
                       &m_colorBuffer};
    for (GLuint* name : names) {
        if (*name != 0) {
            glDeleteBuffers(1, name);
            *name = 0;
        }
    }
}

void VBO::bind()
{
    // Each gl...Pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so every
    // bind must directly precede its pointer call. With a buffer bound, the null pointer means
    // byte offset 0, and stride 0 means tightly packed elements.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(m_vertexSize, GL_FLOAT, 0, nullptr);
    if (m_normalSize != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, m_normalBuffer);
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, nullptr);
    }
    if (m_colorSize != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, m_colorBuffer);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(m_colorSize, GL_FLOAT, 0, nullptr);
    }
    if (m_texCoordSize != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, m_texCoordBuffer);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTexture(GL_TEXTURE0);
        glTexCoordPointer(m_texCoordSize, GL_FLOAT, 0, nullptr);
    }
}

void VBO::unbind()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    if (m_normalSize != 0) {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    if (m_texCoordSize != 0) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (m_colorSize != 0) {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    // With no buffer bound, later pointer calls elsewhere take real memory addresses again instead
    // of buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VBO::drawElements(GLenum mode, int first, int count)
{
    GLsizei indices = m_numPolygons * m_verticesPerPolygon;
    intptr_t offset = 0;
    if (first != count) {
        // A range beyond the index buffer would make OpenGL read past it.
        VLM_ASSERT(first >= 0 && count >= 0 && first + count <= m_numPolygons);
        indices = count * m_verticesPerPolygon;
        // The offset is in bytes, at 4 per index. With quads, first 2 and count 5 give 20 indices
        // starting at byte 2 * 4 * 4 = 32.
        offset = intptr_t(first) * m_verticesPerPolygon * 4;
    }
    bind();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glDrawElements(mode, indices, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    unbind();
}

void VBO::drawArrays(GLenum mode, int first, int count)
{
    if (first == count) {
        // Rewriting the request as the full range lets the same check and draw call serve both
        // cases.
        first = 0;
        count = m_numVertices;
    }
    // A range beyond the vertex buffer would make OpenGL read past it.
    VLM_ASSERT(first >= 0 && count >= 0 && first + count <= m_numVertices);
    bind();
    glDrawArrays(mode, first, count);
    unbind();
}

bool VBO::validateBuffer(GLenum target, GLuint buffer)
{
    (void)buffer;  // the size asked for is that of the buffer bound to target
    // A failed query writes nothing, so the starting 0 makes the function return false.
    GLint size = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    VLMZazever::checkGLError("VBO::validateBuffer");
    return size > 0;
}

template <typename T>
static void mapBuffer(GLenum target, GLuint buffer, GLenum access, T*& data)
{
    // The pointer is taken by reference so that float, index and untyped members can share this
    // code. A failed map returns null, which replaces the old pointer. The buffer stays bound
    // afterwards.
    glBindBuffer(target, buffer);
    data = static_cast<T*>(glMapBuffer(target, access));
}

static void unmapBuffer(GLenum target, GLuint buffer)
{
    glBindBuffer(target, buffer);
    glUnmapBuffer(target);
}

void VBO::mapVertices(GLenum access) { mapBuffer(GL_ARRAY_BUFFER, m_vertexBuffer, access, m_vertexData); }
void VBO::mapNormals(GLenum access) { mapBuffer(GL_ARRAY_BUFFER, m_normalBuffer, access, m_normalData); }
void VBO::mapColors(GLenum access) { mapBuffer(GL_ARRAY_BUFFER, m_colorBuffer, access, m_colorData); }
void VBO::mapTexCoords(GLenum access)
{
    mapBuffer(GL_ARRAY_BUFFER, m_texCoordBuffer, access, m_texCoordData);
}
void VBO::mapIndices(GLenum access)
{
    mapBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer, access, m_indexData);
}
// OpenGL refuses to draw from a buffer that is still mapped, so each map needs its unmap before
// the next draw.
void VBO::unmapVertices() { unmapBuffer(GL_ARRAY_BUFFER, m_vertexBuffer); }
void VBO::unmapNormals() { unmapBuffer(GL_ARRAY_BUFFER, m_normalBuffer); }
void VBO::unmapColors() { unmapBuffer(GL_ARRAY_BUFFER, m_colorBuffer); }
void VBO::unmapTexCoords() { unmapBuffer(GL_ARRAY_BUFFER, m_texCoordBuffer); }
void VBO::unmapIndices() { unmapBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer); }

static void checkAttributeIndex(int index)
{
    VLM_ASSERT(index >= 0 && index < VBO::kMaxAttributes);
}

// Unlike the mesh arrays, data is not remembered: getAttributePointer() gives null until the slot
// is first mapped, and a slot made again must be mapped again before its pointer is used.
void VBO::createAttribute(int index, GLsizeiptr bytes, const void* data)
{
    checkAttributeIndex(index);
    GLuint& buffer = m_attributeBuffers[index];
    if (buffer != 0) {
        glDeleteBuffers(1, &buffer);  // a slot made again replaces its buffer
    }
    buffer = createBuffer(GL_ARRAY_BUFFER, bytes, data);
}

void VBO::mapAttribute(int index, GLenum access)
{
    checkAttributeIndex(index);
    mapBuffer(GL_ARRAY_BUFFER, m_attributeBuffers[index], access, m_attributeData[index]);
}

void VBO::unmapAttribute(int index)
{
    checkAttributeIndex(index);
    unmapBuffer(GL_ARRAY_BUFFER, m_attributeBuffers[index]);
}

void* VBO::getAttributePointer(int index)
{
    checkAttributeIndex(index);
    return m_attributeData[index];
}

void VBO::bindAttribute(int index, Shader* shader, const char* name)
{
    checkAttributeIndex(index);
    const GLint location = glGetAttribLocation(shader->getProgram(), name);
    if (location < 0) {
        return;
    }
    // The pointer call captures this buffer, so a later bind() may switch GL_ARRAY_BUFFER without
    // disturbing the attribute. The buffer needs 12 bytes for each vertex drawn. unbind() does not
    // disable the attribute array.
    glBindBuffer(GL_ARRAY_BUFFER, m_attributeBuffers[index]);
    glVertexAttribPointer(GLuint(location), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(GLuint(location));
}
