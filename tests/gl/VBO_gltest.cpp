// VBO and VBODynamic: buffer sizes, the mesh's arrays drawn through them, the ranges of the two
// draw paths, generic attributes, the setters' refusals and the buffers' lifetime.
#include "zazever/gl/VBO.h"
#include "zazever/gl/VBODynamic.h"

#include "zazever/gl/Shader.h"
#include "zazever/gl/VLMMesh.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/Death.h"
#include "tests/support/GLTest.h"
#include "tests/support/ShaderFromSource.h"

#include <memory>

using zztest::readPixel;
using zztest::RGBA;

namespace {

// Exposes the buffer names the tests query.
class VBOProbe : public VBO {
public:
    using VBO::VBO;
    GLuint vertexBuffer() const { return m_vertexBuffer; }
    GLuint indexBuffer() const { return m_indexBuffer; }
    GLuint normalBuffer() const { return m_normalBuffer; }
    GLuint texCoordBuffer() const { return m_texCoordBuffer; }
    GLuint colorBuffer() const { return m_colorBuffer; }
};

// Gives the same view of the buffer names for VBODynamic, whose constructor takes counts and
// component sizes instead of a mesh.
class VBODynamicProbe : public VBODynamic {
public:
    using VBODynamic::VBODynamic;
    GLuint vertexBuffer() const { return m_vertexBuffer; }
    GLuint indexBuffer() const { return m_indexBuffer; }
    GLuint normalBuffer() const { return m_normalBuffer; }
    GLuint texCoordBuffer() const { return m_texCoordBuffer; }
    GLuint colorBuffer() const { return m_colorBuffer; }
};

// Size in bytes of the buffer's store. The target is left bound to 0, not to whatever was bound
// before, and a failed query shows up as -1.
GLint bufferSize(GLenum target, GLuint buffer)
{
    // Name 0 stands for no buffer. Querying it would be a GL error, and returning 0 lets the
    // expected sizes say 0 for an array that was not asked for.
    if (buffer == 0) {
        return 0;
    }
    GLint size = -1;
    glBindBuffer(target, buffer);
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    glBindBuffer(target, 0);
    return size;
}

// side x side vertices spanning the whole viewport, (side - 1)^2 counter-clockwise quads in
// rows from the bottom; u and v run with x and y, normals computed.
std::unique_ptr<VLMMesh> grid(int side)
{
    const int cells = side - 1;
    std::unique_ptr<VLMMesh> mesh(new VLMMesh(side * side, cells * cells, 4, 1, 1, 1));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // side must be at least 2, or this divides 0 by 0. With side 4, x = 1 gives u = 1/3
            // and a position of -1/3.
            const float u = float(x) / cells, v = float(y) / cells;
            mesh->getVertices()[y * side + x].set(u * 2 - 1, v * 2 - 1, 0);
            mesh->setTexCoord(y * side + x, u, v);
        }
    }
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            const int a = y * side + x;
            // a is the quad's lower left corner. With side 4, the cell x = 0, y = 1 is quad 3 with
            // a = 4, so its corners are 4, 5, 9, 8.
            mesh->setQuad(y * cells + x, a, a + 1, a + side + 1, a + side);
        }
    }
    // The face normals come first because the vertex normals are summed from them.
    mesh->computeFaceNormals(mesh->getVertices());
    mesh->computeVertexNormals(mesh->getNormals());
    return mesh;
}

// Red = u, green = v, blue = the normal's z.
const char* const kMeshVertex =
    "varying vec3 normal;\n"
    "void main() {\n"
    "    normal = gl_Normal;\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "}\n";
const char* const kMeshFragment =
    "varying vec3 normal;\n"
    "void main() { gl_FragColor = vec4(gl_TexCoord[0].st, normal.z, 1.0); }\n";

// Constant white, for tests that only ask which pixels were covered.
const char* const kWhiteFragment = "void main() { gl_FragColor = vec4(1.0); }\n";

// The colour is the "Offset" attribute.
const char* const kAttributeVertex =
    "attribute vec3 Offset;\n"
    "varying vec3 colour;\n"
    "void main() {\n"
    "    colour = Offset;\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "}\n";
