// The 3D-object and keyframe parsers on files made by the objwrite fixture writer: the layout,
// de-indexing, and every kind of malformed input the format forbids.
#include "zazever/scene/KeyframeFile.h"
#include "zazever/scene/ObjectFile.h"

#include "tools/objwrite/ObjectFileWriter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace objwrite;

// Passes data and size separately because the bytes are binary and may contain zeros. The result,
// the parsed records and the reason for a refusal come back through three different channels,
// which the tests check independently.
ObjectFile::Result parse(const std::string& bytes, ObjectFile& out, std::string& reason)
{
    return ObjectFile::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out,
                             reason);
}

bool parseKeys(const std::string& bytes, KeyframeFile& out, std::string& reason)
{
    return KeyframeFile::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out,
                               reason);
}

TEST(ObjectFile, ReadsEveryRecordKind)
{
    ObjectFile f;
    std::string reason;
    ASSERT_EQ(parse(objectBytes(sampleScene()), f, reason), ObjectFile::OK) << reason;
    ASSERT_EQ(f.meshes.size(), 2u);
    EXPECT_EQ(f.meshes[0].name, "tri");
    // Three indices per vertex: one each for position, normal and texture coordinates.
    EXPECT_EQ(f.meshes[0].indexStride, 3);
    EXPECT_EQ(f.meshes[0].outputVertices, 3);
    // The parser writes out complete vertices: 3 position, 3 normal and 2 texture floats make 8
    // per vertex.
    EXPECT_EQ(f.meshes[0].vertices.size(), 3u * 8u);
    ASSERT_EQ(f.textures.size(), 1u);
    EXPECT_EQ(f.textures[0].fileName, "sample.png");
    ASSERT_EQ(f.materials.size(), 1u);
    EXPECT_EQ(f.materials[0].textureId, 5u);
    ASSERT_EQ(f.lights.size(), 1u);
    EXPECT_FLOAT_EQ(f.lights[0].color[0], 0.9f);
    // Four tree nodes, one camera and one light placement share this list, so the light placement
    // is the last, at index 5.
    ASSERT_EQ(f.nodes.size(), 6u);
    EXPECT_EQ(f.nodes[1].parentId, 10u);
    EXPECT_EQ(f.nodes[1].materialId, 7u);
    // For a light placement, ref is the id of a light record, not an index into the list.
    EXPECT_EQ(f.nodes[5].ref, 3u);
    EXPECT_EQ(f.nodes[0].matrix[12], 1.0f);
}

// An unsupported version has its own result, distinct from MALFORMED, and the version read is
// still stored so that a caller can report it.
TEST(ObjectFile, VersionAndEmptyFiles)
{
    ObjectFile f;
    std::string reason;
    Scene s;
    s.version = 2;
    EXPECT_EQ(parse(objectBytes(s), f, reason), ObjectFile::BAD_VERSION);
    EXPECT_EQ(f.version, 2);
    s.version = 1;
    ASSERT_EQ(parse(objectBytes(s), f, reason), ObjectFile::OK);
    EXPECT_TRUE(f.meshes.empty() && f.nodes.empty());
    s.nodeCount = -1;  // zero or negative: no node records
    ASSERT_EQ(parse(objectBytes(s), f, reason), ObjectFile::OK) << reason;
    EXPECT_TRUE(f.nodes.empty());
}

