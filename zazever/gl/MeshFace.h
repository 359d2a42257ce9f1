#pragma once
// MeshFace: one face of a VLMMesh, as links to the face lists of its three or four vertices in
// face order. The links point into the mesh's own lists; null until the face is set.
class VertexFaceList;

struct MeshFace {
    VertexFaceList* vertices[4] = {nullptr, nullptr, nullptr, nullptr};
};