const char* const kAttributeFragment =
    "varying vec3 colour;\n"
    "void main() { gl_FragColor = vec4(colour, 1.0); }\n";

class VBOTest : public zztest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glViewport(0, 0, zztest::kWindowWidth, zztest::kWindowHeight);
        glReadBuffer(GL_BACK);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Runs even when a failed ASSERT has left a test early with its program still bound, so the
    // bindings are cleared here before the base class tears down.
    void TearDown() override
    {
        glUseProgram(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        GLTest::TearDown();
    }

    // Looks at red alone, which is enough for white on the black clear colour; a pure green or
    // blue pixel would count as dark.
    static bool lit(int x, int y) { return readPixel(x, y).r > 0; }
};

}  // namespace

TEST_F(VBOTest, MeshBuffersAreSizedFromTheMesh)
{
    std::unique_ptr<VLMMesh> mesh = grid(4);
    VBOProbe vbo(mesh.get());
    // 16 vertices of 3 floats make 16 * 3 * 4 = 192 bytes, and the normals the same. The 9 quads
    // hold 9 * 4 * 4 = 144 bytes of indices, the texture coordinates 16 * 2 * 4 = 128.
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, vbo.vertexBuffer()), 192);
    EXPECT_EQ(bufferSize(GL_ELEMENT_ARRAY_BUFFER, vbo.indexBuffer()), 144);
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, vbo.normalBuffer()), 192);
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, vbo.texCoordBuffer()), 128);
    EXPECT_EQ(vbo.colorBuffer(), 0u);
}

