#pragma once
// VertexFaceList: the faces that use one vertex of a VLMMesh, in the order they were set. The
// mesh's vertex normals are averaged over it. Owned by its mesh.
#include <vector>

class VertexFaceList {
public:
    int size() const { return int(m_faces.size()); }
    int get(int i) const { return m_faces[size_t(i)]; }
    void add(int face) { m_faces.push_back(face); }

private:
    std::vector<int> m_faces;
};
