/*
 * Builds view transforms by multiplying onto the current GL matrix, so the caller picks the matrix
 * mode and its starting value. One path samples the keyframe animation at a time; the other
 * inverts an object's world matrix, which must be up to date at the call.
 */
#include "zazever/scene/SceneCamera.h"

#include "zazever/scene/NodeAnimation.h"
#include "zazever/base/OpenGL.h"
#include "zazever/scene/SceneObject.h"

SceneCamera::SceneCamera(const std::string& cameraName) : name(cameraName), animation(nullptr) {}

std::string SceneCamera::getName() const
{
    return name;
}

void SceneCamera::setAnimation(NodeAnimation* anim)
{
    animation = anim;
}

NodeAnimation* SceneCamera::getAnimation() const
{
    return animation;
}

Matrix* SceneCamera::getMatrix()
{
    return &matrix;
}

void SceneCamera::apply(float seconds)
{
    Vector3f pos;
    Vector3f rot;
    if (animation) {
        pos = animation->getPosition(seconds);
        rot = animation->getRotation(seconds);
    }
    // The camera's rotation and position are undone in reverse order. A rot.x of 90 leaves GL's
    // own view down -Z; 0 looks along -Y.
    glRotatef(90.0f - rot.x, 1.0f, 0.0f, 0.0f);
    glRotatef(-rot.z, 0.0f, 1.0f, 0.0f);
    glRotatef(-rot.y, 0.0f, 0.0f, 1.0f);
    glTranslatef(-pos.x, -pos.y, -pos.z);
}

void SceneCamera::applyObjectView(SceneObject* object, float x, float y, float z, float rx, float ry,
                                  float rz)
{
    glRotatef(rx, 1.0f, 0.0f, 0.0f);
    glRotatef(ry, 0.0f, 1.0f, 0.0f);
    glRotatef(rz, 0.0f, 0.0f, 1.0f);
    glTranslatef(x, y, z);

    const float* w = object->getWorldMatrix()->m;
    Matrix inverse;
    float* m = inverse.m;
    // Transposed rotation part.
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            m[col * 4 + row] = w[row * 4 + col];
        }
    }
    // Translation -R^T t.
    for (int row = 0; row < 3; ++row) {
        // An unrotated object at x = 5 gives m[12] = -5.
        m[12 + row] = -(m[row] * w[12] + m[4 + row] * w[13] + m[8 + row] * w[14]);
    }
    glMultMatrixf(m);
}
