/*
 * Turns the bytes of an object file into checked records, stopping at the first fault with a
 * reason. parse() resets the output and checks the version, then readAll() reads the sections in
 * file order through one shared Reader, whose cursor moves forward from record to record. Meshes
 * and lights come before nodes, which lets node references be checked as they are read, while the
 * name and parent checks of tree nodes wait until replaced nodes are gone. After a failure the
 * output may still hold the records read so far.
 */
#include "zazever/scene/ObjectFile.h"

#include "zazever/base/ByteCursor.h"

#include <map>
#include <set>
#include <utility>

namespace {

// The smallest number of bytes each kind of record can take, used to reject impossible counts
// before memory is reserved. A mesh needs 4 for the id, 1 for the name, 28 for seven integers and
// 24 for the bounds, 57 in all. The light record has no string, so its 20 bytes are exact.
const size_t kMinMeshRecord = 4 + 1 + 7 * 4 + 6 * 4;
const size_t kMinTextureRecord = 4 + 1 + 1;
const size_t kMinMaterialRecord = 4 + 1 + 8 * 4 + 4;
const size_t kLightRecord = 4 + 4 + 3 * 4;
const size_t kMinNodeRecord = 4 + 4;

std::string num(long long v)
{
    return std::to_string(v);
}

// Shared by the section readers: the cursor and the reason of the first failure.
struct Reader {
    ByteCursor in;
    std::string& reason;

    bool fail(const std::string& why)
    {
        reason = why;
        return false;
    }

    // A count of records of at least minBytes each that the rest of the file can hold.
    bool count(const char* what, int32_t n, size_t minBytes)
    {
        if (n < 0) {
            return fail(std::string("negative ") + what + " count " + num(n));
        }
        // The product is formed in 64 bits, so a large count cannot wrap round and pass. With 100
        // bytes left, 5 light records of 20 bytes are accepted and 6 are refused.
        if (static_cast<uint64_t>(n) * minBytes > in.remaining()) {
            return fail(std::string(what) + " count " + num(n) + " is more than the file holds");
        }
        return true;
    }
};

// A texture file name must stay inside the graphics folder: no absolute path, no "..".
bool staysInFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) {
        return false;
    }
    size_t start = 0;
    // Checks each part between separators: "a/../b" is refused at its second part, while "a..b"
    // passes because it is one ordinary name. Letting start equal the size covers the empty part
    // after a trailing separator.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool readMesh(Reader& r, ObjectFile::MeshRecord& m)
{
    if (!r.in.readUnsigned(m.id) || !r.in.readString(m.name) || !r.in.readInt(m.vertexCount) ||
        !r.in.readInt(m.vertexOffset) || !r.in.readInt(m.normalCount) ||
        !r.in.readInt(m.normalOffset) || !r.in.readInt(m.texcoordCount) ||
        !r.in.readInt(m.texcoordOffset) || !r.in.readInt(m.indexCount) ||
        !r.in.readFloats(m.boundsMin, 3) || !r.in.readFloats(m.boundsMax, 3)) {
        return r.fail("the file ends inside a mesh record");
    }
    const std::string mesh = "mesh " + num(m.id);
    if (m.vertexCount < 0 || m.normalCount < 0 || m.texcoordCount < 0 || m.indexCount < 0) {
        return r.fail(mesh + " has a negative count");
    }
    // The whole payload is measured before any vector is sized, so a false count cannot cause a
    // huge allocation, and the untested reads further down cannot run short. The ull factors keep
    // the sum in 64 bits.
    const uint64_t bytes = 12ull * m.vertexCount + 12ull * m.normalCount + 8ull * m.texcoordCount +
                           4ull * m.indexCount;
    if (bytes > r.in.remaining()) {
        return r.fail(mesh + " announces more data than the file holds");
    }

    // Attributes in the order the slot search tests them.
    const int32_t counts[3] = {m.vertexCount, m.normalCount, m.texcoordCount};
    const int32_t offsets[3] = {m.vertexOffset, m.normalOffset, m.texcoordOffset};
    const int sizes[3] = {3, 3, 2};
    const char* names[3] = {"positions", "normals", "texture coordinates"};
    int attributeOfSlot[3] = {-1, -1, -1};
    m.indexStride = 0;
    for (int a = 0; a < 3; ++a) {
        if (counts[a] == 0) {
            continue;
        }
        ++m.indexStride;
        if (offsets[a] < 0 || offsets[a] > 2) {
            return r.fail(mesh + ": the " + names[a] + " have slot " + num(offsets[a]) +
                          ", outside 0 to 2");
        }
        if (attributeOfSlot[offsets[a]] != -1) {
            return r.fail(mesh + ": the " + names[a] + " share slot " + num(offsets[a]) + " with the " +
                          names[attributeOfSlot[offsets[a]]]);
        }
        attributeOfSlot[offsets[a]] = a;
    }
    if (m.indexStride == 0) {
        return r.fail(mesh + " has no attribute");
    }
    m.positionSize = m.vertexCount ? 3 : 0;
    m.normalSize = m.normalCount ? 3 : 0;
    m.texcoordSize = m.texcoordCount ? 2 : 0;

    std::vector<float> data[3];
    for (int a = 0; a < 3; ++a) {
        data[a].resize(static_cast<size_t>(counts[a]) * sizes[a]);
        r.in.readFloats(data[a].data(), data[a].size());
    }
    std::vector<int32_t> indices(m.indexCount);
    for (int32_t& index : indices) {
        r.in.readInt(index);
    }

    // Each output vertex takes one index per present attribute. With positions, texture
    // coordinates and 6 indices, the stride is 2 and the result is 3 vertices of 5 floats, 15 in
    // all.
    m.outputVertices = m.indexCount / m.indexStride;
    m.vertices.clear();
    m.vertices.reserve(static_cast<size_t>(m.outputVertices) *
                       (m.positionSize + m.normalSize + m.texcoordSize));
    size_t k = 0;
    for (int v = 0; v < m.outputVertices; ++v) {
        // Ascending slots fix both the order in which indices are consumed and the order of the
        // floats in a vertex. With positions in slot 0 and texture coordinates in slot 2, slot 1
        // is skipped without using up an index and each vertex is x, y, z, u, v.
        for (int slot = 0; slot < 3; ++slot) {
            const int a = attributeOfSlot[slot];
            if (a < 0) {
                continue;
            }
            const int32_t index = indices[k];
            if (index < 0 || index >= counts[a]) {
                return r.fail(mesh + ": index " + num(index) + " at position " + num(k) +
                              " is outside its " + num(counts[a]) + " " + names[a]);
            }
            const float* element = &data[a][static_cast<size_t>(index) * sizes[a]];
            m.vertices.insert(m.vertices.end(), element, element + sizes[a]);
            ++k;
        }
    }
    return true;
}

