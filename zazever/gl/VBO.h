#pragma once
// VBO: a polygon mesh in OpenGL buffer objects (positions, normals, texture coordinates, colours,
// polygon indices, and up to 16 generic attribute buffers), drawn with the fixed-function vertex
// arrays. All buffers use GL_STREAM_DRAW.
//
// The effect that makes it owns it; the destructor deletes its buffers. VBO(mesh) copies a
// VLMMesh into buffers once (3-float positions and normals, 2-float texture coordinates, the
// mesh's indices, no colours); later changes to the mesh reach the buffers only through mapping.
// The mesh is not owned; the data pointers point into it until a map. VBODynamic starts from
// sizes alone.
//
// The data pointers are the mesh's arrays after construction and mapped buffer memory after a
// map; a mapped pointer belongs to OpenGL, is valid only until the unmap and keeps its stale
// value afterwards. Main thread only, with the GL context current.
#include "zazever/base/OpenGL.h"

class Shader;
class VLMMesh;

class VBO {
public:
    static const int kMaxAttributes = 16;

    explicit VBO(VLMMesh* mesh);
    virtual ~VBO();

    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    void upload();
    // Deletes the vertex, index, texture-coordinate, normal and colour buffers.
    void release();

    // Enables and points the arrays present; GL_ARRAY_BUFFER stays bound until unbind.
    void bind();
    void unbind();
    // first == count draws every polygon; otherwise count polygons from polygon first, which
    // must lie within the mesh.
    void drawElements(GLenum mode, int first, int count);
    // first == count draws every vertex; otherwise count vertices from vertex first, which must
    // lie within the mesh.
    void drawArrays(GLenum mode, int first, int count);

    // Size check of the buffer bound to target, with the registry's GL error check under
    // "VBO::validateBuffer". True when it holds at least one byte.
    bool validateBuffer(GLenum target, GLuint buffer);

    void mapVertices(GLenum access);
    void mapNormals(GLenum access);
    void mapColors(GLenum access);
    void mapTexCoords(GLenum access);
    void mapIndices(GLenum access);  // on GL_ELEMENT_ARRAY_BUFFER
    void unmapVertices();
    void unmapNormals();
    void unmapColors();
    void unmapTexCoords();
    void unmapIndices();

    // Generic attribute buffers, index 0 to 15. createAttribute copies bytes of data (may be null).
    void createAttribute(int index, GLsizeiptr bytes, const void* data);
    void mapAttribute(int index, GLenum access);
    void unmapAttribute(int index);
    void* getAttributePointer(int index);
    // Points the shader's attribute name at buffer index as 3 floats per vertex and enables it.
    // An attribute the program lacks (or the linker dropped) is skipped.
    void bindAttribute(int index, Shader* shader, const char* name);

    float* getVertices() { return m_vertexData; }
    float* getNormals() { return m_normalData; }
    float* getTexCoords() { return m_texCoordData; }

protected:
    // For VBODynamic: every name, pointer and slot zero.
    VBO(int numVertices, int vertexSize, int colorSize, int normalSize, int texCoordSize,
        int verticesPerPolygon, int numPolygons);

    // Generates, fills (data may be null) and validates one buffer on target.
    GLuint createBuffer(GLenum target, GLsizeiptr bytes, const void* data);

    GLuint m_vertexBuffer;
    GLuint m_colorBuffer;
    GLuint m_texCoordBuffer;
    GLuint m_normalBuffer;
    GLuint m_indexBuffer;
    float* m_vertexData;
    float* m_normalData;
    float* m_colorData;
    GLuint* m_indexData;
    float* m_texCoordData;
    void* m_attributeData[kMaxAttributes];    // mapped memory
    GLuint m_attributeBuffers[kMaxAttributes];  // 0 when absent
    int m_numVertices;
    int m_numPolygons;
    int m_vertexSize;    // components per vertex; 0 = array absent
    int m_colorSize;
    int m_normalSize;
    int m_texCoordSize;
    int m_verticesPerPolygon;  // indices per polygon; 0 = no index buffer
};
