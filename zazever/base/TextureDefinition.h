#pragma once
// One texture a production asks to load: a value record of VLMZazever::textureDefinitions,
// kept in recording order. Filled by the production's definition (and by the 3D-object reader
// for the textures its files name); read by the loader.
//
//   ResourceDefinition::addTexture(TextureDefinition{"logo", "logo.png", GL_TEXTURE_2D, true});
#include <string>

struct TextureDefinition {
    std::string alias;  // name in the texture pool
    std::string file;   // file name inside resources/graphics/, no folder part
    int target = 0x0DE1;     // GL_TEXTURE_2D or GL_TEXTURE_1D (the value of GL_TEXTURE_2D: no GL headers here)
    bool mipmapped = false;  // build mipmaps and sample with mipmap filtering
};
