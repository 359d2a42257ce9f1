/*
 * Builds a scene from an object file and an optional keyframe file. load() reads and parses both
 * before it creates any scene content, so a refused file leaves nothing half built. build() then
 * fills maps by id with meshes, texture files, materials, lights, cameras and nodes, and later
 * records and keyframe tracks find their targets through those maps. The scene belongs to the
 * loader until load() succeeds; after that the caller holds it, and the destructor frees only the
 * lights that no node placed.
 */
#include "zazever/scene/ObjectLoader.h"

#include "zazever/base/File.h"
#include "zazever/files/FileSystem.h"
#include "zazever/scene/KeyframeFile.h"
#include "zazever/scene/Light.h"
#include "zazever/scene/Material.h"
#include "zazever/scene/NodeAnimation.h"
#include "zazever/scene/ObjectFile.h"
#include "zazever/base/OpenGL.h"
#include "zazever/scene/SceneCamera.h"
#include "zazever/scene/SceneMesh.h"
#include "zazever/scene/SceneObject.h"
#include "zazever/base/StringHelpers.h"
#include "zazever/base/TextureDefinition.h"
#include "zazever/scene/VLMScene.h"
#include "zazever/base/VLMZazever.h"

#include <cstring>
#include <iostream>
#include <vector>

namespace {

// The whole file through the file layer in the current load mode; false when it cannot be read.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    File* file = loadFile(path);
    const bool ok = file && file->isOk();
    if (ok) {
        // The contents are copied out before the File that supplied them is deleted. On failure
        // bytes is left unchanged, so the caller must go by the result and not by the vector.
        const auto data = file->getBytes();
        bytes.assign(data.begin(), data.end());
    }
    delete file;
    return ok;
}

void copyMatrix(Matrix* to, const float from[16])
{
    std::memcpy(to->m, from, sizeof to->m);
}

}  // namespace

ObjectLoader::ObjectLoader(const std::string& path)
    : fileName(path), scene(new VLMScene()), loaded(false), verbose(false)
{
}

ObjectLoader::~ObjectLoader()
{
    // A placed light was handed to the scene by addLight(); the others are known only to this map
    // and would otherwise leak.
    for (std::map<unsigned int, Light*>::iterator it = lightsById.begin(); it != lightsById.end();
         ++it) {
        if (placedLights.count(it->first) == 0) {
            delete it->second;
        }
    }
    // Without a successful load, no caller has received the scene pointer.
    if (!loaded) {
        delete scene;
    }
}

bool ObjectLoader::isLoaded() const
{
    return loaded;
}

std::string ObjectLoader::getErrorMessage() const
{
    return errorMessage;
}

void ObjectLoader::setVerbose(bool v)
{
    verbose = v;
}

VLMScene* ObjectLoader::load()
{
    ObjectFile object;
    KeyframeFile keyframes;
    bool hasKeyframes = false;
    if (!readFiles(object, keyframes, hasKeyframes)) {
        loaded = false;
        return nullptr;
    }
    if (verbose) {
        logRecords(object);
    }
    build(object);
    // From here on the destructor leaves the scene alone. The bounding box and the batches come
    // after build() because they work on the objects and meshes it put into the scene.
    loaded = true;
    scene->computeBoundingBox();
    scene->buildMeshBatches();
    if (hasKeyframes) {
        loadKeyframes(keyframes);
    }
    return scene;
}

