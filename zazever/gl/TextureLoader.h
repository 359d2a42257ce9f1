#pragma once
// Textures made from image files of the file layer (loose files or archive entries, by the
// file layer's load mode). What a loader returns belongs to the caller. Main thread only, with
// the GL context current.
#include "zazever/base/OpenGL.h"

#include <string>

class Texture;

// Decodes the image and uploads it as a new GL texture of the target (GL_TEXTURE_1D, whose
// length is the larger of width and height, or GL_TEXTURE_2D), with mipmaps when asked.
// Null when the image cannot be read; no GL name is generated then. Rows are uploaded
// tightly packed (unpack alignment 1, restored afterwards). GL errors of the upload are
// printed and the Texture is still returned. The texture stays bound, with the texture
// environment mode GL_MODULATE.
Texture* loadTexture(const std::string& path, GLenum target, bool mipmapped, int mode);
Texture* loadTexture(const std::string& path, GLenum target, bool mipmapped);