TEST_F(VBOTest, MeshUploadCarriesPositionsNormalsAndTexCoords)
{
    std::unique_ptr<VLMMesh> mesh = grid(4);
    VBO vbo(mesh.get());
    // The buffers hold a copy: the mesh may change (or go) afterwards.
    mesh->getVertices()[0].set(5, 5, 5);
    mesh.reset();
    auto shader = zztest::shaderFromSource(kMeshVertex, kMeshFragment);
    ASSERT_TRUE(shader);
    shader->bind();
    vbo.drawElements(GL_QUADS, 0, 0);
    shader->unbind();
    // Two opposite corners and a point on the top edge, so swapped axes would fail. The tolerance
    // of 3 covers integer division and sampling at pixel centres: column 160 expects 127, while u
    // there is 160.5 / 320, about 128.
    for (const auto& at : {std::make_pair(1, 1), std::make_pair(318, 1), std::make_pair(160, 238)}) {
        const RGBA c = readPixel(at.first, at.second);
        EXPECT_NEAR(c.r, at.first * 255 / 319, 3) << "u at " << at.first;
        EXPECT_NEAR(c.g, at.second * 255 / 239, 3) << "v at " << at.second;
        EXPECT_EQ(c.b, 255) << "normal +z";
    }
    // The array switches are context state: one left on would make the next draw read an array it
    // never set up.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(VBOTest, DrawElementsDrawsAllOrARangeOfPolygons)
{
    std::unique_ptr<VLMMesh> mesh = grid(4);  // quads 0, 1, 2 in the bottom row, 3 above 0
    VBO vbo(mesh.get());
    auto shader = zztest::shaderFromSource(zztest::kPassThroughVertexShader, kWhiteFragment);
    ASSERT_TRUE(shader);
    // Centres of the grid's cells in a 320 x 240 window: columns are about 107 pixels wide, rows
    // 80 high.
    const int bottom = 40, middle = 120;
    const int left = 53, centre = 160, right = 266;
    shader->bind();

    // The range counts polygons, not indices: from quad 1, two quads. Quad 3 staying dark shows
    // that the draw stops in time.
    vbo.drawElements(GL_QUADS, 1, 2);
    EXPECT_FALSE(lit(left, bottom));
    EXPECT_TRUE(lit(centre, bottom));
    EXPECT_TRUE(lit(right, bottom));
    EXPECT_FALSE(lit(left, middle));

    glClear(GL_COLOR_BUFFER_BIT);
    vbo.drawElements(GL_QUADS, 0, 0);  // all 36 indices
    for (int x : {left, centre, right}) {
        for (int y : {bottom, middle, 200}) {
            EXPECT_TRUE(lit(x, y)) << x << ", " << y;
        }
    }
    shader->unbind();
    GLint elements = -1;
    // With an index buffer still bound, a later draw from client memory would have its index
    // pointer taken as an offset into that buffer.
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
    EXPECT_EQ(elements, 0);
}

TEST_F(VBOTest, DrawArraysDrawsAllOrARangeOfVertices)
{
    // Twenty points, vertex k on column 10 k + 5.
    VBODynamic vbo(20, 3, 0, 0, 0, 0, 0);
    // Setters write through the mapping, so the buffer is mapped before them and unmapped before
    // the draw, as GL does not draw from a mapped buffer.
    vbo.mapVertices(GL_WRITE_ONLY);
    ASSERT_NE(vbo.getVertices(), nullptr);
    for (int k = 0; k < 20; ++k) {
        // Converts the centre of pixel column 10 k + 5 to clip space for a width of 320: k = 0
        // gives 5.5 / 160 - 1, about -0.966.
        vbo.setVertex(k, (10.0f * k + 5.5f) / 160.0f - 1.0f, 0.0f, 0.0f);
    }
    vbo.unmapVertices();
    auto shader = zztest::shaderFromSource(zztest::kPassThroughVertexShader, kWhiteFragment);
    ASSERT_TRUE(shader);
    // y = 0 lies on the edge between rows 119 and 120. Three pixels are wide enough to cover row
    // 120, yet too narrow to reach the neighbour ten columns away.
    glPointSize(3.0f);
    shader->bind();

    // First vertex and count, not first and last: vertices 5 to 14 light up.
    vbo.drawArrays(GL_POINTS, 5, 10);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(lit(10 * k + 5, 120), k >= 5 && k < 15) << "vertex " << k;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    // Equal arguments mean the whole buffer, even when they are not zero: all twenty points
    // appear, not three from vertex 3.
    vbo.drawArrays(GL_POINTS, 3, 3);
    for (int k = 0; k < 20; ++k) {
        EXPECT_TRUE(lit(10 * k + 5, 120)) << "vertex " << k;
    }
    shader->unbind();
    glPointSize(1.0f);
}

TEST_F(VBOTest, DynamicBuffersExistForEveryNonZeroSize)
{
    // Each byte count is elements * components * 4. In the second row, 10 vertices with 4 colour
    // components give 160, and 7 polygons of 3 indices give 84; a component size of 0 reads back
    // as 0 bytes.
    struct Case {
        int vertices, vertexSize, colorSize, normalSize, texCoordSize, perPolygon, polygons;
        GLint vertexBytes, colorBytes, normalBytes, texCoordBytes, indexBytes;
    } const cases[] = {
        {100, 3, 0, 0, 2, 0, 0, 1200, 0, 0, 800, 0},
        {10, 3, 4, 3, 0, 3, 7, 120, 160, 120, 0, 84},
        {8, 2, 3, 0, 1, 4, 2, 64, 96, 0, 32, 32},
    };
    for (const Case& c : cases) {
        VBODynamicProbe vbo(c.vertices, c.vertexSize, c.colorSize, c.normalSize, c.texCoordSize,
                            c.perPolygon, c.polygons);
        EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, vbo.vertexBuffer()), c.vertexBytes);
        EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, vbo.colorBuffer()), c.colorBytes);
        EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, vbo.normalBuffer()), c.normalBytes);
        EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, vbo.texCoordBuffer()), c.texCoordBytes);
        EXPECT_EQ(bufferSize(GL_ELEMENT_ARRAY_BUFFER, vbo.indexBuffer()), c.indexBytes);
    }
}