bool ObjectLoader::readFiles(ObjectFile& object, KeyframeFile& keyframes, bool& hasKeyframes)
{
    std::vector<unsigned char> bytes;
    if (!readWholeFile(fileName, bytes)) {
        errorMessage = "Object '" + fileName + "' not found";
        return false;
    }
    std::string reason;
    switch (ObjectFile::parse(bytes.data(), bytes.size(), object, reason)) {
    case ObjectFile::OK:
        break;
    case ObjectFile::BAD_VERSION:
        errorMessage = "Invalid object version in file '" + fileName +
                       "', File version states version " + toString(static_cast<int>(object.version)) +
                       ". Expected version " + toString(1) + ".";
        return false;
    case ObjectFile::MALFORMED:
        errorMessage = "Malformed object file '" + fileName + "': " + reason;
        return false;
    }

    // A missing keyframe file only means no animation.
    const std::string keyframePath = fileName + ".kf";
    // The suffix is added to the full name, so "ship.obj" looks for "ship.obj.kf". The vector is
    // reused, but its old contents are not parsed again, because parse() runs only after a
    // successful read. A keyframe file that exists but is malformed fails the whole load.
    hasKeyframes = readWholeFile(keyframePath, bytes);
    if (hasKeyframes && !KeyframeFile::parse(bytes.data(), bytes.size(), keyframes, reason)) {
        errorMessage = "Malformed keyframe file '" + keyframePath + "': " + reason;
        return false;
    }
    return true;
}

void ObjectLoader::build(const ObjectFile& object)
{
    for (const ObjectFile::MeshRecord& r : object.meshes) {
        SceneMesh* mesh = new SceneMesh();
        mesh->createVertexBuffer(r.outputVertices, r.positionSize, r.normalSize, r.texcoordSize,
                                 r.vertices.data());
        mesh->setName(r.name);
        mesh->setId(static_cast<int>(r.id));
        mesh->setBoundsMin(r.boundsMin[0], r.boundsMin[1], r.boundsMin[2]);
        mesh->setBoundsMax(r.boundsMax[0], r.boundsMax[1], r.boundsMax[2]);
        // The scene takes the mesh over, while the map keeps a plain pointer for the node pass.
        // The parser left one mesh record per id, so no entry is overwritten.
        scene->takeMesh(mesh);
        meshesById[r.id] = mesh;
    }

    // Textures come before materials because each material resolves its texture id through this
    // map. Only names are passed on: the definition is queued with the file name as its alias, and
    // the material stores that same alias, with no texture pointer set here.
    for (const ObjectFile::TextureRecord& r : object.textures) {
        textureFilesById[r.id] = r.fileName;
        TextureDefinition def;
        def.alias = r.fileName;
        def.file = r.fileName;
        def.target = GL_TEXTURE_2D;
        def.mipmapped = true;
        VLMZazever::textureDefinitions.push_back(def);
    }

    for (const ObjectFile::MaterialRecord& r : object.materials) {
        Material* material = new Material();
        material->setName(r.name);
        material->setAmbient(r.ambient[0], r.ambient[1], r.ambient[2]);
        material->setDiffuse(r.diffuse[0], r.diffuse[1], r.diffuse[2]);
        // An id without a texture record is accepted, and the material is then left without a
        // texture name.
        std::map<unsigned int, std::string>::const_iterator tex = textureFilesById.find(r.textureId);
        if (tex != textureFilesById.end()) {
            material->setTextureName(tex->second);
        }
        // With a repeated id the map ends up pointing to the later material, while the earlier one
        // remains in the scene under its own name, which the parser has checked to be unique.
        materialsById[r.id] = material;
        scene->addMaterial(r.name, material);
    }

    for (const ObjectFile::LightRecord& r : object.lights) {
        Light* light = new Light();
        light->setType(r.type);
        light->setColor(r.color[0], r.color[1], r.color[2], 1.0f);
        // The light is not in the scene yet; only a light node adds it, with a name and a matrix.
        // Until then it belongs to the loader.
        lightsById[r.id] = light;
    }

    // Reported per record, as it is read: a mesh node that a later record replaced is reported too.
    for (uint32_t missing : object.missingMeshes) {
        std::cout << "ERROR : Cannot find mesh " << static_cast<int>(missing) << std::endl;
    }
    // The first pass creates nodes without linking them, since a parent may stand later in the
    // file than its child. A node type other than the four known ones matches no branch and adds
    // nothing.
    for (const ObjectFile::NodeRecord& r : object.nodes) {
        if (r.type == ObjectFile::TRANSFORM || r.type == ObjectFile::MESH) {
            SceneObject* node = new SceneObject();
            node->setId(static_cast<int>(r.id));
            if (r.type == ObjectFile::MESH) {
                // A mesh node whose mesh is missing is still created, so that its children keep
                // their parent and its transform.
                SceneMesh* mesh = findMesh(r.ref);
                if (mesh) {
                    node->setMesh(mesh);
                }
                std::map<unsigned int, Material*>::const_iterator m = materialsById.find(r.materialId);
                if (m != materialsById.end()) {
                    node->setMaterial(m->second);
                }
            }
            node->setParentId(static_cast<int>(r.parentId));
            node->setName(r.name);
            copyMatrix(node->getLocalMatrix(), r.matrix);
            nodesById[r.id] = node;
        } else if (r.type == ObjectFile::CAMERA) {
            SceneCamera* camera = new SceneCamera(r.name);
            copyMatrix(camera->getMatrix(), r.matrix);
            camerasById[r.id] = camera;
            scene->addCamera(r.name, camera);
        } else if (r.type == ObjectFile::LIGHT) {
            Light* light = findLight(r.ref);  // the parser made sure the record exists
            light->setName(r.name);
            copyMatrix(light->getMatrix(), r.matrix);
            // Marks the light as handed over, so the destructor will not delete it.
            placedLights.insert(r.ref);
            scene->addLight(r.name, light);
        }
    }

    // Link the tree in ascending id order, so object, root and child lists all follow the ids.
    for (std::map<unsigned int, SceneObject*>::iterator it = nodesById.begin(); it != nodesById.end();
         ++it) {
        SceneObject* node = it->second;
        // The parent id was stored as an int, and the cast back restores the 32-bit value used as
        // the map key. An id that names no transform or mesh node leaves this node a root. The
        // parser has ruled out cycles, so the links form a forest.
        SceneObject* parent = findNode(static_cast<unsigned int>(node->getParentId()));
        if (parent) {
            node->setParent(parent);
            parent->addChild(node);
        }
        // Roots and children alike are added, and only after linking, so the scene receives a node
        // with its parent already set.
        scene->addObject(node);
    }
}

