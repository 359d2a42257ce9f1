// VLMMesh: face lists, face and vertex normals (and their smoothing along the vertex order),
// tangents, face printing and the checks of the face-normal computation.
#include "zazever/gl/VLMMesh.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/Death.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectVector(const Vector3f& actual, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(actual.x, x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, y, 1e-6f) << what;
    EXPECT_NEAR(actual.z, z, 1e-6f) << what;
}

// One quad (0, 1, 2, 3) in the xy plane, counter-clockwise seen from +z.
void unitQuad(VLMMesh& mesh)
{
    Vector3f* v = mesh.getVertices();
    v[0].set(0, 0, 0);
    v[1].set(1, 0, 0);
    v[2].set(1, 1, 0);
    v[3].set(0, 1, 0);
    mesh.setQuad(0, 0, 1, 2, 3);
}

}  // namespace

TEST(VLMMeshTest, ConstructionGivesZeroedArraysAndTheCounts)
{
    VLMMesh mesh(5, 2, 4, 1, 1, 0);
    EXPECT_EQ(mesh.getNumVertices(), 5);
    EXPECT_EQ(mesh.getNumFaces(), 2);
    EXPECT_EQ(mesh.getVerticesPerFace(), 4);
    for (int i = 0; i < 5; ++i) {
        expectVector(mesh.getVertices()[i], 0, 0, 0, "vertex");
        expectVector(mesh.getNormals()[i], 0, 0, 0, "normal");
        EXPECT_EQ(mesh.getTexCoords()[i].u, 0.0f);
        EXPECT_EQ(mesh.getTexCoords()[i].v, 0.0f);
    }
}

TEST(VLMMeshTest, SettersFillIndicesAndTexCoords)
{
    VLMMesh mesh(4, 2, 3, 1, 1, 1);
    mesh.setTriangle(0, 0, 1, 2);
    mesh.setTriangle(1, 2, 1, 3);
    mesh.setTexCoord(3, 0.25f, 0.75f);
    const int expected[] = {0, 1, 2, 2, 1, 3};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(mesh.getIndices()[k], expected[k]) << k;
    }
    EXPECT_EQ(mesh.getTexCoords()[3].u, 0.25f);
    EXPECT_EQ(mesh.getTexCoords()[3].v, 0.75f);
}

TEST(VLMMeshTest, CounterClockwiseQuadFacesPlusZ)
{
    VLMMesh mesh(4, 1, 4, 1, 1, 1);
    unitQuad(mesh);
    mesh.computeFaceNormals(mesh.getVertices());
    expectVector(mesh.getFaceNormals()[0], 0, 0, 1, "face normal");
    mesh.computeVertexNormals(mesh.getNormals());
    for (int i = 0; i < 4; ++i) {
        expectVector(mesh.getNormals()[i], 0, 0, 1, "vertex normal");
    }
}

TEST(VLMMeshTest, FaceNormalRangeCoversOnlyItsFaces)
{
    // Two triangles, the second wound clockwise seen from +z.
    VLMMesh mesh(3, 2, 3, 1, 1, 1);
    Vector3f* v = mesh.getVertices();
    v[1].set(2, 0, 0);
    v[2].set(0, 2, 0);
    mesh.setTriangle(0, 0, 1, 2);
    mesh.setTriangle(1, 0, 2, 1);
    mesh.computeFaceNormals(v, 1, 2);
    expectVector(mesh.getFaceNormals()[0], 0, 0, 0, "face 0 untouched");
    expectVector(mesh.getFaceNormals()[1], 0, 0, -1, "face 1");
}

TEST(VLMMeshTest, VertexNormalsCarryThePreviousVertexNormal)
{
    // Vertices 1 and 2 use the same two faces, yet 2 also sums in the normal of 1.
    VLMMesh mesh(4, 2, 3, 1, 1, 1);
    mesh.setTriangle(0, 0, 1, 2);
    mesh.setTriangle(1, 3, 1, 2);
    mesh.getFaceNormals()[0].set(0, 0, 1);
    mesh.getFaceNormals()[1].set(1, 0, 0);
    Vector3f* n = mesh.getNormals();
    mesh.computeVertexNormals(n);

    const float r5 = std::sqrt(5.0f);
    expectVector(n[0], 0, 0, 1, "vertex 0: its one face");
    expectVector(n[1], 1 / r5, 0, 2 / r5, "vertex 1: (0,0,1) + its faces");
    Vector3f s = n[1] + Vector3f(1, 0, 1);
    s.normalize();
    expectVector(n[2], s.x, s.y, s.z, "vertex 2: vertex 1 + its faces");
    EXPECT_GT(n[2].x, n[1].x);

    // The range form starts its sum afresh at its first vertex.
    mesh.computeVertexNormals(n, 1, 3);
    const float r2 = std::sqrt(2.0f);
    expectVector(n[1], 1 / r2, 0, 1 / r2, "range: vertex 1 from zero");
}

