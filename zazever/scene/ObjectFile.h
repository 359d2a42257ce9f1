#pragma once
// ObjectFile: the contents of one 3D-object file (binary, little-endian, version 1) as plain
// records, parsed and checked without any GL call. ObjectLoader builds the scene from it; the fuzz
// target feeds it arbitrary bytes.
//
// The layout: version; then counted sections of mesh, texture, material and light records; then
// a node count (zero or negative: none) and node records. Nothing after the last node is read.
//
// parse() refuses what the format forbids, with a reason naming the record: a count larger than
// the bytes left (or negative), a short record, an index outside its attribute, a mesh without
// attributes or whose present attributes do not each have their own slot below 3, a repeated name
// within a kind (nodes, materials, cameras, light placements), a light placement naming no light
// record or a light placed twice, parent links that form a cycle or nest deeper than kMaxDepth,
// and a texture file name that leaves the graphics folder.
//
// A repeated id is allowed: the later record is the one the id names. Meshes, lights and
// transform and mesh nodes (one id space) are found only by id, so the later record takes the
// earlier one's place in its list and the earlier is dropped. Texture, material and camera
// records are all kept in file order (each adds a texture definition, or an entry of the scene by
// name), and the loader, filling its id maps in that order, resolves the id to the later one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ObjectFile {
public:
    enum Result { OK, BAD_VERSION, MALFORMED };
    enum NodeType { TRANSFORM = 0, MESH = 1, CAMERA = 2, LIGHT = 3 };
    static const int kMaxDepth = 1000;  // node tree levels; the draw paths recurse per level

    struct MeshRecord {
        uint32_t id;
        std::string name;
        int32_t vertexCount, vertexOffset;
        int32_t normalCount, normalOffset;
        int32_t texcoordCount, texcoordOffset;
        int32_t indexCount;
        float boundsMin[3];
        float boundsMax[3];
        int indexStride;  // present attributes, 1 to 3
        int positionSize, normalSize, texcoordSize;  // floats per vertex of each (0 when absent)
        int outputVertices;  // index count / stride
        std::vector<float> vertices;  // de-indexed, interleaved in slot order
    };

    struct TextureRecord {
        uint32_t id;
        std::string name;
        std::string fileName;
    };

    struct MaterialRecord {
        uint32_t id;
        std::string name;
        float ambient[4];
        float diffuse[4];
        uint32_t textureId;
    };

    struct LightRecord {
        uint32_t id;
        int32_t type;
        float color[3];
    };

    struct NodeRecord {
        uint32_t id;
        int32_t type;
        uint32_t ref;       // mesh id (type 1) or light id (type 3)
        uint32_t parentId;  // types 0 and 1
        std::string name;
        float matrix[16];   // column-major, as stored
        uint32_t materialId;  // type 1
    };

    // On BAD_VERSION, version holds the file's number; on MALFORMED, reason says what is wrong.
    static Result parse(const unsigned char* data, size_t size, ObjectFile& out, std::string& reason);

    int32_t version = 0;
    std::vector<MeshRecord> meshes;
    std::vector<TextureRecord> textures;
    std::vector<MaterialRecord> materials;
    std::vector<LightRecord> lights;
    int32_t nodeCount = 0;          // as stored; zero or negative means no node records
    std::vector<NodeRecord> nodes;  // in file order (a replaced node in the earlier one's place);
                                    // types 0 to 3 and others (id and type only)
    std::vector<uint32_t> missingMeshes;  // the mesh id of every mesh node record, a replaced one
                                          // too, that names no mesh record, in file order
};