void ObjectLoader::logRecords(const ObjectFile& object) const
{
    std::cout << "File version : " << object.version << std::endl;
    std::cout << "Number of meshes : " << object.meshes.size() << std::endl;
    for (const ObjectFile::MeshRecord& m : object.meshes) {
        std::cout << "Mesh id : '" << static_cast<int>(m.id) << "'" << std::endl;
        std::cout << "Mesh name : '" << m.name << "'" << std::endl;
        std::cout << "Vertex    : count = " << m.vertexCount << ", offset = " << m.vertexOffset << std::endl;
        std::cout << "Normal    : count = " << m.normalCount << ", offset = " << m.normalOffset << std::endl;
        std::cout << "Texcoord0 : count = " << m.texcoordCount << ", offset = " << m.texcoordOffset
                  << std::endl;
        std::cout << "IndexList : count = " << m.indexCount << std::endl;
        std::cout << "Index stride : " << m.indexStride << std::endl;
        std::cout << "Polygon indices : " << m.outputVertices << std::endl;
    }
    std::cout << "Number of textures " << object.textures.size() << std::endl;
    for (const ObjectFile::TextureRecord& t : object.textures) {
        std::cout << "Texture " << t.id << " : " << t.name << " : " << t.fileName << std::endl;
    }
    std::cout << "Number of materials " << object.materials.size() << std::endl;
    std::cout << "Number of lights " << object.lights.size() << std::endl;
    std::cout << "--- Scene Tree ---" << std::endl;
    // This is the number stored in the file, while the loop below lists the records that stayed. A
    // file with 5 nodes, one of which replaces another, prints 5 and lists 4.
    std::cout << "Number of nodes " << object.nodeCount << std::endl;
    for (const ObjectFile::NodeRecord& n : object.nodes) {
        std::cout << "-> Node id : " << static_cast<int>(n.id) << std::endl;
        std::cout << "-> Node type : " << n.type << std::endl;
        if (n.type == ObjectFile::TRANSFORM || n.type == ObjectFile::MESH) {
            if (n.type == ObjectFile::MESH) {
                std::cout << "-> Node type ref : " << static_cast<int>(n.ref) << std::endl;
            }
            std::cout << "-> Node parent : " << static_cast<int>(n.parentId) << std::endl;
            std::cout << "-> Node name : " << n.name << std::endl;
            std::cout << "-> Matrix : " << std::endl;
            SceneObject::printMatrix(n.matrix);
        } else if (n.type == ObjectFile::CAMERA) {
            SceneObject::printMatrix(n.matrix);
        } else if (n.type == ObjectFile::LIGHT) {
            std::cout << "Light" << std::endl;
            std::cout << "-> Matrix : " << std::endl;
            SceneObject::printMatrix(n.matrix);
        }
    }
}