TEST(VLMMeshTest, ZeroLengthNormalsStayZeroInsteadOfNaN)
{
    // Vertex 0 is in no face, and face 1 is degenerate (three equal vertices).
    VLMMesh mesh(4, 2, 3, 1, 1, 1);
    Vector3f* v = mesh.getVertices();
    v[2].set(1, 0, 0);
    v[3].set(0, 1, 0);
    mesh.setTriangle(0, 1, 2, 3);
    mesh.setTriangle(1, 1, 1, 1);
    mesh.computeFaceNormals(v);
    expectVector(mesh.getFaceNormals()[1], 0, 0, 0, "degenerate face");
    mesh.computeVertexNormals(mesh.getNormals());
    expectVector(mesh.getNormals()[0], 0, 0, 0, "vertex in no face");
    expectVector(mesh.getNormals()[1], 0, 0, 1, "vertex after it");
}

TEST(VLMMeshTest, TangentsFollowTheTextureAxes)
{
    // One triangle mapped u along x, v along y; vertex 3 is unused.
    VLMMesh mesh(4, 1, 3, 1, 1, 1);
    Vector3f* v = mesh.getVertices();
    v[1].set(2, 0, 0);
    v[2].set(0, 3, 0);
    mesh.setTexCoord(1, 1, 0);
    mesh.setTexCoord(2, 0, 1);
    mesh.setTriangle(0, 0, 1, 2);
    Vector3f tangents[4], bitangents[4];
    tangents[3].set(9, 9, 9);
    mesh.computeTangents(v, tangents, bitangents);
    for (int i = 0; i < 3; ++i) {
        expectVector(tangents[i], 1, 0, 0, "tangent");
        expectVector(bitangents[i], 0, 1, 0, "bitangent");
    }
    expectVector(tangents[3], 0, 0, 0, "unused vertex: reset, not NaN");
}

TEST(VLMMeshTest, PrintFacesPrintsEachFaceOnALine)
{
    VLMMesh mesh(4, 2, 3, 1, 1, 1);
    mesh.setTriangle(0, 0, 1, 2);
    mesh.setTriangle(1, 2, 1, 3);
    zztest::CapturedStdout captured;
    mesh.printFaces();
    EXPECT_EQ(captured.text(), "0,1,2,\n2,1,3,\n");
}

TEST(VLMMeshDeathTest, FaceNormalsRefuseUnsetFacesAndVerticesOutOfRange)
{
    // The setters check nothing, so a stray vertex number is written into the index list
    // directly.
    struct Case {
        int slot;  // index slot of face 1 given vertex 4; -1: face 1 left unset
        const char* message;
    } const cases[] = {
        {-1, "v11 >= 0 && v11 < m_numVertices, file zazever/VLMMesh, line 62"},
        {1, "v11 >= 0 && v11 < m_numVertices, file zazever/VLMMesh, line 62"},
        {0, "v12 >= 0 && v12 < m_numVertices, file zazever/VLMMesh, line 63"},
        {2, "v22 >= 0 && v22 < m_numVertices, file zazever/VLMMesh, line 65"},
    };
    for (const Case& c : cases) {
        VLMMesh mesh(4, 2, 4, 1, 1, 1);
        mesh.setQuad(0, 0, 1, 2, 3);
        if (c.slot >= 0) {
            mesh.setQuad(1, 0, 1, 2, 3);
            mesh.getIndices()[4 + c.slot] = 4;
        }
        ZZ_EXPECT_DEATH_STDOUT(mesh.computeFaceNormals(mesh.getVertices()),
                               std::string("Assertion failed: ") + c.message);
    }
}

TEST(VLMMeshDeathTest, TangentsRefuseUnsetFaces)
{
    VLMMesh mesh(3, 1, 3, 1, 1, 1);
    Vector3f tangents[3], bitangents[3];
    ZZ_EXPECT_DEATH_STDOUT(mesh.computeTangents(mesh.getVertices(), tangents, bitangents),
                           "Assertion failed: i0 >= 0");
}
