#pragma once
// SceneObject: one node of a VLMScene: a transform in the scene tree, optionally with a mesh, a
// material and a shader instance. Each frame its matrix comes from its keyframe animation, from
// a constant spin, or from its local matrix (the file's), relative to its parent.
//
// Two draw paths (see VLMScene): drawRecursive walks the subtree on GL's model-view stack and
// leaves in currentMatrix the matrix relative to the parent; updateWorldRecursive stores the world
// matrix there, which drawInBatch (called by MeshBatch) then uses.
//
// Created by ObjectLoader per node record of types 0 and 1 (or by clone) and owned by its scene,
// which deletes every object; an object frees only its own children list and name. Mesh,
// material, shader instance, animation and value source are not owned.
//
// Matrices are column-major; in A * B, B applies first. Angles are in degrees.

#include "zazever/scene/Material.h"
#include "zazever/base/Matrix.h"
#include "zazever/base/Vector3f.h"

#include <string>
#include <vector>

class NodeAnimation;
class SceneMesh;
class ShaderInstance;
class ValueSource;

class SceneObject {
public:
    // Bound with an object's shader instance when the object has no material of its own.
    static Material defaultMaterial;

    SceneObject();

    int getId() const;
    void setId(int i);
    int getParentId() const;  // used only while the reader links the tree
    void setParentId(int i);

    SceneMesh* getMesh() const;
    void setMesh(SceneMesh* m);
    bool hasNoMesh() const;
    Material* getMaterial() const;  // null: the default material
    void setMaterial(Material* m);
    ShaderInstance* getShaderInstance() const;  // null: the object draws its box, not its mesh
    void setShaderInstance(ShaderInstance* s);
    void setShaderInstanceRecursive(ShaderInstance* s);

    std::string getName() const;
    void setName(const std::string& n);

    SceneObject* getParent() const;
    void setParent(SceneObject* p);
    SceneObject* getChild(int index) const;  // index below getChildCount()
    void setChild(SceneObject* child, int index);
    int getChildCount() const;
    bool hasChildren() const;
    void addChild(SceneObject* child);

    void setAnimation(NodeAnimation* anim);
    NodeAnimation* getAnimation() const;
    ValueSource* getValueSource() const;
    void setValueSource(ValueSource* v);  // its value replaces the time given to update

    bool isVisible() const;
    void setVisible(bool v, bool recursive);  // an invisible object hides its subtree when drawn
    void setVisibleRecursive(bool v);

    Matrix* getLocalMatrix();  // the reader writes the file's 16 floats through it
    Matrix* getWorldMatrix();  // currentMatrix: the world matrix after updateWorld
    Vector3f getLocalPosition() const;
    void setLocalPosition(float x, float y, float z);
    Vector3f getWorldPosition() const;
    void setWorldPosition(float x, float y, float z, bool recursive);
    // currentMatrix := Rz(z) * Ry(-y) * Rx(x) with no translation.
    void setWorldRotation(float x, float y, float z, bool recursive);
    // Spin weights about each axis and speed in degrees per second (off unless speed > 0).
    void setSpin(float x, float y, float z, float speed);

    // currentMatrix := this object's matrix relative to its parent at a time in seconds.
    void update(float seconds);
    // update, then currentMatrix := parent * currentMatrix.
    void updateWorld(float seconds, Matrix parent);
    void updateWorldRecursive(float seconds, Matrix parent);

    // mode 0 filled, 1 lines, other modes boxes; force draws invisible objects too; noShader
    // leaves the shader instances unbound.
    void drawRecursive(float seconds, bool force, int mode, bool noShader);
    void drawSelf(int mode, bool noShader);
    // Draws with the stored world matrix; the mesh's buffers are bound by the batch.
    void drawInBatch();
    void bindShaderInstance();
    void unbindShaderInstance();

    // Gives the material the texture stored under its texture name in the texture pool.
    void resolveTexture();

    // The mesh box offset by the local translations of this object and its ancestors; (0, 0, 0)
    // without mesh.
    Vector3f getBoundsMin() const;
    Vector3f getBoundsMax() const;

    // A new object sharing mesh, material, shader instance, parent, animation, value source,
    // visibility and the children list; identity matrices, no spin, id 0. Owned by the caller.
    SceneObject* clone(const std::string& newName) const;

    void printMatrix() const;  // the local matrix, as a log dump
    static void printMatrix(const float m[16]);  // any matrix in that dump's layout

    void drawBoundingBox();
    void drawBoundingBoxRecursive();
    void drawHierarchy(float seconds);

private:
    void computeMatrix(float seconds, const Vector3f& keptTranslation);
    Vector3f ancestorTranslation() const;

    int id;
    int parentId;
    SceneMesh* mesh;                 // not owned: shared with other objects and batches
    Material* material;              // not owned: the scene's
    ShaderInstance* shaderInstance;  // not owned: the shader cache's
    std::string name;
    SceneObject* parent;
    NodeAnimation* animation;  // not owned
    std::vector<SceneObject*> children;  // not owned: the scene deletes every object
    bool visible;
    Matrix localMatrix;
    Matrix currentMatrix;
    // The translation of the last matrix computed relative to the parent. An animation without
    // position keys keeps it; on the batched path currentMatrix holds the world translation
    // instead, which would pull in the parent's translation once more every frame.
    Vector3f relativeTranslation;
    float spinX;
    float spinY;
    float spinZ;
    float spinSpeed;
    ValueSource* valueSource;  // not owned
};
