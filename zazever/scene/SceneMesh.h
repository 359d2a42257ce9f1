#pragma once
// SceneMesh: the GPU geometry of one mesh record of a 3D-object file: one interleaved static
// vertex buffer (per vertex: position, then normal, then texture coordinate, 32-bit floats, no
// gap), optionally a triangle index buffer, the box from the file, id and name. Drawn through
// fixed-function client arrays; no shader attributes. Not the procedural VLMMesh.
//
// Created by ObjectLoader per mesh record and shared by every object and batch that shows it;
// the scene it was loaded into deletes it (VLMScene::takeMesh). It owns its two GL buffers.

#include "zazever/base/OpenGL.h"
#include "zazever/base/Vector3f.h"

#include <string>

class SceneMesh {
public:
    SceneMesh();
    ~SceneMesh();

    // Uploads count vertices of (positionSize + normalSize + texcoordSize) floats each.
    void createVertexBuffer(int count, int positionSize, int normalSize, int texcoordSize,
                            const float* data);
    // Uploads count triangles of three unsigned 32-bit indices.
    void createIndexBuffer(int count, const unsigned int* indices);

    // Sets the client arrays over the buffers. A mesh without positions has nothing to draw, so
    // its vertex array stays off (a size-0 vertex pointer is a GL error).
    void bind();
    // Turns the client arrays off. Without an index buffer the vertex buffer stays bound.
    void unbind();
    // Triangles: the index buffer when there is one, else the vertices as a triangle list.
    void draw();
    void render();         // bind, draw, unbind
    void drawWireframe();  // consecutive index pairs as lines; nothing without an index buffer

    int getId() const;
    void setId(int i);
    std::string getName() const;
    void setName(const std::string& n);
    Vector3f getBoundsMin() const;
    Vector3f getBoundsMax() const;
    void setBoundsMin(float x, float y, float z);
    void setBoundsMax(float x, float y, float z);

    int getVertexCount() const;
    int getStride() const;  // bytes per vertex

private:
    GLuint vertexBuffer;
    GLuint indexBuffer;
    int vertexCount;
    int triangleCount;  // 0: no index buffer
    int positionSize;   // floats per position: 3, or 0 when absent
    int normalSize;     // 3 or 0
    int texcoordSize;   // 2 or 0
    int stride;
    Vector3f boundsMin;
    Vector3f boundsMax;
    int id;
    std::string name;
};