void ObjectLoader::loadKeyframes(const KeyframeFile& keyframes)
{
    if (verbose) {
        std::cout << ".kf file found for " << fileName << std::endl;
    }
    for (const KeyframeFile::Track& track : keyframes.tracks) {
        NodeAnimation* animation = new NodeAnimation();
        for (size_t k = 0; k < track.timesMs.size(); ++k) {
            animation->addPositionKey(track.timesMs[k], track.positions[k]);
        }
        for (size_t k = 0; k < track.timesMs.size(); ++k) {
            animation->addRotationKey(track.timesMs[k], track.rotations[k]);
        }
        // Runs once the keys are in, since it takes the end time from the last position key: keys
        // at 0, 500 and 2000 give a duration of 2000.
        animation->prepare();

        bool attached = false;
        switch (track.objectType) {
        case ObjectFile::TRANSFORM:
        case ObjectFile::MESH:
            if (SceneObject* node = findNode(track.objectId)) {
                node->setAnimation(animation);
                attached = true;
            } else {
                std::cout << "ERROR: Failed to find object with id " << track.objectId << std::endl;
            }
            break;
        case ObjectFile::CAMERA:
            if (SceneCamera* camera = findCamera(track.objectId)) {
                camera->setAnimation(animation);
                attached = true;
            } else {
                std::cout << "ERROR: Failed to find camera with id " << track.objectId << std::endl;
            }
            break;
        case ObjectFile::LIGHT:
            // The id here is that of the light record, whereas objects and cameras are found by
            // node id.
            if (Light* light = findLight(track.objectId)) {
                light->setAnimation(animation);
                attached = true;
            } else {
                std::cout << "ERROR: Failed to fing light with id " << track.objectId << std::endl;
            }
            break;
        default:
            break;
        }
        // The scene takes over an animation that some target now points at; any other is deleted
        // here, as nothing refers to it. A track of an unknown type takes the second way without a
        // message.
        if (attached) {
            scene->takeAnimation(animation);
        } else {
            delete animation;
        }
    }
}

// Uses find() and not operator[], which would insert a null entry for an unknown id. The caller
// gets null instead and has to test for it. The three lookups below work alike.
SceneMesh* ObjectLoader::findMesh(unsigned int id)
{
    std::map<unsigned int, SceneMesh*>::iterator it = meshesById.find(id);
    return it == meshesById.end() ? nullptr : it->second;
}

SceneObject* ObjectLoader::findNode(unsigned int id)
{
    std::map<unsigned int, SceneObject*>::iterator it = nodesById.find(id);
    return it == nodesById.end() ? nullptr : it->second;
}

SceneCamera* ObjectLoader::findCamera(unsigned int id)
{
    std::map<unsigned int, SceneCamera*>::iterator it = camerasById.find(id);
    return it == camerasById.end() ? nullptr : it->second;
}

Light* ObjectLoader::findLight(unsigned int id)
{
    std::map<unsigned int, Light*>::iterator it = lightsById.find(id);
    return it == lightsById.end() ? nullptr : it->second;
}
