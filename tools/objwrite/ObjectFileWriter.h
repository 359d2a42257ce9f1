#pragma once
// ObjectFileWriter: writes 3D-object files and their ".kf" keyframe files in the engine's exact
// binary layout (little-endian, no padding) from a small description, for tests, fuzz seeds and
// hand-made sample scenes. Header-only, so tests include it directly; the objwrite tool wraps it.
//
//   objwrite::Scene s;
//   s.meshes.push_back(objwrite::triangle(1, "tri"));
//   s.nodes.push_back(objwrite::meshNode(10, 1, objwrite::kNoParent, "a"));
//   objwrite::writeFile(dir + "/a.obj", objwrite::objectBytes(s));
//
// Every count and slot is derived from the data unless its override is set, which is how tests
// build files that the format forbids (a count larger than the data, a shared slot, ...).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace objwrite {

const uint32_t kNoParent = 0xFFFFFFFFu;  // a parent id that names no node: a root

struct Mesh {
    uint32_t id = 0;
    std::string name;
    std::vector<float> positions;  // x, y, z per element
    std::vector<float> normals;    // x, y, z per element
    std::vector<float> texcoords;  // u, v per element
    std::vector<int32_t> indices;  // per vertex, one index per present attribute in slot order
    std::optional<int32_t> positionSlot, normalSlot, texcoordSlot;  // default: ascending
    std::optional<int32_t> positionCount, normalCount, texcoordCount, indexCount;
    std::optional<std::vector<float>> boundsMin, boundsMax;  // default: the positions' box
};

struct Texture {
    uint32_t id = 0;
    std::string name;
    std::string file;
};

struct Material {
    uint32_t id = 0;
    std::string name;
    float ambient[4] = {1, 1, 1, 1};
    float diffuse[4] = {1, 1, 1, 1};
    uint32_t textureId = kNoParent;  // no texture record
};

struct Light {
    uint32_t id = 0;
    int32_t type = 0;
    float color[3] = {1, 1, 1};
};

struct Node {
    uint32_t id = 0;
    int32_t type = 0;      // 0 transform, 1 mesh, 2 camera, 3 light placement, others: bare
    uint32_t ref = 0;      // mesh id (type 1), light id (type 3)
    uint32_t parentId = kNoParent;
    std::string name;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint32_t materialId = kNoParent;
};

struct Scene {
    int32_t version = 1;
    std::vector<Mesh> meshes;
    std::vector<Texture> textures;
    std::vector<Material> materials;
    std::vector<Light> lights;
    std::vector<Node> nodes;
    std::optional<int32_t> meshCount, textureCount, materialCount, lightCount, nodeCount;
};

struct Track {
    int32_t objectType = 0;
    uint32_t objectId = 0;
    std::vector<float> times;      // seconds
    std::vector<float> positions;  // x, y, z per key
    std::vector<float> rotations;  // x, y, z per key, degrees (written as three runs)
    std::optional<int32_t> keyCount;
};

struct Keyframes {
    int32_t unused = 0;
    std::vector<Track> tracks;
    std::optional<int32_t> trackCount;
};

// Little-endian fields appended in order; the appenders chain, so other binary fixtures (track
// data) can be written with it too: Bytes().i32(1).str("a.track").i32(0).out
class Bytes {
public:
    Bytes& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Bytes& f32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return u32(bits);
    }
    Bytes& str(const std::string& s)  // with its terminating NUL
    {
        out += s;
        out.push_back('\0');
        return *this;
    }
    Bytes& raw(const std::string& s)  // without one: a string cut short
    {
        out += s;
        return *this;
    }
    void floats(const float* f, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            f32(f[i]);
        }
    }
    std::string out;
};

inline int32_t countOr(const std::optional<int32_t>& o, size_t n)
{
    return o ? *o : static_cast<int32_t>(n);
}

