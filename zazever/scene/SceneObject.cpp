/*
 * A node of the scene tree: it works out its matrix for a time and draws its mesh with a shader
 * instance and material. update builds currentMatrix relative to the parent, from the animation or
 * else from localMatrix plus spin. From there two paths diverge: drawRecursive leaves the matrix
 * relative and lets the GL matrix stack accumulate the parents, while updateWorld multiplies the
 * parent's matrix in, which drawInBatch and the world getters rely on. Both paths write the same
 * field, so what currentMatrix means depends on which ran last.
 */
#include "zazever/scene/SceneObject.h"

#include "zazever/gl/BoxOutline.h"
#include "zazever/gl/DataTexturePool.h"
#include "zazever/scene/NodeAnimation.h"
#include "zazever/base/OpenGL.h"
#include "zazever/scene/SceneMesh.h"
#include "zazever/scene/ShaderInstance.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/base/VLMZazever.h"
#include "zazever/scene/ValueSource.h"

#include <cmath>
#include <iostream>

// Bound for nodes that have a shader instance but no material; shared by all of them.
Material SceneObject::defaultMaterial;

namespace {

const float kPi = 3.1415927f;

float radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// Column-major product a * b: applied to a point, b acts first, then a. Element (row, col) sits at
// m[col * 4 + row], as GL expects.
Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            }
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