// The index list is interleaved: each output vertex takes one index per attribute present, in slot
// order, and the attribute values are written in that same order. The stride is therefore the
// number of attributes, not the highest slot plus one.
TEST(ObjectFile, DeindexesInSlotOrder)
{
    struct Case {
        const char* what;
        Mesh mesh;
        int stride;
        std::vector<float> vertices;
    };
    Mesh posTex = triangle(1, "pt", false, true);  // stride 2: x, y, z, u, v per vertex
    Mesh normalFirst = triangle(1, "np", true, false);
    normalFirst.normalSlot = 0;
    normalFirst.positionSlot = 1;
    // The pairs (0, 0), (0, 1), (0, 2) repeat the single normal before each of the three
    // positions.
    normalFirst.indices = {0, 0, 0, 1, 0, 2};  // normal index, then position index
    Mesh gap = triangle(1, "gap", false, false);
    gap.positionSlot = 2;  // slots 0 and 1 name nothing and consume no index
    // With stride 1 the four indices give four vertices, so the count need not be a multiple of
    // three.
    gap.indices = {2, 1, 0, 2};
    const Case cases[] = {
        {"positions and texture coordinates", posTex, 2,
         {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
        {"normals before positions", normalFirst, 2,
         {0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0}},
        {"position at slot 2", gap, 1, {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.meshes.push_back(c.mesh);
        ObjectFile f;
        std::string reason;
        ASSERT_EQ(parse(objectBytes(s), f, reason), ObjectFile::OK) << reason;
        EXPECT_EQ(f.meshes[0].indexStride, c.stride);
        EXPECT_EQ(f.meshes[0].vertices, c.vertices);
    }
}

TEST(ObjectFile, LeftOverIndicesAreIgnored)
{
    Scene s;
    s.meshes.push_back(triangle(1, "t", false, true));
    s.meshes[0].indices.push_back(0);  // 7 indices, stride 2: 3 vertices
    ObjectFile f;
    std::string reason;
    // 7 / 2 leaves one index over. It is dropped without making the file malformed, unlike an
    // index whose value is out of range.
    ASSERT_EQ(parse(objectBytes(s), f, reason), ObjectFile::OK) << reason;
    EXPECT_EQ(f.meshes[0].outputVertices, 3);
}

TEST(ObjectFile, EmptyNameReadsAsObject)
{
    Scene s;
    s.nodes.push_back(transformNode(1, kNoParent, ""));
    ObjectFile f;
    std::string reason;
    ASSERT_EQ(parse(objectBytes(s), f, reason), ObjectFile::OK);
    EXPECT_EQ(f.nodes[0].name, "Object");
}

// Each case breaks one rule of the format; the reason must say which.
TEST(ObjectFile, RefusesMalformedFiles)
{
    struct Case {
        const char* what;
        Scene scene;
        const char* reason;
    };
    std::vector<Case> cases;
    // Starts each case from a fresh sample scene and applies one change, so the reason found can
    // be traced to that change alone.
    auto add = [&](const char* what, const char* reason, auto change) {
        Scene s = sampleScene();
        change(s);
        cases.push_back(Case{what, s, reason});
    };
    // The sample has 3 positions, so 0 to 2 are valid. Entry 6 belongs to the positions because 6
    // % 3 = 0, the position slot.
    add("index at its attribute's count", "index 3 at position 6 is outside its 3 positions",
        [](Scene& s) { s.meshes[0].indices[6] = 3; });
    // Entry 1 falls in slot 1, the normals, of which there is one; 0 is its sole valid index.
    add("negative index", "index -1 at position 1 is outside its 1 normals",
        [](Scene& s) { s.meshes[0].indices[1] = -1; });
    // The indices are cleared too, so the missing attribute is the first thing wrong rather than
    // an index pointing nowhere.
    add("no attribute", "mesh 2 has no attribute", [](Scene& s) {
        s.meshes[1].positions.clear();
        s.meshes[1].indices.clear();
    });
    add("shared slot", "the normals share slot 0 with the positions",
        [](Scene& s) { s.meshes[0].normalSlot = 0; });
    add("slot beyond 2", "the texture coordinates have slot 3, outside 0 to 2",
        [](Scene& s) { s.meshes[0].texcoordSlot = 3; });
    add("negative slot", "the positions have slot -1", [](Scene& s) { s.meshes[0].positionSlot = -1; });
    // The count fields change the number written in the file while the records stay as they were.
    // The parser has to compare such a count with the bytes left before relying on it.
    add("vertex count beyond the file", "mesh 1 announces more data than the file holds",
        [](Scene& s) { s.meshes[0].positionCount = 1000000; });
    add("negative index count", "mesh 1 has a negative count", [](Scene& s) { s.meshes[0].indexCount = -3; });
    add("mesh count beyond the file", "mesh count 99999 is more than the file holds",
        [](Scene& s) { s.meshCount = 99999; });
    add("negative mesh count", "negative mesh count -1", [](Scene& s) { s.meshCount = -1; });
    add("negative texture count", "negative texture count -2", [](Scene& s) { s.textureCount = -2; });
    // Multiplied by a record size of three bytes or more, this count no longer fits in 32 bits. A
    // size check that wrapped around could let it through.
    add("material count beyond the file", "material count 2000000000 is more than the file holds",
        [](Scene& s) { s.materialCount = 2000000000; });
    add("light count beyond the file", "light count 1000 is more than the file holds",
        [](Scene& s) { s.lightCount = 1000; });
    add("node count beyond the file", "node count 50000 is more than the file holds",
        [](Scene& s) { s.nodeCount = 50000; });
    add("light placement without light record", "names light 4, which has no light record",
        [](Scene& s) { s.nodes[5].ref = 4; });
    // The new node has its own id and name, so the refusal comes from light 3 being used by two
    // placements.
    add("light placed twice", "light 3 is placed twice",
        [](Scene& s) { s.nodes.push_back(lightNode(31, 3, "moon")); });
    // 10 is this node's own id.
    add("node is its own parent", "form a cycle", [](Scene& s) { s.nodes[0].parentId = 10; });
    // Puts the root below its own grandchild, so following parents runs 10, 12, 11 and back to 10.
    add("parent cycle", "form a cycle", [](Scene& s) { s.nodes[0].parentId = 12; });
    add("repeated node name", "repeated node name 'child'", [](Scene& s) { s.nodes[3].name = "child"; });
    // Transform and mesh nodes share one set of names, so a clash counts even when the types
    // differ.
    add("repeated node name across types 0 and 1", "repeated node name 'root'",
        [](Scene& s) { s.nodes[3].name = "root"; });
    // The copy gets a new id so that the name is the one thing repeated; a repeated id alone is
    // accepted.
    add("repeated material name", "repeated material name 'skin'", [](Scene& s) {
        Material m = s.materials[0];
        m.id = 8;
        s.materials.push_back(m);
    });
    add("repeated camera name", "repeated camera name 'cam'",
        [](Scene& s) { s.nodes.push_back(cameraNode(21, "cam")); });
    // The second placement needs a light record of its own. Otherwise the missing record or the
    // double placement would be an error as well, and the reason might name that instead.
    add("repeated light name", "repeated light name 'sun'", [](Scene& s) {
        s.lights.push_back(Light{4, 0, {1, 1, 1}});
        s.nodes.push_back(lightNode(31, 4, "sun"));
    });
    add("texture climbing out", "names the file '../../secret.png' outside the graphics folder",
        [](Scene& s) { s.textures[0].file = "../../secret.png"; });
    // The path starts inside the folder but ends one level above it, so looking for a leading ".."
    // is not enough.
    add("texture climbing out inside", "outside the graphics folder",
        [](Scene& s) { s.textures[0].file = "a/../../b.png"; });
    add("absolute texture path", "names the file '/etc/passwd' outside",
        [](Scene& s) { s.textures[0].file = "/etc/passwd"; });
    // Drive letters and backslashes are refused whatever the platform, although POSIX systems
    // treat both as ordinary file name characters.
    add("drive letter", "outside the graphics folder", [](Scene& s) { s.textures[0].file = "C:\\x.png"; });
    add("backslash climbing out", "outside the graphics folder",
        [](Scene& s) { s.textures[0].file = "..\\x.png"; });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectFile f;
        std::string reason;
        EXPECT_EQ(parse(objectBytes(c.scene), f, reason), ObjectFile::MALFORMED);
        // A substring is enough: the full reason may also carry ids or names that the case does
        // not spell out.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << "reason: " << reason;
    }
}

// The records of one kind as the loader will see them, in list order.
std::vector<std::string> recordsOf(const ObjectFile& f, const std::string& kind)
{
    std::vector<std::string> out;
    if (kind == "mesh")
        for (const ObjectFile::MeshRecord& m : f.meshes) out.push_back(m.name);
    if (kind == "texture")
        for (const ObjectFile::TextureRecord& t : f.textures) out.push_back(t.fileName);
    if (kind == "material")
        for (const ObjectFile::MaterialRecord& m : f.materials) out.push_back(m.name);
    // Light records are listed by type, which is enough to tell the replacement from the original.
    if (kind == "light")
        for (const ObjectFile::LightRecord& l : f.lights) out.push_back("type " + std::to_string(l.type));
    for (const ObjectFile::NodeRecord& n : f.nodes) {
        // Transform and mesh nodes are gathered together as "node". Cameras are a separate kind,
        // and light placements are left out.
        const bool tree = n.type == ObjectFile::TRANSFORM || n.type == ObjectFile::MESH;
        if ((kind == "node" && tree) || (kind == "camera" && n.type == ObjectFile::CAMERA))
            out.push_back(n.name);
    }
    return out;
}

// A repeated id is accepted. Where only the id reaches a record (meshes, lights, tree nodes) the
// later takes the earlier's place; texture, material and camera records all stay, since the
// texture phase or the scene's name maps keep each one.
TEST(ObjectFile, RepeatedIdReplacesOrKeepsByKind)
{
    // The changes are plain function pointers, which works because the lambdas capture nothing.
    struct Case {
        const char* what;
        const char* kind;
        void (*change)(Scene&);
        std::vector<std::string> records;
    };
    // A replacement keeps the earlier record's position: the new mesh 1 gives "later", "flat" and
    // not "flat", "later". In the second node case the new record has the same id and name as the
    // one it replaces, so names have to be compared among the records that remain; otherwise
    // "grandchild" would count as repeated.
    const Case cases[] = {
        {"mesh", "mesh", [](Scene& s) { s.meshes.push_back(triangle(1, "later")); }, {"later", "flat"}},
        {"texture", "texture", [](Scene& s) { s.textures.push_back(Texture{5, "later", "later.png"}); },
         {"sample.png", "later.png"}},
        {"material", "material",
         [](Scene& s) {
             // Copying keeps the id, so the two records differ in name alone.
             Material later = s.materials[0];
             later.name = "later";
             s.materials.push_back(later);
         },
         {"skin", "later"}},
        {"light", "light", [](Scene& s) { s.lights.push_back(Light{3, 2, {1, 1, 1}}); }, {"type 2"}},
        {"node", "node", [](Scene& s) { s.nodes.push_back(transformNode(11, kNoParent, "later")); },
         {"root", "later", "grandchild", "other"}},
        {"node with the replaced node's name", "node",
         [](Scene& s) { s.nodes.push_back(meshNode(12, 2, kNoParent, "grandchild")); },
         {"root", "child", "grandchild", "other"}},
        {"camera", "camera", [](Scene& s) { s.nodes.push_back(cameraNode(20, "later")); }, {"cam", "later"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s = sampleScene();
        c.change(s);
        ObjectFile f;
        std::string reason;
        ASSERT_EQ(parse(objectBytes(s), f, reason), ObjectFile::OK) << reason;
        EXPECT_EQ(recordsOf(f, c.kind), c.records);
    }
}

TEST(ObjectFile, DeepTreeIsRefused)
{
    Scene s;
    // The loop includes kMaxDepth, which gives a single chain of 1001 nodes, each the child of the
    // one before: one level more than allowed.
    for (uint32_t i = 0; i <= ObjectFile::kMaxDepth; ++i) {
        s.nodes.push_back(transformNode(i, i == 0 ? kNoParent : i - 1, "n" + std::to_string(i)));
    }
    ObjectFile f;
    std::string reason;
    EXPECT_EQ(parse(objectBytes(s), f, reason), ObjectFile::MALFORMED);
    EXPECT_NE(reason.find("deeper than 1000 levels"), std::string::npos) << reason;
    // Without the deepest node the chain has exactly 1000 levels, which is still accepted.
    s.nodes.pop_back();
    EXPECT_EQ(parse(objectBytes(s), f, reason), ObjectFile::OK) << reason;
}

TEST(ObjectFile, FileNamesThatStayInside)
{
    // Dots matter only when ".." is a whole path component, so "a..b.png" and "..x.png" are
    // ordinary names. "x/.." never climbs above the folder but names the folder itself, and is
    // refused.
    for (const char* name : {"rock.png", "sub/rock.png", "a..b.png", "..x.png", "x/.."}) {
        Scene s;
        s.textures.push_back(Texture{1, "t", name});
        ObjectFile f;
        std::string reason;
        const bool ok = parse(objectBytes(s), f, reason) == ObjectFile::OK;
        EXPECT_EQ(ok, std::string(name) != "x/..") << name << ": " << reason;
    }
}

// Every truncation of a valid file is either refused with a reason or, where the cut falls
// after the last record that is read, accepted; never a read past the end (ASan watches).
TEST(ObjectFile, EveryTruncationEndsCleanly)
{
    const std::string full = objectBytes(sampleScene());
    // Starts at length 0, where the vector is empty and data() may return null, so the parser must
    // check the size before it reads.
    for (size_t len = 0; len < full.size(); ++len) {
        // A prefix of the full string would leave readable bytes after the cut. In a buffer of its
        // own, a read just past the end can be detected.
        const std::vector<unsigned char> cut(full.begin(), full.begin() + len);  // exact-size buffer
        ObjectFile f;
        std::string reason;
        const ObjectFile::Result r = ObjectFile::parse(cut.data(), cut.size(), f, reason);
        // In this sample, every cut removes bytes the parser still needs, so no shortened length
        // may be accepted.
        EXPECT_EQ(r, ObjectFile::MALFORMED) << "length " << len;
        EXPECT_FALSE(reason.empty()) << "length " << len;
    }
}

TEST(KeyframeFile, ReadsTracks)
{
    Keyframes k = sampleKeyframes();
    // Times are given in seconds and stored in whole milliseconds. These values are exact in
    // binary, so 1.25 becomes 1250 with no rounding involved.
    k.tracks[0].times = {0.5f, 1.25f, 2.0f};
    KeyframeFile f;
    std::string reason;
    ASSERT_TRUE(parseKeys(keyframeBytes(k), f, reason)) << reason;
    ASSERT_EQ(f.tracks.size(), 2u);
    const KeyframeFile::Track& t = f.tracks[0];
    EXPECT_EQ(t.objectType, 1);
    // The track refers to its node by id; 11 is the id of "child" in the sample scene.
    EXPECT_EQ(t.objectId, 11u);
    EXPECT_EQ(t.timesMs, (std::vector<uint32_t>{500, 1250, 2000}));
    EXPECT_EQ(t.positions[1].y, 3.0f);
    EXPECT_EQ(t.rotations[1].z, 90.0f);  // the three runs are put back per key
    EXPECT_EQ(t.rotations[2].z, 180.0f);
}

// A negative track count reads as no tracks, whereas a negative key count is refused as malformed.
// A track without keys is valid and stays in the list with empty arrays.
TEST(KeyframeFile, NoTracks)
{
    for (int count : {0, -5}) {
        Keyframes k;
        k.trackCount = count;
        KeyframeFile f;
        std::string reason;
        EXPECT_TRUE(parseKeys(keyframeBytes(k), f, reason)) << reason;
        EXPECT_TRUE(f.tracks.empty());
    }
    Keyframes zeroKeys;
    zeroKeys.tracks.push_back(Track{});
    KeyframeFile f;
    std::string reason;
    ASSERT_TRUE(parseKeys(keyframeBytes(zeroKeys), f, reason));
    EXPECT_TRUE(f.tracks[0].timesMs.empty());
}

// Counts are tested against the file's size and times against the unsigned 32-bit millisecond
// range. 5.0e6 s is 5,000,000,000 ms, above the limit of 4,294,967,295. NaN has its own case
// because comparisons such as < and > are false for it, so a check that merely looks for values
// too small or too large would accept it.
TEST(KeyframeFile, RefusesMalformedFiles)
{
    struct Case {
        const char* what;
        void (*change)(Keyframes&);
        const char* reason;
    } cases[] = {
        {"track count beyond the file", [](Keyframes& k) { k.trackCount = 100; }, "track count 100 is more"},
        {"key count beyond the file", [](Keyframes& k) { k.tracks[0].keyCount = 1000; }, "key count 1000 is more"},
        {"negative key count", [](Keyframes& k) { k.tracks[0].keyCount = -1; }, "negative key count -1"},
        {"infinite time", [](Keyframes& k) { k.tracks[0].times[1] = std::numeric_limits<float>::infinity(); },
         "does not fit"},
        {"NaN time", [](Keyframes& k) { k.tracks[1].times[0] = std::numeric_limits<float>::quiet_NaN(); },
         "does not fit"},
        {"time beyond the millisecond range", [](Keyframes& k) { k.tracks[0].times[2] = 5.0e6f; }, "does not fit"},
        {"negative time", [](Keyframes& k) { k.tracks[0].times[0] = -2.0f; }, "does not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keyframes k = sampleKeyframes();
        // The change is made before the bytes are written, so the rest of the file stays well
        // formed.
        c.change(k);
        KeyframeFile f;
        std::string reason;
        EXPECT_FALSE(parseKeys(keyframeBytes(k), f, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << "reason: " << reason;
    }
}

TEST(KeyframeFile, TimesJustInsideTheRangeAreKept)
{
    Keyframes k = sampleKeyframes();
    // The first time is -0.5 ms, which truncates to 0 and is therefore accepted despite its sign.
    k.tracks[0].times = {-0.0005f, 1.0f, 4294967.0f};
    KeyframeFile f;
    std::string reason;
    ASSERT_TRUE(parseKeys(keyframeBytes(k), f, reason)) << reason;
    EXPECT_EQ(f.tracks[0].timesMs[0], 0u);
    // Floats of this size are 256 apart, and 4294967040 is the largest one below 2^32. Rounding
    // one step further up would leave the range.
    EXPECT_EQ(f.tracks[0].timesMs[2], 4294967040u);  // the float nearest to 4294967000 ms
}

TEST(KeyframeFile, EveryTruncationEndsCleanly)
{
    // Ends with the last key data of the last track, so removing even one byte has to make the
    // parse fail.
    const std::string full = keyframeBytes(sampleKeyframes());
    for (size_t len = 0; len < full.size(); ++len) {
        // Copied to its exact length so that reading beyond the cut means leaving the buffer.
        const std::vector<unsigned char> cut(full.begin(), full.begin() + len);
        KeyframeFile f;
        std::string reason;
        EXPECT_FALSE(KeyframeFile::parse(cut.data(), cut.size(), f, reason)) << "length " << len;
    }
}

}  // namespace