bool readNode(Reader& r, ObjectFile::NodeRecord& n)
{
    n.ref = 0;
    n.parentId = 0;
    n.materialId = 0;
    if (!r.in.readUnsigned(n.id) || !r.in.readInt(n.type)) {
        return r.fail("the file ends inside a node record");
    }
    bool ok = true;
    uint32_t unused;
    switch (n.type) {
    case ObjectFile::TRANSFORM:
        ok = r.in.readUnsigned(n.parentId) && r.in.readString(n.name) && r.in.readFloats(n.matrix, 16);
        break;
    case ObjectFile::MESH:
        ok = r.in.readUnsigned(n.ref) && r.in.readUnsigned(n.parentId) && r.in.readString(n.name) &&
             r.in.readFloats(n.matrix, 16) && r.in.readUnsigned(n.materialId);
        break;
    case ObjectFile::CAMERA:
    case ObjectFile::LIGHT:
        // Both types have the layout of a mesh node, but the two ids in the parent and material
        // places are dropped. They must still be read, to bring the cursor to the next record.
        ok = r.in.readUnsigned(n.ref) && r.in.readUnsigned(unused) && r.in.readString(n.name) &&
             r.in.readFloats(n.matrix, 16) && r.in.readUnsigned(unused);
        break;
    default:
        break;
    }
    if (!ok) {
        return r.fail("the file ends inside node record " + num(n.id));
    }
    return true;
}

