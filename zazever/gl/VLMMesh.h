#pragma once
// VLMMesh: a polygon mesh built in memory by code, with a fixed number of vertices and of faces of
// three or four vertices each. It keeps the index list, per-vertex texture coordinates, face
// normals and smoothed vertex normals, and records for every vertex the faces that use it.
//
// The effect that builds it owns it: it sets the vertices through getVertices, every face with
// setQuad or setTriangle, computes the normals and uploads the mesh through a VBO. Unrelated to
// the meshes of the 3D-object file. No GL state except in the debug drawing operations; main
// thread only.
//
// Every face must be set before computeFaceNormals (all faces), which asserts that each face's
// first three indices name vertices of the mesh. The setters check nothing: face and vertex
// numbers must be in range. All arrays are allocated once, at construction.
//
// Vertex normals are smoothed along the vertex order: each vertex normal is the normalised sum
// of its own faces' normals plus the previous vertex's normal. A zero-length face normal or
// normal sum (degenerate faces, an unused first vertex) stays the zero vector instead of NaN.
#include "zazever/gl/MeshFace.h"
#include "zazever/base/Vector2f.h"
#include "zazever/base/Vector3f.h"
#include "zazever/gl/VertexFaceList.h"

class VLMMesh {
public:
    // The three trailing arguments are accepted for the callers and ignored.
    VLMMesh(int numVertices, int numFaces, int verticesPerFace, int, int, int);
    ~VLMMesh();

    VLMMesh(const VLMMesh&) = delete;
    VLMMesh& operator=(const VLMMesh&) = delete;

    void setQuad(int face, int a, int b, int c, int d);
    void setTriangle(int face, int a, int b, int c);
    void setTexCoord(int vertex, float u, float v);

    // Face normals from the given vertex array (usually getVertices()), counter-clockwise faces
    // facing the viewer. The range form covers faces [first, last) and checks nothing.
    void computeFaceNormals(const Vector3f* vertices);
    void computeFaceNormals(const Vector3f* vertices, int first, int last);
    // Smoothed vertex normals into out (usually getNormals()); the range covers [first, last)
    // and starts its running sum afresh at first.
    void computeVertexNormals(Vector3f* out);
    void computeVertexNormals(Vector3f* out, int first, int last);
    // Tangents and bitangents per vertex, for meshes of triangles: the index list is read three
    // at a time whatever verticesPerFace is. Both outputs hold numVertices vectors.
    void computeTangents(const Vector3f* vertices, Vector3f* tangents, Vector3f* bitangents);

    Vector3f* getVertices() { return m_vertices; }
    Vector3f* getNormals() { return m_normals; }
    Vector3f* getFaceNormals() { return m_faceNormals; }
    Vector2f* getTexCoords() { return m_texCoords; }
    int* getIndices() { return m_indices; }
    int getNumVertices() const { return m_numVertices; }
    int getNumFaces() const { return m_numFaces; }
    int getVerticesPerFace() const { return m_verticesPerFace; }

    // One line per face: its indices, each followed by ",".
    void printFaces() const;
    // Debug lines in fixed function: normals green, face normals red, tangents magenta and
    // bitangents white. Each leaves the colour white and GL_COLOR_MATERIAL off.
    void drawNormals(const Vector3f* vertices, const Vector3f* normals) const;
    void drawFaceNormals(const Vector3f* vertices) const;
    void drawTangents(const Vector3f* vertices, const Vector3f* tangents,
                      const Vector3f* bitangents) const;

private:
    void setFace(int face, const int* vertices, int count);

    VertexFaceList* m_vertexFaces;  // per vertex
    MeshFace* m_faces;              // per face
    Vector3f* m_vertices;
    Vector3f* m_normals;
    Vector3f* m_faceNormals;        // per face
    int* m_indices;                 // verticesPerFace per face; -1 until the face is set
    Vector2f* m_texCoords;
    int m_numVertices;
    int m_numFaces;
    int m_verticesPerFace;
};