inline void writeMesh(Bytes& b, const Mesh& m)
{
    const size_t counts[3] = {m.positions.size() / 3, m.normals.size() / 3, m.texcoords.size() / 2};
    const std::optional<int32_t>* slots[3] = {&m.positionSlot, &m.normalSlot, &m.texcoordSlot};
    int32_t slot[3] = {0, 0, 0};
    int32_t next = 0;
    for (int a = 0; a < 3; ++a) {
        slot[a] = *slots[a] ? **slots[a] : (counts[a] ? next++ : 0);
    }
    std::vector<float> lo(3, 0.0f), hi(3, 0.0f);
    for (size_t i = 0; i < counts[0]; ++i) {
        for (int c = 0; c < 3; ++c) {
            const float v = m.positions[i * 3 + c];
            if (i == 0 || v < lo[c]) lo[c] = v;
            if (i == 0 || v > hi[c]) hi[c] = v;
        }
    }
    if (m.boundsMin) lo = *m.boundsMin;
    if (m.boundsMax) hi = *m.boundsMax;

    b.u32(m.id);
    b.str(m.name);
    b.i32(countOr(m.positionCount, counts[0]));
    b.i32(slot[0]);
    b.i32(countOr(m.normalCount, counts[1]));
    b.i32(slot[1]);
    b.i32(countOr(m.texcoordCount, counts[2]));
    b.i32(slot[2]);
    b.i32(countOr(m.indexCount, m.indices.size()));
    b.floats(lo.data(), 3);
    b.floats(hi.data(), 3);
    b.floats(m.positions.data(), m.positions.size());
    b.floats(m.normals.data(), m.normals.size());
    b.floats(m.texcoords.data(), m.texcoords.size());
    for (int32_t i : m.indices) {
        b.i32(i);
    }
}

inline void writeNode(Bytes& b, const Node& n)
{
    b.u32(n.id);
    b.i32(n.type);
    switch (n.type) {
    case 0:
        b.u32(n.parentId);
        b.str(n.name);
        b.floats(n.matrix, 16);
        break;
    case 1:
        b.u32(n.ref);
        b.u32(n.parentId);
        b.str(n.name);
        b.floats(n.matrix, 16);
        b.u32(n.materialId);
        break;
    case 2:
    case 3:
        b.u32(n.ref);
        b.u32(0);
        b.str(n.name);
        b.floats(n.matrix, 16);
        b.u32(0);
        break;
    default:
        break;
    }
}

inline std::string objectBytes(const Scene& s)
{
    Bytes b;
    b.i32(s.version);
    b.i32(countOr(s.meshCount, s.meshes.size()));
    for (const Mesh& m : s.meshes) writeMesh(b, m);
    b.i32(countOr(s.textureCount, s.textures.size()));
    for (const Texture& t : s.textures) {
        b.u32(t.id);
        b.str(t.name);
        b.str(t.file);
    }
    b.i32(countOr(s.materialCount, s.materials.size()));
    for (const Material& m : s.materials) {
        b.u32(m.id);
        b.str(m.name);
        b.floats(m.ambient, 4);
        b.floats(m.diffuse, 4);
        b.u32(m.textureId);
    }
    b.i32(countOr(s.lightCount, s.lights.size()));
    for (const Light& l : s.lights) {
        b.u32(l.id);
        b.i32(l.type);
        b.floats(l.color, 3);
    }
    b.i32(countOr(s.nodeCount, s.nodes.size()));
    for (const Node& n : s.nodes) writeNode(b, n);
    return b.out;
}

inline std::string keyframeBytes(const Keyframes& k)
{
    Bytes b;
    b.i32(k.unused);
    b.i32(countOr(k.trackCount, k.tracks.size()));
    for (const Track& t : k.tracks) {
        const size_t n = t.times.size();
        b.i32(countOr(t.keyCount, n));
        b.i32(t.objectType);
        b.u32(t.objectId);
        b.floats(t.times.data(), n);
        b.floats(t.positions.data(), t.positions.size());
        for (int axis = 0; axis < 3; ++axis) {
            for (size_t i = 0; i * 3 + axis < t.rotations.size(); ++i) {
                b.f32(t.rotations[i * 3 + axis]);
            }
        }
    }
    return b.out;
}

