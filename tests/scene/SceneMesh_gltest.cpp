// Scene meshes and batches in the real GL context: client-array layout of the interleaved
// buffer, what bind leaves enabled and bound, and the pixels a mesh draws.
#include "zazever/scene/MeshBatch.h"
#include "zazever/scene/SceneMesh.h"
#include "zazever/scene/SceneObject.h"
#include "zazever/gl/Shader.h"

#include "tests/support/FlatScreen.h"
#include "tests/support/GLTest.h"

#include <cstdint>
#include <vector>

namespace {

// The tests read GL state and pixels directly, so the fixture fixes the state they start from and
// unbinds what a mesh or shader may leave behind.
class SceneMeshTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        zztest::GLTest::SetUp();
        zztest::flatBlackScreen();
        // Without lighting the current glColor reaches the pixel unchanged, which the exact colour
        // comparisons need.
        glDisable(GL_LIGHTING);
    }
    void TearDown() override
    {
        // A mesh without an index buffer leaves its vertex buffer bound after unbind, so it is
        // released here before the base tears down.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glUseProgram(0);
        zztest::GLTest::TearDown();
    }
};

GLint getInt(GLenum e)
{
    GLint v = 0;
    glGetIntegerv(e, &v);
    return v;
}

// While a vertex buffer is bound, GL's array pointers are byte offsets into it; as integers they
// can be compared with the expected layout.
intptr_t pointerOf(GLenum e)
{
    GLvoid* p = nullptr;
    glGetPointerv(e, &p);
    return reinterpret_cast<intptr_t>(p);
}

// A triangle over the middle of the viewport, in clip space, with the attributes asked for.
std::vector<float> bigTriangle(bool normals, bool texcoords)
{
    // The long side runs from (3, -1) to (-1, 3) through the corner (1, 1), so the whole clip
    // square from -1 to 1 lies inside the triangle.
    const float pos[3][3] = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
    // The texture coordinates run linearly with the position, u = (x + 1) / 2, so u goes from 0 to
    // 1 across the viewport and is 0.5 at its centre.
    const float tex[3][2] = {{0, 0}, {2, 0}, {0, 2}};
    std::vector<float> v;
    for (int i = 0; i < 3; ++i) {
        v.insert(v.end(), pos[i], pos[i] + 3);
        if (normals) {
            // The normal is deliberately not of unit length, so each component can be recognised
            // on its own when a shader writes it out.
            v.insert(v.end(), {1.0f, 0.0f, -1.0f});
        }
        if (texcoords) {
            v.insert(v.end(), tex[i], tex[i] + 2);
        }
    }
    return v;
}

