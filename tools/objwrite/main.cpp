// objwrite: writes sample 3D-object and keyframe files in the engine's binary layout.
//
//   objwrite sample <file>   the sample scene to <file> and its keyframes to <file>.kf
//   objwrite corpus <dir>    seed inputs for the fuzz targets, into <dir>/ObjectFile_fuzz/ and
//                            <dir>/KeyframeFile_fuzz/ (the folders must exist)
#include "ObjectFileWriter.h"

#include <iostream>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: objwrite sample <file> | objwrite corpus <dir>" << std::endl;
    return 2;
}

bool writeCorpus(const std::string& dir)
{
    using namespace objwrite;
    const std::string obj = dir + "/ObjectFile_fuzz/";
    const std::string kf = dir + "/KeyframeFile_fuzz/";
    Scene empty;
    Scene positionsOnly;
    positionsOnly.meshes.push_back(triangle(1, "p", false, false));
    positionsOnly.nodes.push_back(meshNode(1, 1, kNoParent, "n"));
    Keyframes one;
    one.tracks.push_back(sampleKeyframes().tracks[0]);
    return writeFile(obj + "sample", objectBytes(sampleScene())) &&
           writeFile(obj + "empty", objectBytes(empty)) &&
           writeFile(obj + "positions", objectBytes(positionsOnly)) &&
           writeFile(kf + "sample", keyframeBytes(sampleKeyframes())) &&
           writeFile(kf + "one", keyframeBytes(one));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        return usage();
    }
    const std::string command = argv[1];
    const std::string target = argv[2];
    bool ok;
    if (command == "sample") {
        ok = objwrite::writeFile(target, objwrite::objectBytes(objwrite::sampleScene())) &&
             objwrite::writeFile(target + ".kf", objwrite::keyframeBytes(objwrite::sampleKeyframes()));
    } else if (command == "corpus") {
        ok = writeCorpus(target);
    } else {
        return usage();
    }
    if (!ok) {
        std::cerr << "objwrite: could not write " << target << std::endl;
        return 1;
    }
    return 0;
}