TEST_F(VBOTest, DestructorAndReleaseDeleteTheBuffers)
{
    std::unique_ptr<VLMMesh> mesh = grid(3);
    GLuint names[4];
    {
        VBOProbe vbo(mesh.get());
        // The names are copied out before release() so that GL can still be asked about them
        // afterwards.
        names[0] = vbo.vertexBuffer();
        names[1] = vbo.indexBuffer();
        names[2] = vbo.normalBuffer();
        names[3] = vbo.texCoordBuffer();
        vbo.release();
        for (GLuint name : names) {
            EXPECT_FALSE(glIsBuffer(name)) << name;
        }
        vbo.release();  // twice is harmless
    }
    GLuint attribute = 0;
    {
        // No release() here, so the deletion at the end of this scope is the destructor's work.
        VBODynamicProbe vbo(4, 3, 3, 0, 0, 0, 0);
        names[0] = vbo.vertexBuffer();
        names[1] = vbo.colorBuffer();
        vbo.createAttribute(2, 16, nullptr);
        vbo.mapAttribute(2, GL_WRITE_ONLY);
        // The probe has no accessor for attribute buffers; mapping one leaves it bound, so its
        // name is read from the binding.
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, reinterpret_cast<GLint*>(&attribute));
        vbo.unmapAttribute(2);
    }
    EXPECT_FALSE(glIsBuffer(names[0]));
    EXPECT_FALSE(glIsBuffer(names[1]));
    // glIsBuffer(0) is false as well, so without this check the next one could pass with no name
    // captured.
    EXPECT_NE(attribute, 0u);
    EXPECT_FALSE(glIsBuffer(attribute));
}