inline bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// --- Small building blocks ---

inline void translate(float matrix[16], float x, float y, float z)
{
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
}

// One triangle (0,0,0), (1,0,0), (0,1,0) with the given attributes: normals +Z, texture
// coordinates equal to x and y.
inline Mesh triangle(uint32_t id, const std::string& name, bool normals = true, bool texcoords = true)
{
    Mesh m;
    m.id = id;
    m.name = name;
    m.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    if (normals) m.normals = {0, 0, 1};
    if (texcoords) m.texcoords = {0, 0, 1, 0, 0, 1};
    for (int32_t v = 0; v < 3; ++v) {
        m.indices.push_back(v);
        if (normals) m.indices.push_back(0);
        if (texcoords) m.indices.push_back(v);
    }
    return m;
}

inline Node transformNode(uint32_t id, uint32_t parent, const std::string& name)
{
    Node n;
    n.id = id;
    n.type = 0;
    n.parentId = parent;
    n.name = name;
    return n;
}

inline Node meshNode(uint32_t id, uint32_t mesh, uint32_t parent, const std::string& name,
                     uint32_t material = kNoParent)
{
    Node n = transformNode(id, parent, name);
    n.type = 1;
    n.ref = mesh;
    n.materialId = material;
    return n;
}

inline Node cameraNode(uint32_t id, const std::string& name)
{
    Node n;
    n.id = id;
    n.type = 2;
    n.name = name;
    return n;
}

inline Node lightNode(uint32_t id, uint32_t light, const std::string& name)
{
    Node n;
    n.id = id;
    n.type = 3;
    n.ref = light;
    n.name = name;
    return n;
}

// A sample scene that touches every record kind: a three-level tree (root transform, a mesh
// child, a mesh grandchild sharing the mesh), a second mesh, a texture, a material, a light and a
// camera, with a keyframe track for the child and one for the camera.
inline Scene sampleScene(const std::string& textureFile = "sample.png")
{
    Scene s;
    s.meshes.push_back(triangle(1, "tri"));
    s.meshes.push_back(triangle(2, "flat", false, false));
    s.textures.push_back(Texture{5, "skin", textureFile});
    Material mat;
    mat.id = 7;
    mat.name = "skin";
    mat.textureId = 5;
    s.materials.push_back(mat);
    s.lights.push_back(Light{3, 0, {0.9f, 0.8f, 0.7f}});
    Node root = transformNode(10, kNoParent, "root");
    translate(root.matrix, 1, 0, 0);
    Node child = meshNode(11, 1, 10, "child", 7);
    translate(child.matrix, 0, 2, 0);
    Node grandchild = meshNode(12, 1, 11, "grandchild", 7);
    translate(grandchild.matrix, 0, 0, 3);
    s.nodes = {root, child, grandchild, meshNode(13, 2, kNoParent, "other"), cameraNode(20, "cam"),
               lightNode(30, 3, "sun")};
    return s;
}

inline Keyframes sampleKeyframes()
{
    Keyframes k;
    Track spin;
    spin.objectType = 1;
    spin.objectId = 11;
    spin.times = {0.0f, 1.0f, 2.0f};
    spin.positions = {0, 2, 0, 0, 3, 0, 0, 2, 0};
    spin.rotations = {0, 0, 0, 0, 0, 90, 0, 0, 180};
    Track cam;
    cam.objectType = 2;
    cam.objectId = 20;
    cam.times = {0.0f, 2.0f};
    cam.positions = {0, -10, 0, 0, -20, 0};
    cam.rotations = {0, 0, 0, 0, 0, 0};
    k.tracks = {spin, cam};
    return k;
}

}  // namespace objwrite
