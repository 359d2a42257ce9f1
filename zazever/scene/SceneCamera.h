#pragma once
// SceneCamera: a camera node of a 3D-object file. With its keyframe animation it gives a view
// transform at a time; applyObjectView looks out of any scene object instead.
//
// Created by ObjectLoader per camera node and owned by its VLMScene. The animation is not owned
// (the keyframe reader hands it to the scene; VLMScene::addAnimation registers its own).

#include "zazever/base/Matrix.h"

#include <string>

class NodeAnimation;
class SceneObject;

class SceneCamera {
public:
    explicit SceneCamera(const std::string& name);

    std::string getName() const;

    void setAnimation(NodeAnimation* anim);
    NodeAnimation* getAnimation() const;

    // The camera node's matrix from the file; stored only, the view ignores it.
    Matrix* getMatrix();

    // Multiplies the current GL matrix by the view at a time in seconds.
    void apply(float seconds);

    // Multiplies the current GL matrix by an offset view (rotations rx, ry, rz in degrees, then a
    // translation) and the inverse of the object's world matrix taken as a rigid transform.
    void applyObjectView(SceneObject* object, float x, float y, float z, float rx, float ry, float rz);

private:
    std::string name;
    NodeAnimation* animation;  // not owned
    Matrix matrix;
};
