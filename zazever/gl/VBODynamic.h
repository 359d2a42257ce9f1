#pragma once
// VBODynamic: a VBO made from sizes alone, with empty stream buffers (undefined content) for every
// part whose size is not 0, filled through mapping and the setters below. Owned by its maker.
//
// The setters write through the data pointers, so the buffer in question must be mapped
// (mapVertices, mapColors, mapIndices) while they are used and unmapped before drawing. They
// refuse an element outside the buffer with a "VBODynamic::set...(i) overflow!" line and write
// nothing. The three-component forms suit a size of 3, the four-component ones a size of 4.
#include "zazever/gl/VBO.h"

class VBODynamic : public VBO {
public:
    VBODynamic(int numVertices, int vertexSize, int colorSize, int normalSize, int texCoordSize,
               int verticesPerPolygon, int numPolygons);

    void createBuffers();

    void setVertex(int i, float x, float y, float z);
    void setColor(int i, float r, float g, float b);
    void setColor(int i, float r, float g, float b, float a);
    void setPolygon(int i, int a, int b, int c);
    void setPolygon(int i, int a, int b, int c, int d);
};
