#pragma once
// Light: one light of a 3D-object file with its placement matrix, turned into a directional
// fixed-function light by enable().
//
// Created by ObjectLoader per light record, named and placed by a light-placement node, and then
// owned by its VLMScene, which enables at most four (VLMScene::enableLights). Every light is
// directional whatever its type. The animation is stored only, and not owned.

#include "zazever/base/Matrix.h"
#include "zazever/base/OpenGL.h"
#include "zazever/base/Vector4f.h"

#include <string>

class NodeAnimation;

class Light {
public:
    Light();  // white diffuse with alpha 0, type 0, identity placement, never enabled
    ~Light();

    void setName(const std::string& n);
    std::string getName() const;

    void setColor(float r, float g, float b, float a);
    Vector4f getColor() const;

    void setType(int t);
    int getType() const;

    void setAnimation(NodeAnimation* anim);
    NodeAnimation* getAnimation() const;

    // The placement from the light-placement node.
    Matrix* getMatrix();

    // Turns on GL light e with this diffuse colour, lit from the placement's local Z axis turned
    // by -90 degrees about X; the current model-view matrix applies to the direction.
    void enable(GLenum e);
    // Turns off the GL light of the last enable(); nothing when never enabled.
    void disable();

    // Debugging lines: axes through the position and the direction in the light's colour.
    void draw();

private:
    Vector3f direction() const;

    std::string name;
    Vector4f color;
    int type;
    NodeAnimation* animation;  // not owned
    Matrix matrix;
    GLenum glLight;  // 0 until enabled
};
