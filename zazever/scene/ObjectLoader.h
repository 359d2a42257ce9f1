#pragma once
// ObjectLoader: reads one 3D-object file and its optional keyframe file (the same path + ".kf")
// into a new VLMScene. The resource loader's 3D-object phase makes one per object definition:
//
//   ObjectLoader reader(objectsPath + file);
//   VLMScene* scene = reader.load();
//   if (!reader.isLoaded()) { report reader.getErrorMessage(); }  // scene is null then
//   else { sceneDataPool->addScene(alias, scene); }                // the caller owns the scene
//
// Files come through the file layer in the current load mode (loose file or archive). Both files
// are parsed and checked completely (ObjectFile, KeyframeFile) before any GL object is made, so a
// malformed file ends the load with a message naming it and leaves nothing behind. Each texture
// record appends a TextureDefinition (alias and file = the file name) to
// VLMZazever::textureDefinitions for the texture phase. Needs the GL context (mesh upload).

#include <map>
#include <set>
#include <string>

class KeyframeFile;
class Light;
class Material;
class ObjectFile;
class SceneCamera;
class SceneMesh;
class SceneObject;
class VLMScene;

class ObjectLoader {
public:
    explicit ObjectLoader(const std::string& path);
    ~ObjectLoader();  // deletes the scene unless load handed it out

    VLMScene* load();  // null on failure
    bool isLoaded() const;
    std::string getErrorMessage() const;

    // A debugging aid, off unless switched on here: a log line for every record read.
    void setVerbose(bool v);

private:
    ObjectLoader(const ObjectLoader&) = delete;
    ObjectLoader& operator=(const ObjectLoader&) = delete;

    bool readFiles(ObjectFile& object, KeyframeFile& keyframes, bool& hasKeyframes);
    void build(const ObjectFile& object);
    void logRecords(const ObjectFile& object) const;
    void loadKeyframes(const KeyframeFile& keyframes);
    SceneMesh* findMesh(unsigned int id);
    SceneObject* findNode(unsigned int id);
    SceneCamera* findCamera(unsigned int id);
    Light* findLight(unsigned int id);

    std::string fileName;
    VLMScene* scene;  // owned until load succeeds
    bool loaded;
    std::string errorMessage;
    bool verbose;
    std::map<unsigned int, SceneMesh*> meshesById;
    std::map<unsigned int, SceneObject*> nodesById;  // types 0 and 1
    std::map<unsigned int, std::string> textureFilesById;
    std::map<unsigned int, Material*> materialsById;
    std::map<unsigned int, SceneCamera*> camerasById;
    std::map<unsigned int, Light*> lightsById;  // lights no node placed stay owned here
    std::set<unsigned int> placedLights;        // ids of the lights the scene owns
};
