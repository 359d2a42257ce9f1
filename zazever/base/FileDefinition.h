#pragma once
// One file a production asks to load (a 3D object, binary data, an animation, an extra file):
// a value record of the VLMZazever definition lists, kept in recording order.
//
//   ResourceDefinition::addBinary(FileDefinition{"noise", "noise.raw"});
#include <string>

struct FileDefinition {
    std::string alias;  // name in the pool of its kind
    std::string file;   // file name inside the folder of its kind (resources/objects/, resources/misc/)
};
