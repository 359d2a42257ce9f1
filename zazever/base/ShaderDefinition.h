#pragma once
// One shader pair a production asks to load: a value record of VLMZazever::shaderDefinitions,
// kept in recording order. The loader reads file + ".vert" and file + ".frag" and puts the
// define texts in front of the sources.
//
//   ResourceDefinition::addShader(ShaderDefinition{"glow", "glow", {}});
#include <string>
#include <vector>

struct ShaderDefinition {
    std::string alias;                 // name in the shader pool
    std::string file;                  // base name inside resources/shaders/, no extension
    std::vector<std::string> defines;  // define texts for the preprocessor
};