// Parent links of transform and mesh nodes must form a forest no deeper than kMaxDepth.
bool checkTree(Reader& r, const std::vector<ObjectFile::NodeRecord>& nodes)
{
    std::map<uint32_t, uint32_t> parentOf;
    for (const ObjectFile::NodeRecord& n : nodes) {
        if (n.type == ObjectFile::TRANSFORM || n.type == ObjectFile::MESH) {
            parentOf[n.id] = n.parentId;
        }
    }
    std::map<uint32_t, int> depth;  // known depths; 0 marks a node on the walk in progress
    for (std::map<uint32_t, uint32_t>::const_iterator it = parentOf.begin(); it != parentOf.end();
         ++it) {
        std::vector<uint32_t> walk;
        uint32_t id = it->first;
        int base = 0;
        for (;;) {
            std::map<uint32_t, int>::const_iterator known = depth.find(id);
            if (known != depth.end()) {
                // A finished node has a depth of at least 1, so 0 can only mean a node of this
                // same walk. If 2 has parent 4 and 4 has parent 2, the walk from 2 marks 2, then
                // 4, and then finds 2 already marked.
                if (known->second == 0) {
                    return r.fail("the parent links of node " + num(id) + " form a cycle");
                }
                base = known->second;
                break;
            }
            depth[id] = 0;
            walk.push_back(id);
            std::map<uint32_t, uint32_t>::const_iterator up = parentOf.find(parentOf[id]);
            if (up == parentOf.end()) {
                break;  // a root: its parent id names no transform or mesh node
            }
            id = up->first;
        }
        // The last entry is nearest the root and is numbered first. If 3 is a root and 5 its
        // child, 3 gets depth 1; the walk from 5 then stops at 3 with base 1 and gives 5 depth 2.
        for (size_t i = walk.size(); i-- > 0;) {
            depth[walk[i]] = ++base;
            if (base > ObjectFile::kMaxDepth) {
                return r.fail("the node tree is deeper than " + num(ObjectFile::kMaxDepth) + " levels");
            }
        }
    }
    return true;
}

bool uniqueName(Reader& r, std::set<std::string>& seen, const std::string& name, const char* kind)
{
    if (!seen.insert(name).second) {
        return r.fail(std::string("repeated ") + kind + " name '" + name + "'");
    }
    return true;
}

typedef std::map<uint32_t, size_t> SlotOfId;

// A record with an id that its kind already holds takes the earlier record's place, and the
// earlier one is dropped: the loader finds records only by id, so nothing would ever reach it.
template <typename Record>
void keepLatest(std::vector<Record>& records, SlotOfId& slotOfId, Record& record)
{
    const SlotOfId::const_iterator found = slotOfId.find(record.id);
    if (found != slotOfId.end()) {
        // Overwriting in place keeps the positions of the other records, so slotOfId needs no
        // change. The record is moved from on both paths, and callers must not read it afterwards.
        records[found->second] = std::move(record);
        return;
    }
    slotOfId[record.id] = records.size();
    records.push_back(std::move(record));
}