// Right-handed rotations: X turns y towards z, Y turns z towards x, Z turns x towards y.
Matrix rotationX(float degrees)
{
    const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    // This and the helpers below set only the elements that differ from identity, so they rely on
    // a new Matrix being the identity.
    Matrix r;
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

Matrix rotationY(float degrees)
{
    const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Matrix r;
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

Matrix rotationZ(float degrees)
{
    const float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Matrix r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

Matrix translation(const Vector3f& p)
{
    Matrix r;
    r.m[12] = p.x;
    r.m[13] = p.y;
    r.m[14] = p.z;
    return r;
}

Vector3f translationOf(const Matrix& m)
{
    return Vector3f(m.m[12], m.m[13], m.m[14]);
}

}  // namespace

SceneObject::SceneObject()
    : id(0),
      parentId(0),
      mesh(nullptr),
      material(nullptr),
      shaderInstance(nullptr),
      parent(nullptr),
      animation(nullptr),
      visible(true),
      spinX(0.0f),
      spinY(0.0f),
      spinZ(0.0f),
      spinSpeed(0.0f),
      valueSource(nullptr)
{
}

int SceneObject::getId() const
{
    return id;
}

void SceneObject::setId(int i)
{
    id = i;
}

int SceneObject::getParentId() const
{
    return parentId;
}

void SceneObject::setParentId(int i)
{
    parentId = i;
}

SceneMesh* SceneObject::getMesh() const
{
    return mesh;
}

void SceneObject::setMesh(SceneMesh* m)
{
    mesh = m;
}

bool SceneObject::hasNoMesh() const
{
    return mesh == nullptr;
}

Material* SceneObject::getMaterial() const
{
    return material;
}

void SceneObject::setMaterial(Material* m)
{
    material = m;
}

ShaderInstance* SceneObject::getShaderInstance() const
{
    return shaderInstance;
}

void SceneObject::setShaderInstance(ShaderInstance* s)
{
    shaderInstance = s;
}

// Overwrites whatever instance each descendant had, including with null.
void SceneObject::setShaderInstanceRecursive(ShaderInstance* s)
{
    shaderInstance = s;
    for (SceneObject* child : children) {
        child->setShaderInstanceRecursive(s);
    }
}

std::string SceneObject::getName() const
{
    return name;
}

void SceneObject::setName(const std::string& n)
{
    name = n;
}

SceneObject* SceneObject::getParent() const
{
    return parent;
}

// Sets one side of the link only. The parent's child list is changed by addChild or setChild, so a
// caller linking two nodes needs both calls.
void SceneObject::setParent(SceneObject* p)
{
    parent = p;
}

SceneObject* SceneObject::getChild(int index) const
{
    VLM_ASSERT(index >= 0 && index < getChildCount());
    return children[index];
}

// Replaces an existing slot and cannot append. The parent pointers of the old and new child stay
// as they were.
void SceneObject::setChild(SceneObject* child, int index)
{
    VLM_ASSERT(index >= 0 && index < getChildCount());
    children[index] = child;
}

int SceneObject::getChildCount() const
{
    return static_cast<int>(children.size());
}

bool SceneObject::hasChildren() const
{
    return !children.empty();
}

void SceneObject::addChild(SceneObject* child)
{
    children.push_back(child);
}

void SceneObject::setAnimation(NodeAnimation* anim)
{
    animation = anim;
}

NodeAnimation* SceneObject::getAnimation() const
{
    return animation;
}

ValueSource* SceneObject::getValueSource() const
{
    return valueSource;
}

void SceneObject::setValueSource(ValueSource* v)
{
    valueSource = v;
}

bool SceneObject::isVisible() const
{
    return visible;
}

// drawRecursive skips the whole subtree of a hidden node anyway; the recursive form matters where
// a child's own flag is read.
void SceneObject::setVisible(bool v, bool recursive)
{
    visible = v;
    if (recursive) {
        for (SceneObject* child : children) {
            child->setVisible(v, true);
        }
    }
}

void SceneObject::setVisibleRecursive(bool v)
{
    setVisible(v, true);
}

Matrix* SceneObject::getLocalMatrix()
{
    return &localMatrix;
}

// In world space only after updateWorld or updateWorldRecursive. After update or drawRecursive it
// is relative to the parent.
Matrix* SceneObject::getWorldMatrix()
{
    return &currentMatrix;
}

Vector3f SceneObject::getLocalPosition() const
{
    return translationOf(localMatrix);
}

// Reaches currentMatrix at the next update, and only while the node has no animation.
void SceneObject::setLocalPosition(float x, float y, float z)
{
    localMatrix.m[12] = x;
    localMatrix.m[13] = y;
    localMatrix.m[14] = z;
}

Vector3f SceneObject::getWorldPosition() const
{
    return translationOf(currentMatrix);
}

// With recursive, every descendant gets these same coordinates, not an offset from its parent. The
// next update rebuilds the matrix; the position then survives only through relativeTranslation,
// for an animation without position keys.
void SceneObject::setWorldPosition(float x, float y, float z, bool recursive)
{
    currentMatrix.m[12] = x;
    currentMatrix.m[13] = y;
    currentMatrix.m[14] = z;
    relativeTranslation.set(x, y, z);
    if (recursive) {
        for (SceneObject* child : children) {
            child->setWorldPosition(x, y, z, true);
        }
    }
}

// Replaces the whole matrix and so clears the translation: call setWorldPosition after this, not
// before. Descendants each receive the same rotation.
void SceneObject::setWorldRotation(float x, float y, float z, bool recursive)
{
    currentMatrix = multiply(multiply(rotationZ(z), rotationY(-y)), rotationX(x));
    relativeTranslation.set(0.0f, 0.0f, 0.0f);
    if (recursive) {
        for (SceneObject* child : children) {
            child->setWorldRotation(x, y, z, true);
        }
    }
}

// The axis values are factors on speed in degrees per second: z = 1 and speed 30 give 60 degrees
// after 2 seconds. update ignores the spin when speed is zero or negative.
void SceneObject::setSpin(float x, float y, float z, float speed)
{
    spinX = x;
    spinY = y;
    spinZ = z;
    spinSpeed = speed;
}

void SceneObject::update(float seconds)
{
    // A value source takes the place of the clock for this node alone; the recursive callers pass
    // their own time on to the children.
    if (valueSource) {
        seconds = valueSource->getValue();
    }
    if (animation) {
        // Without position keys the node keeps its last parent-relative translation. Missing
        // rotation keys mean no rotation. localMatrix and spin play no part in this branch.
        const Vector3f pos =
            animation->hasPositionKeys() ? animation->getPosition(seconds) : relativeTranslation;
        const Vector3f rot = animation->hasRotationKeys() ? animation->getRotation(seconds) : Vector3f();
        // The key's y rotation turns about -Z and its z rotation about Y.
        currentMatrix = multiply(multiply(multiply(translation(pos), rotationZ(-rot.y)),
                                          rotationY(rot.z)),
                                 rotationX(rot.x));
    } else {
        // Starting again from localMatrix each time makes the spin a function of the time, so it
        // does not build up over calls.
        currentMatrix = localMatrix;
        if (spinSpeed > 0.0f) {
            const float a = spinSpeed * seconds;
            if (spinX != 0.0f) {
                currentMatrix = multiply(currentMatrix, rotationX(spinX * a));
            }
            if (spinY != 0.0f) {
                currentMatrix = multiply(currentMatrix, rotationY(-spinY * a));
            }
            if (spinZ != 0.0f) {
                currentMatrix = multiply(currentMatrix, rotationZ(spinZ * a));
            }
        }
    }
    // Saved before updateWorld multiplies the parent in. Taken later, it would be a world
    // position, and the parent's offset would be added again on each update.
    relativeTranslation = translationOf(currentMatrix);
}

void SceneObject::updateWorld(float seconds, Matrix parentMatrix)
{
    update(seconds);
    currentMatrix = multiply(parentMatrix, currentMatrix);
}

// The parent must be finished first, because its new currentMatrix is what the children are
// multiplied by.
void SceneObject::updateWorldRecursive(float seconds, Matrix parentMatrix)
{
    updateWorld(seconds, parentMatrix);
    for (SceneObject* child : children) {
        child->updateWorldRecursive(seconds, currentMatrix);
    }
}

// The GL stack carries the parents' transforms, so currentMatrix stays parent-relative here. force
// draws hidden nodes too and is handed down to the children.
void SceneObject::drawRecursive(float seconds, bool force, int mode, bool noShader)
{
    if (!visible && !force) {
        return;
    }
    glPushMatrix();
    update(seconds);
    glMultMatrixf(currentMatrix.m);
    drawSelf(mode, noShader);
    for (SceneObject* child : children) {
        child->drawRecursive(seconds, force, mode, noShader);
    }
    glPopMatrix();
}

void SceneObject::drawSelf(int mode, bool noShader)
{
    if (!mesh) {
        return;
    }
    // Without a shader instance the box outline is drawn whatever the mode.
    if (!shaderInstance) {
        drawBoundingBox();
        return;
    }
    // With noShader the caller's own shader state stays in effect for the draw.
    if (!noShader) {
        bindShaderInstance();
    }
    // Mode 0 draws triangles, 1 index pairs as lines, and other values the box.
    if (mode == 0) {
        mesh->render();
    } else if (mode == 1) {
        mesh->drawWireframe();
    } else {
        drawBoundingBox();
    }
    if (!noShader) {
        unbindShaderInstance();
    }
}

// Uses mesh->draw, so the caller must have bound this mesh, which must not be null, and must
// unbind it after the batch. The matrix has to come from updateWorld, since no parent transform is
// applied here. Visibility is not tested.
void SceneObject::drawInBatch()
{
    glPushMatrix();
    glMultMatrixf(currentMatrix.m);
    bindShaderInstance();
    mesh->draw();
    unbindShaderInstance();
    glPopMatrix();
}

void SceneObject::bindShaderInstance()
{
    if (shaderInstance) {
        shaderInstance->bind(material ? material : &defaultMaterial);
    }
}

void SceneObject::unbindShaderInstance()
{
    if (shaderInstance) {
        shaderInstance->unbind();
    }
}

// The texture is stored in the material, so clones and other nodes that share the material get it
// as well.
void SceneObject::resolveTexture()
{
    if (material && !material->getTextureName().empty()) {
        material->setTexture(VLMZazever::textureDataPool->getTexture(material->getTextureName()));
    }
}

// Adds up the local translations from this node to the root. Rotation, animation and spin are left
// out, so the bounds built on it describe the unrotated rest layout.
Vector3f SceneObject::ancestorTranslation() const
{
    Vector3f sum;
    for (const SceneObject* o = this; o; o = o->parent) {
        sum += translationOf(o->localMatrix);
    }
    return sum;
}

// A mesh minimum x of -1 on a node at x = 2 under a parent at x = 10 gives 11. Without a mesh the
// result is a default vector.
Vector3f SceneObject::getBoundsMin() const
{
    if (!mesh) {
        return Vector3f();
    }
    return mesh->getBoundsMin() + ancestorTranslation();
}

Vector3f SceneObject::getBoundsMax() const
{
    if (!mesh) {
        return Vector3f();
    }
    return mesh->getBoundsMax() + ancestorTranslation();
}

// A shallow copy: mesh, material, shader instance, animation, value source and child nodes are
// shared with the original. The children's parent pointers still name the original, and the
// parent's child list does not gain the copy. Ids, matrices and spin start at their constructed
// values, so the caller sets those it needs.
SceneObject* SceneObject::clone(const std::string& newName) const
{
    SceneObject* copy = new SceneObject();
    copy->mesh = mesh;
    copy->material = material;
    copy->shaderInstance = shaderInstance;
    copy->name = newName;
    copy->parent = parent;
    copy->animation = animation;
    for (SceneObject* child : children) {
        copy->addChild(child);
    }
    copy->visible = visible;
    copy->valueSource = valueSource;
    return copy;
}

void SceneObject::printMatrix() const
{
    printMatrix(localMatrix.m);
}

void SceneObject::printMatrix(const float m[16])
{
    std::cout << "Matrix {" << std::endl;
    for (int r = 0; r < 4; ++r) {
        // Steps of 4 pick one row out of the column-major array, so the translation appears in the
        // last column.
        std::cout << "  [" << m[r] << ", " << m[r + 4] << ", " << m[r + 8] << ", " << m[r + 12] << "]"
                  << std::endl;
    }
    std::cout << "}" << std::endl;
    std::cout << std::endl;
}

void SceneObject::drawBoundingBox()
{
    if (!mesh) {
        return;
    }
    drawBoxOutline(mesh->getBoundsMin(), mesh->getBoundsMax());
}

// Follows localMatrix, so the boxes show the rest pose whatever the time. Hidden nodes are
// included.
void SceneObject::drawBoundingBoxRecursive()
{
    glPushMatrix();
    glMultMatrixf(localMatrix.m);
    drawBoundingBox();
    for (SceneObject* child : children) {
        child->drawBoundingBoxRecursive();
    }
    glPopMatrix();
}

void SceneObject::drawHierarchy(float seconds)
{
    glPushMatrix();
    if (parent) {
        glMultMatrixf(parent->localMatrix.m);
    }
    // Lets glColor reach the material, so the line keeps its red when lighting is on.
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(1.0f, 0.0f, 0.0f);
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(localMatrix.m[12], localMatrix.m[13], localMatrix.m[14]);
    glEnd();
    glLineWidth(1.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
    // Reads currentMatrix as the last update left it; nothing here refreshes it for the given
    // time.
    glTranslatef(currentMatrix.m[12], currentMatrix.m[13], currentMatrix.m[14]);
    glRotatef(seconds * spinSpeed, spinX, spinY, spinZ);
    for (SceneObject* child : children) {
        child->drawHierarchy(seconds);
    }
    glPopMatrix();
}
