/*
 * Builds a polygon mesh in plain arrays and derives normals and tangents from it. Setting a face
 * fills both the index list and the per-vertex face lists; face normals read the index list, and
 * vertex normals then read the face normals through the face lists. The order is therefore
 * positions and faces first, face normals next, vertex normals last. Tangents depend on the index
 * list and texture coordinates instead. The draw methods show the results as immediate-mode lines.
 */
#include "zazever/gl/VLMMesh.h"

#include "zazever/base/OpenGL.h"
#include "zazever/base/VLMAssert.h"

#include <iostream>

VLMMesh::VLMMesh(int numVertices, int numFaces, int verticesPerFace, int, int, int)
    : m_vertexFaces(new VertexFaceList[numVertices]),
      m_faces(new MeshFace[numFaces]),
      m_vertices(new Vector3f[numVertices]),
      m_normals(new Vector3f[numVertices]),
      m_faceNormals(new Vector3f[numFaces]),
      m_indices(new int[size_t(numFaces) * size_t(verticesPerFace)]),
      m_texCoords(new Vector2f[numVertices]),
      m_numVertices(numVertices),
      m_numFaces(numFaces),
      m_verticesPerFace(verticesPerFace)
{
    // An unset face holds -1, which the face-normal checks refuse, instead of whatever was in
    // memory.
    for (int i = 0; i < numFaces * verticesPerFace; ++i) {
        m_indices[i] = -1;
    }
}

VLMMesh::~VLMMesh()
{
    delete[] m_vertexFaces;
    delete[] m_faces;
    delete[] m_vertices;
    delete[] m_normals;
    delete[] m_faceNormals;
    delete[] m_indices;
    delete[] m_texCoords;
}

void VLMMesh::setFace(int face, const int* vertices, int count)
{
    // count must equal m_verticesPerFace: a fourth vertex for face 0 of a triangle mesh would land
    // in slot 3, which belongs to face 1. Set each face once, because a second call adds it to the
    // vertices' lists again and leaves the earlier entries there.
    for (int k = 0; k < count; ++k) {
        // These pointers stay valid because m_vertexFaces is never reallocated.
        m_faces[face].vertices[k] = &m_vertexFaces[vertices[k]];
        m_vertexFaces[vertices[k]].add(face);
        m_indices[face * m_verticesPerFace + k] = vertices[k];
    }
}

void VLMMesh::setQuad(int face, int a, int b, int c, int d)
{
    const int vertices[4] = {a, b, c, d};
    setFace(face, vertices, 4);
}

void VLMMesh::setTriangle(int face, int a, int b, int c)
{
    const int vertices[3] = {a, b, c};
    setFace(face, vertices, 3);
}

void VLMMesh::setTexCoord(int vertex, float u, float v)
{
    // A vertex has one coordinate shared by all its faces, so a texture seam needs duplicate
    // vertices.
    m_texCoords[vertex].set(u, v);
}

static Vector3f faceNormal(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2)
{
    // Equals (p1 - p0) x (p2 - p0): counter-clockwise faces point towards the viewer.
    Vector3f n = (p1 - p2).cross(p1 - p0);
    n.normalize();
    return n;
}

void VLMMesh::computeFaceNormals(const Vector3f* vertices)
{
    for (int f = 0; f < m_numFaces; ++f) {
        const int f0 = f * m_verticesPerFace, f1 = f0 + 1, f2 = f0 + 2;
        VLM_ASSERT_AT(f0 >= 0 && f0 < m_numFaces * m_verticesPerFace, "zazever/VLMMesh", 52);
        VLM_ASSERT_AT(f1 >= 0 && f1 < m_numFaces * m_verticesPerFace, "zazever/VLMMesh", 53);
        VLM_ASSERT_AT(f2 >= 0 && f2 < m_numFaces * m_verticesPerFace, "zazever/VLMMesh", 54);
        // The names do not follow corner order: v12 is the first corner, v11 the second and v22
        // the third. Only these three define the normal, so a quad's fourth corner has no
        // influence.
        const int v12 = m_indices[f0], v11 = m_indices[f1], v22 = m_indices[f2];
        VLM_ASSERT_AT(v11 >= 0 && v11 < m_numVertices, "zazever/VLMMesh", 62);
        VLM_ASSERT_AT(v12 >= 0 && v12 < m_numVertices, "zazever/VLMMesh", 63);
        VLM_ASSERT_AT(v22 >= 0 && v22 < m_numVertices, "zazever/VLMMesh", 65);
        m_faceNormals[f] = faceNormal(vertices[v12], vertices[v11], vertices[v22]);
    }
}

void VLMMesh::computeFaceNormals(const Vector3f* vertices, int first, int last)
{
    for (int f = first; f < last; ++f) {
        // Only faces already set may be in the range, since an index of -1 would read before the
        // vertex array.
        const int* index = &m_indices[f * m_verticesPerFace];
        m_faceNormals[f] = faceNormal(vertices[index[0]], vertices[index[1]], vertices[index[2]]);
    }
}