// Attributes are stored in the order position, normal, texture coordinates, four bytes per float.
// With all three the stride is (3 + 3 + 2) * 4 = 32 and the texture coordinates start at 6 * 4 =
// 24; without normals these become 20 and 12.
TEST_F(SceneMeshTest, ClientArrayLayout)
{
    struct Case {
        const char* what;
        bool normals, texcoords;
        int stride;
        intptr_t texOffset;
    } cases[] = {
        {"positions, normals, texture coordinates", true, true, 32, 24},
        {"positions and texture coordinates", false, true, 20, 12},
        {"positions only", false, false, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> data = bigTriangle(c.normals, c.texcoords);
        SceneMesh mesh;
        // The arguments after the vertex count are the number of floats per position, normal and
        // texture coordinate; 0 leaves the attribute out.
        mesh.createVertexBuffer(3, 3, c.normals ? 3 : 0, c.texcoords ? 2 : 0, data.data());
        EXPECT_EQ(mesh.getStride(), c.stride);
        mesh.bind();
        EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_EQ(getInt(GL_VERTEX_ARRAY_STRIDE), c.stride);
        EXPECT_EQ(getInt(GL_VERTEX_ARRAY_SIZE), 3);
        EXPECT_EQ(pointerOf(GL_VERTEX_ARRAY_POINTER), 0);
        // An attribute the mesh lacks must leave its array disabled, or GL would read the wrong
        // bytes of the buffer for it.
        EXPECT_EQ(bool(glIsEnabled(GL_NORMAL_ARRAY)), c.normals);
        if (c.normals) {
            EXPECT_EQ(getInt(GL_NORMAL_ARRAY_STRIDE), c.stride);
            // Normals follow the three position floats: 3 * 4 = 12 bytes.
            EXPECT_EQ(pointerOf(GL_NORMAL_ARRAY_POINTER), 12);
        }
        EXPECT_EQ(bool(glIsEnabled(GL_TEXTURE_COORD_ARRAY)), c.texcoords);
        if (c.texcoords) {
            EXPECT_EQ(getInt(GL_TEXTURE_COORD_ARRAY_STRIDE), c.stride);
            EXPECT_EQ(getInt(GL_TEXTURE_COORD_ARRAY_SIZE), 2);
            EXPECT_EQ(pointerOf(GL_TEXTURE_COORD_ARRAY_POINTER), c.texOffset);
        }
        // unbind has to switch off each array that bind switched on, so that the next case starts
        // clean.
        mesh.unbind();
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        // Without an index buffer the vertex buffer stays bound.
        EXPECT_NE(getInt(GL_ARRAY_BUFFER_BINDING), 0);
    }
}

TEST_F(SceneMeshTest, DrawsItsVerticesAsTriangles)
{
    const std::vector<float> data = bigTriangle(false, false);
    SceneMesh mesh;
    mesh.createVertexBuffer(3, 3, 0, 0, data.data());
    glColor3f(0, 1, 0);
    mesh.render();
    // The current colour is GL state that outlives the mesh, so it goes back to white, GL's
    // initial value.
    glColor3f(1, 1, 1);
    EXPECT_EQ(zztest::readPixel(160, 120), (zztest::RGBA{0, 255, 0, 255}));
}

TEST_F(SceneMeshTest, IndexBufferAndWireframe)
{
    // Four triangles on two quads; wireframe draws the same 12 indices as 6 segments.
    const float v[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    // The second quad repeats the first one exactly, so each pixel is covered twice.
    const unsigned int idx[] = {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3};
    SceneMesh mesh;
    mesh.createVertexBuffer(4, 3, 0, 0, v);
    // The count is in triangles, not indices: 4 triangles take 12 indices.
    mesh.createIndexBuffer(4, idx);
    GLuint query = 0;
    glGenQueries(1, &query);
    // The query counts the fragments that pass the depth test. The expected total needs the second
    // quad to pass as well, although it has the same depth as the first.
    glBeginQuery(GL_SAMPLES_PASSED, query);
    glColor3f(1, 0, 0);
    mesh.render();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    // Asking for GL_QUERY_RESULT waits until the count is ready, so no separate polling is needed.
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    EXPECT_EQ(samples, 2u * zztest::kWindowWidth * zztest::kWindowHeight);  // each pixel twice
    EXPECT_EQ(zztest::readPixel(10, 10), (zztest::RGBA{255, 0, 0, 255}));
    // With an index buffer both bindings are back to 0 after render, unlike the mesh without one,
    // whose vertex buffer stays bound.
    EXPECT_EQ(getInt(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(getInt(GL_ARRAY_BUFFER_BINDING), 0);

    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    mesh.drawWireframe();
    // Segments 0-1 (bottom edge), 2-0 (diagonal), 2-3 (top edge): the centre is on the diagonal.
    EXPECT_EQ(zztest::readPixel(160, 120), (zztest::RGBA{255, 255, 255, 255}));
    // At x = 200 the diagonal passes at y = 150, so this point lies inside a triangle and stays
    // black unless the quad is filled.
    EXPECT_EQ(zztest::readPixel(200, 60), (zztest::RGBA{0, 0, 0, 255}));
    glDeleteQueries(1, &query);
}

TEST_F(SceneMeshTest, PixelsColouredByNormalsAndTextureCoordinates)
{
    // The vertex shader passes gl_Vertex through without any matrix, so the clip-space triangle
    // fills the viewport whatever the matrix stacks hold.
    Shader shader;
    ASSERT_TRUE(shader.compileVertexShader(
        "varying vec3 n; varying vec2 uv;\n"
        "void main() { n = gl_Normal; uv = gl_MultiTexCoord0.xy; gl_Position = gl_Vertex; }\n"))
        << shader.getLog();
    ASSERT_TRUE(shader.compileFragmentShader(
        "varying vec3 n; varying vec2 uv;\n"
        "void main() { gl_FragColor = vec4(n.x * 0.5 + 0.5, n.z * 0.5 + 0.5, uv.x * 0.5, 1.0); }\n"))
        << shader.getLog();
    ASSERT_TRUE(shader.link()) << shader.getLog();

    const std::vector<float> data = bigTriangle(true, true);
    SceneMesh mesh;
    mesh.createVertexBuffer(3, 3, 3, 2, data.data());
    shader.bind();
    mesh.render();
    shader.unbind();
    // The normal (1, 0, -1) gives red 255 and green 0; u is 0.5 at the centre: blue 64.
    const zztest::RGBA c = zztest::readPixel(160, 120);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    // Blue is 0.5 * 0.5 * 255, about 63.75; the tolerance of 1 covers rounding and the half-pixel
    // offset of the sample point.
    EXPECT_NEAR(c.b, 64, 1);
}

TEST_F(SceneMeshTest, MeshWithoutPositionsDrawsNothingAndRaisesNoError)
{
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    SceneMesh mesh;
    // Zero floats per position makes a buffer of normals alone. Both draw calls have to cope with
    // it and leave the vertex array disabled.
    mesh.createVertexBuffer(3, 0, 3, 0, normals);
    mesh.render();
    mesh.drawWireframe();
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(zztest::readPixel(160, 120), (zztest::RGBA{0, 0, 0, 255}));
}

TEST_F(SceneMeshTest, BatchOfInvisibleObjectsDrawsNothing)
{
    const std::vector<float> data = bigTriangle(false, false);
    SceneMesh mesh;
    mesh.createVertexBuffer(3, 3, 0, 0, data.data());
    SceneObject a, b;
    a.setMesh(&mesh);
    b.setMesh(&mesh);
    // Hiding both objects leaves the batch populated but with nothing to show, which is a
    // different case from an empty batch.
    a.setVisible(false, false);
    b.setVisible(false, false);
    MeshBatch batch;
    batch.setMesh(&mesh);
    batch.addObject(&a);
    batch.addObject(&b);
    batch.draw();
    EXPECT_EQ(zztest::readPixel(160, 120), (zztest::RGBA{0, 0, 0, 255}));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    // The batch is not rebuilt: visibility is looked up at draw time, so one visible object is
    // enough for the next draw to show the mesh.
    b.setVisible(true, false);
    glColor3f(0, 0, 1);
    batch.draw();
    glColor3f(1, 1, 1);
    EXPECT_EQ(zztest::readPixel(160, 120), (zztest::RGBA{0, 0, 255, 255}));
}

}  // namespace