TEST_F(VBOTest, SettersRefuseElementsOutsideTheBuffer)
{
    VBODynamic vbo(10, 3, 3, 0, 0, 3, 4);
    // Mapped for reading too, because the test inspects the floats through v. The loop below fills
    // all 10 * 3 of them with -1 to expose stray writes.
    vbo.mapVertices(GL_READ_WRITE);
    float* v = vbo.getVertices();
    ASSERT_NE(v, nullptr);
    for (int k = 0; k < 30; ++k) {
        v[k] = -1.0f;
    }
    struct Case {
        int index;
        const char* printed;  // empty when written
    } const cases[] = {
        {9, ""},
        {10, "VBODynamic::setVertex(10) overflow!\n"},
        {-1, "VBODynamic::setVertex(-1) overflow!\n"},
    };
    for (const Case& c : cases) {
        zztest::CapturedStdout captured;
        vbo.setVertex(c.index, 1.0f, 2.0f, 3.0f);
        EXPECT_EQ(captured.text(), c.printed) << c.index;
    }
    // Element 9 occupies floats 27 to 29; float 26, the last of element 8, must keep its -1.
    EXPECT_EQ(v[27], 1.0f);
    EXPECT_EQ(v[29], 3.0f);
    EXPECT_EQ(v[26], -1.0f);
    vbo.unmapVertices();

    // Four values per element do not fit into the last element of three.
    vbo.mapColors(GL_WRITE_ONLY);
    zztest::CapturedStdout colours;
    // Elements stay three floats apart in the four-value form, and the limit is the 30 floats of
    // the buffer. Colour 8 writes 24 to 27 and fits; colour 9 fits with three values (27 to 29)
    // but not with four, which would reach 30.
    vbo.setColor(8, 1.0f, 1.0f, 1.0f, 1.0f);
    vbo.setColor(9, 1.0f, 1.0f, 1.0f);
    vbo.setColor(9, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(colours.text(), "VBODynamic::setColor(9) overflow!\n");
    vbo.unmapColors();

    vbo.mapIndices(GL_WRITE_ONLY);
    zztest::CapturedStdout polygons;
    // The buffer holds 4 * 3 = 12 indices. Polygon 3 is the last with three indices; with four,
    // polygon 2 still fits and polygon 3 does not.
    vbo.setPolygon(3, 0, 1, 2);
    vbo.setPolygon(4, 0, 1, 2);
    vbo.setPolygon(2, 0, 1, 2, 3);
    vbo.setPolygon(3, 0, 1, 2, 3);
    EXPECT_EQ(polygons.text(),
              "VBODynamic::setPolygon(4) overflow!\nVBODynamic::setPolygon(3) overflow!\n");
    vbo.unmapIndices();
}

TEST_F(VBOTest, DynamicPolygonsAndColoursDrawThroughTheIndexBuffer)
{
    // One triangle over the left half of the screen, coloured per vertex.
    VBODynamic vbo(3, 3, 3, 0, 0, 3, 1);
    vbo.mapVertices(GL_WRITE_ONLY);
    vbo.setVertex(0, -1, -1, 0);
    vbo.setVertex(1, 0, -1, 0);
    vbo.setVertex(2, -1, 1, 0);
    vbo.unmapVertices();
    vbo.mapColors(GL_WRITE_ONLY);
    for (int k = 0; k < 3; ++k) {
        // The same green at each corner makes the interpolated colour constant, so the pixel can
        // be compared exactly.
        vbo.setColor(k, 0.0f, 1.0f, 0.0f);
    }
    vbo.unmapColors();
    vbo.mapIndices(GL_WRITE_ONLY);
    vbo.setPolygon(0, 0, 1, 2);
    vbo.unmapIndices();
    vbo.drawElements(GL_TRIANGLES, 0, 0);
    EXPECT_EQ(readPixel(20, 20), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(readPixel(300, 200), (RGBA{0, 0, 0, 255}));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    // Drawing with a colour array leaves the current colour undefined, so it is set again.
    glColor4f(1, 1, 1, 1);
}

TEST_F(VBOTest, AttributeBuffersFeedTheShader)
{
    std::unique_ptr<VLMMesh> mesh = grid(2);  // one quad over the viewport
    VBO vbo(mesh.get());
    const float offsets[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The size is in bytes: 4 vertices * 3 floats * 4 = 48. Every vertex gets (0, 0, 1), hence the
    // uniform blue expected below.
    vbo.createAttribute(5, sizeof offsets, offsets);
    auto shader = zztest::shaderFromSource(kAttributeVertex, kAttributeFragment);
    ASSERT_TRUE(shader);
    shader->bind();
    // 5 is the VBO's own slot number, not the shader's location, which is found from the name.
    vbo.bindAttribute(5, shader.get(), "Offset");
    vbo.bindAttribute(6, shader.get(), "Missing");  // skipped: no such attribute
    vbo.drawElements(GL_QUADS, 0, 0);
    shader->unbind();
    GLint location = glGetAttribLocation(shader->getProgram(), "Offset");
    ASSERT_GE(location, 0);
    // The location is looked up again to switch the array off, or later draws would still read
    // from it.
    glDisableVertexAttribArray(GLuint(location));
    EXPECT_EQ(readPixel(160, 120), (RGBA{0, 0, 255, 255}));

    vbo.mapAttribute(5, GL_READ_ONLY);
    const float* mapped = static_cast<const float*>(vbo.getAttributePointer(5));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped[2], 1.0f);
    vbo.unmapAttribute(5);
}

TEST_F(VBOTest, ValidateBufferIsFalseForAnEmptyBuffer)
{
    VBODynamic vbo(0, 3, 0, 0, 0, 0, 0);
    GLuint empty = 0;
    glGenBuffers(1, &empty);
    glBindBuffer(GL_ARRAY_BUFFER, empty);
    glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STREAM_DRAW);
    EXPECT_FALSE(vbo.validateBuffer(GL_ARRAY_BUFFER, empty));
    // Relies on validateBuffer leaving this buffer bound; otherwise the new store would not reach
    // it and the next check would fail.
    glBufferData(GL_ARRAY_BUFFER, 4, nullptr, GL_STREAM_DRAW);
    EXPECT_TRUE(vbo.validateBuffer(GL_ARRAY_BUFFER, empty));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &empty);
}

TEST_F(VBOTest, DrawRangesPastTheBuffersAreBrokenInvariants)
{
    std::unique_ptr<VLMMesh> mesh = grid(3);  // 9 vertices, 4 quads
    VBO vbo(mesh.get());
    // 3 + 2 exceeds the 4 quads, and below 5 + 10 exceeds the 9 vertices. first itself is valid in
    // both, so the matched text is only the start of the asserted condition.
    ZZ_EXPECT_DEATH_STDOUT(vbo.drawElements(GL_QUADS, 3, 2), "Assertion failed: first >= 0");
    ZZ_EXPECT_DEATH_STDOUT(vbo.drawArrays(GL_POINTS, 5, 10), "Assertion failed: first >= 0");
    ZZ_EXPECT_DEATH_STDOUT(vbo.createAttribute(16, 4, nullptr), "Assertion failed: index >= 0");
}
