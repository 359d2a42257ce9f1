#pragma once
// DataTexturePool: the loaded Textures by alias (VLMZazever::textureDataPool), plus which image
// files they came from, so the loader reads each file once. Owns its Textures (deleting one
// deletes its GL texture), so it must be deleted while the GL context is current.
#include "zazever/base/DataPool.h"
#include "zazever/base/OpenGL.h"

#include <map>
#include <string>
#include <vector>

class Texture;

class DataTexturePool : public DataPool {
public:
    DataTexturePool();
    // Prints "[Dispose texturePool]", then deletes the Textures.
    ~DataTexturePool() override;

    bool textureExists(const std::string& alias) const;
    // Null for an alias the pool lacks.
    Texture* getTexture(const std::string& alias) const;
    // Takes ownership and counts the add; records the Texture's file name (as getFileName
    // gives it now) -> alias. Replaces (and deletes) a different Texture stored under the
    // alias, dropping the old one's file record.
    void addTexture(const std::string& alias, Texture* texture);
    // Wraps an existing GL texture name in a new Texture of that file name, then as above.
    void addTexture(const std::string& alias, const std::string& fileName, GLuint id);

    // Whether a texture from this file name is in the pool.
    bool textureFileExists(const std::string& fileName) const;
    // A copy of the file name -> alias records.
    std::map<std::string, std::string> getFileMap() const;
    const std::map<std::string, Texture*>& getTextureMap() const { return m_textures; }
    // GL names of all textures in alias order (0 for a null entry).
    std::vector<GLuint> getTextureIds() const;
    // GL name of the texture under the alias, or 0 when there is none.
    GLuint getTextureId(const std::string& alias) const;
    // GL name of the texture loaded from the file name, or 0 when there is none.
    GLuint getTextureIdByFileName(const std::string& fileName) const;
    // Sum of Texture::getMemorySize.
    int getTotalMemorySize() const;
    // Sum of Texture::getBytesPerPixel (the dump calls it the total file size).
    int getTotalFileSize() const;

    // numTextures: the number of adds, also of aliases added again.
    int size() const override;
    // "DataTexturePool {\n", the two totals, "    numTextures = N\n", one
    // "    alias = <Texture dump>" per entry, "}\n".
    std::string toString() const override;

private:
    int numTextures;
    std::map<std::string, Texture*> m_textures;  // owned
    std::map<std::string, std::string> m_files;  // file name -> alias
};