bool readAll(Reader& r, ObjectFile& out)
{
    int32_t n;

    SlotOfId meshSlots;
    if (!r.in.readInt(n) || !r.count("mesh", n, kMinMeshRecord)) {
        // An empty reason tells the two failures apart: a failed readInt() leaves it empty, while
        // count() has already written its own message. This relies on parse() clearing the reason
        // first.
        return r.reason.empty() ? r.fail("the file ends before the mesh count") : false;
    }
    for (int32_t i = 0; i < n; ++i) {
        ObjectFile::MeshRecord m;
        if (!readMesh(r, m)) {
            return false;
        }
        keepLatest(out.meshes, meshSlots, m);
    }

    // Every texture record stays: each one names a file for the texture phase, and a repeated id
    // resolves to the later record because the loader fills its map in file order.
    if (!r.in.readInt(n) || !r.count("texture", n, kMinTextureRecord)) {
        return r.reason.empty() ? r.fail("the file ends before the texture count") : false;
    }
    out.textures.resize(n);
    for (ObjectFile::TextureRecord& t : out.textures) {
        if (!r.in.readUnsigned(t.id) || !r.in.readString(t.name) || !r.in.readString(t.fileName)) {
            return r.fail("the file ends inside a texture record");
        }
        if (!staysInFolder(t.fileName)) {
            return r.fail("texture " + num(t.id) + " names the file '" + t.fileName +
                          "' outside the graphics folder");
        }
    }

    // Every material stays too: the scene keeps each one under its name, while a repeated id
    // resolves to the later record as for textures.
    std::set<std::string> names;
    if (!r.in.readInt(n) || !r.count("material", n, kMinMaterialRecord)) {
        return r.reason.empty() ? r.fail("the file ends before the material count") : false;
    }
    out.materials.resize(n);
    for (ObjectFile::MaterialRecord& m : out.materials) {
        if (!r.in.readUnsigned(m.id) || !r.in.readString(m.name) || !r.in.readFloats(m.ambient, 4) ||
            !r.in.readFloats(m.diffuse, 4) || !r.in.readUnsigned(m.textureId)) {
            return r.fail("the file ends inside a material record");
        }
        if (!uniqueName(r, names, m.name, "material")) {
            return false;
        }
    }

    SlotOfId lightSlots;
    if (!r.in.readInt(n) || !r.count("light", n, kLightRecord)) {
        return r.reason.empty() ? r.fail("the file ends before the light count") : false;
    }
    for (int32_t i = 0; i < n; ++i) {
        ObjectFile::LightRecord l;
        // These results need no test, because a light record has a fixed size and count() has made
        // sure that n of them fit.
        r.in.readUnsigned(l.id);
        r.in.readInt(l.type);
        r.in.readFloats(l.color, 3);
        keepLatest(out.lights, lightSlots, l);
    }

    if (!r.in.readInt(n)) {
        return r.fail("the file ends before the node count");
    }
    // The stored number is kept even when negative. Such a count just skips the loop below, so
    // count(), which would refuse it, is called for positive numbers only.
    out.nodeCount = n;
    if (n > 0 && !r.count("node", n, kMinNodeRecord)) {
        return false;
    }
    // Transform and mesh nodes share one id space; cameras, kept in the scene by name, all stay.
    SlotOfId treeSlots;
    std::set<uint32_t> placed;
    std::set<std::string> cameraNames, lightNames;
    for (int32_t i = 0; i < n; ++i) {
        ObjectFile::NodeRecord node;
        if (!readNode(r, node)) {
            return false;
        }
        switch (node.type) {
        case ObjectFile::MESH:
            if (meshSlots.count(node.ref) == 0) {
                out.missingMeshes.push_back(node.ref);
            }
            keepLatest(out.nodes, treeSlots, node);
            // keepLatest() has already stored the node, so continue skips the push_back() after
            // the switch, which would add the moved-from record.
            continue;
        case ObjectFile::TRANSFORM:
            keepLatest(out.nodes, treeSlots, node);
            continue;
        case ObjectFile::CAMERA:
            if (!uniqueName(r, cameraNames, node.name, "camera")) {
                return false;
            }
            break;
        case ObjectFile::LIGHT:
            if (lightSlots.count(node.ref) == 0) {
                return r.fail("light node '" + node.name + "' names light " + num(node.ref) +
                              ", which has no light record");
            }
            // The loader makes one Light per record and gives it the name and matrix of its node,
            // so a second placement would overwrite the first.
            if (!placed.insert(node.ref).second) {
                return r.fail("light " + num(node.ref) + " is placed twice");
            }
            if (!uniqueName(r, lightNames, node.name, "light")) {
                return false;
            }
            break;
        default:
            break;
        }
        out.nodes.push_back(std::move(node));
    }
    // Names only of the tree nodes that stayed: a replaced node gives its name up.
    std::set<std::string> nodeNames;
    // Waiting until here lets a name be used again: if node 7 is first called "a" and then
    // replaced by a node 7 called "b", node 8 may be called "a".
    for (const ObjectFile::NodeRecord& node : out.nodes) {
        if ((node.type == ObjectFile::TRANSFORM || node.type == ObjectFile::MESH) &&
            !uniqueName(r, nodeNames, node.name, "node")) {
            return false;
        }
    }
    return checkTree(r, out.nodes);
}

}  // namespace

ObjectFile::Result ObjectFile::parse(const unsigned char* data, size_t size, ObjectFile& out,
                                     std::string& reason)
{
    out = ObjectFile();
    reason.clear();
    Reader r{ByteCursor(data, size), reason};
    if (!r.in.readInt(out.version)) {
        reason = "the file ends before the version";
        return MALFORMED;
    }
    if (out.version != 1) {
        return BAD_VERSION;
    }
    return readAll(r, out) ? OK : MALFORMED;
}
