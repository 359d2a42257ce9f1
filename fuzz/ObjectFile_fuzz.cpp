// Feeds arbitrary bytes to the 3D-object file parser (no GL: parsing is kept apart from the
// upload). Seeds: `objwrite corpus fuzz/corpus`.
#include "zazever/scene/ObjectFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ObjectFile file;
    std::string reason;
    if (ObjectFile::parse(data, size, file, reason) == ObjectFile::OK) {
        // What the scene builder relies on.
        for (const ObjectFile::MeshRecord& m : file.meshes) {
            const size_t perVertex = m.positionSize + m.normalSize + m.texcoordSize;
            if (m.vertices.size() != static_cast<size_t>(m.outputVertices) * perVertex) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