void VLMMesh::computeVertexNormals(Vector3f* out)
{
    computeVertexNormals(out, 0, m_numVertices);
}

void VLMMesh::computeVertexNormals(Vector3f* out, int first, int last)
{
    Vector3f sum;
    for (int i = first; i < last; ++i) {
        const VertexFaceList& faces = m_vertexFaces[i];
        for (int k = 0; k < faces.size(); ++k) {
            sum += m_faceNormals[faces.get(k)];
        }
        // The sum is normalised in place and carried into the next vertex. If it is (0,0,1) and
        // the next vertex's only face normal is (1,0,0), the result is about (0.707, 0, 0.707). A
        // vertex without faces repeats its predecessor's normal, and a range starting mid-mesh can
        // differ from a full run.
        sum.normalize();
        out[i] = sum;
    }
}

void VLMMesh::computeTangents(const Vector3f* vertices, Vector3f* tangents, Vector3f* bitangents)
{
    for (int i = 0; i < m_numVertices; ++i) {
        // The face loop only adds, so whatever the caller's arrays held must be cleared first.
        tangents[i] = Vector3f();
        bitangents[i] = Vector3f();
    }
    for (int j = 0; j < m_numFaces; ++j) {
        const int i0 = m_indices[3 * j], i1 = m_indices[3 * j + 1], i2 = m_indices[3 * j + 2];
        // Unset slots hold -1; reading vertex -1 would be outside the arrays.
        VLM_ASSERT(i0 >= 0 && i0 < m_numVertices && i1 >= 0 && i1 < m_numVertices && i2 >= 0 &&
                   i2 < m_numVertices);
        const Vector3f e1 = vertices[i1] - vertices[i0];
        const Vector3f e2 = vertices[i2] - vertices[i0];
        const float du1 = m_texCoords[i1].u - m_texCoords[i0].u;
        const float dv1 = m_texCoords[i1].v - m_texCoords[i0].v;
        const float du2 = m_texCoords[i2].u - m_texCoords[i0].u;
        const float dv2 = m_texCoords[i2].v - m_texCoords[i0].v;
        const float r = 1.0f / (du1 * dv2 - du2 * dv1);
        // Solves e1 = du1 * t + dv1 * b and e2 = du2 * t + dv2 * b for t and b. With e1 = (2,0,0)
        // at du1 = 1, dv1 = 0 and e2 = (0,2,0) at du2 = 0, dv2 = 1, r is 1, t is (2,0,0) and b is
        // (0,2,0).
        const Vector3f t = (e1 * dv2 - e2 * dv1) * r;
        const Vector3f b = (e2 * du1 - e1 * du2) * r;
        for (int i : {i0, i1, i2}) {
            tangents[i] += t;
            bitangents[i] += b;
        }
    }
    for (int i = 0; i < m_numVertices; ++i) {
        // Normalising waits until all faces are added, so that shared vertices average their
        // faces.
        tangents[i].normalize();
        bitangents[i].normalize();
    }
}

void VLMMesh::printFaces() const
{
    for (int f = 0; f < m_numFaces; ++f) {
        for (int k = 0; k < m_verticesPerFace; ++k) {
            std::cout << m_indices[f * m_verticesPerFace + k] << ",";
        }
        std::cout << std::endl;
    }
}

static void beginDebugLines(float r, float g, float b)
{
    // Colour material makes glColor3f set the material, so the lines keep their colour under
    // lighting. glBegin stays open until endDebugLines(), so callers may issue only vertex and
    // colour calls in between.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glColor3f(r, g, b);
    glBegin(GL_LINES);
}

static void endDebugLines()
{
    glEnd();
    // White is set while colour material is still enabled, so the material is left white too.
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
}

static void line(const Vector3f& from, const Vector3f& along)
{
    const Vector3f to = from + along;
    glVertex3f(from.x, from.y, from.z);
    glVertex3f(to.x, to.y, to.z);
}

void VLMMesh::drawNormals(const Vector3f* vertices, const Vector3f* normals) const
{
    beginDebugLines(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < m_numVertices; ++i) {
        line(vertices[i], normals[i]);
    }
    endDebugLines();
}

void VLMMesh::drawFaceNormals(const Vector3f* vertices) const
{
    beginDebugLines(1.0f, 0.0f, 0.0f);
    for (int f = 0; f < m_numFaces; ++f) {
        const int* index = &m_indices[f * m_verticesPerFace];
        // The midpoint of corners 0 and 2 is the centre of a parallelogram, but lies on an edge of
        // a triangle.
        line((vertices[index[0]] + vertices[index[2]]) * 0.5f, m_faceNormals[f]);
    }
    endDebugLines();
}

void VLMMesh::drawTangents(const Vector3f* vertices, const Vector3f* tangents,
                           const Vector3f* bitangents) const
{
    beginDebugLines(1.0f, 0.0f, 1.0f);
    for (int i = 0; i < m_numVertices; ++i) {
        line(vertices[i], tangents[i]);
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < m_numVertices; ++i) {
        line(vertices[i], bitangents[i]);
    }
    endDebugLines();
    glLineWidth(1.0f);
}
