/*
 * Keeps two maps in step: alias to owned Texture, and file name to alias. addTexture alone writes
 * them, together with the add counter; a lookup by file name goes through the alias to the Texture
 * and its GL name. The totals and the dump walk the alias map, where null entries count as 0 or
 * print as null.
 */
#include "zazever/gl/DataTexturePool.h"

#include "zazever/base/StringHelpers.h"
#include "zazever/gl/Texture.h"

#include <iostream>

DataTexturePool::DataTexturePool() : numTextures(0) {}

DataTexturePool::~DataTexturePool()
{
    std::cout << "[Dispose texturePool]" << std::endl;
    for (auto& entry : m_textures)
        delete entry.second;
}

bool DataTexturePool::textureExists(const std::string& alias) const
{
    return m_textures.count(alias) != 0;
}

Texture* DataTexturePool::getTexture(const std::string& alias) const
{
    auto it = m_textures.find(alias);
    return it != m_textures.end() ? it->second : nullptr;
}

void DataTexturePool::addTexture(const std::string& alias, Texture* texture)
{
    ++numTextures;
    Texture*& slot = m_textures[alias];
    if (slot != nullptr && slot != texture) {
        // The old texture's file is no longer loaded under this alias.
        auto file = m_files.find(slot->getFileName());
        // The record may meanwhile belong to another alias: if A and then B were added from one
        // file, it names B, and replacing A must leave it alone. The lookup has to precede the
        // delete, as it reads the old Texture's file name.
        if (file != m_files.end() && file->second == alias)
            m_files.erase(file);
        delete slot;
    }
    slot = texture;
    // The latest add of a file name wins, so lookups by file lead to the newest alias.
    if (texture != nullptr)
        m_files[texture->getFileName()] = alias;
}

void DataTexturePool::addTexture(const std::string& alias, const std::string& fileName, GLuint id)
{
    addTexture(alias, new Texture(fileName, id));
}

bool DataTexturePool::textureFileExists(const std::string& fileName) const
{
    return m_files.count(fileName) != 0;
}

std::map<std::string, std::string> DataTexturePool::getFileMap() const
{
    return m_files;
}

std::vector<GLuint> DataTexturePool::getTextureIds() const
{
    std::vector<GLuint> ids;
    // Null entries push 0 so that positions keep matching the alias order.
    for (const auto& entry : m_textures)
        ids.push_back(entry.second ? entry.second->getId() : 0);
    return ids;
}

GLuint DataTexturePool::getTextureId(const std::string& alias) const
{
    Texture* texture = getTexture(alias);
    return texture ? texture->getId() : 0;
}

GLuint DataTexturePool::getTextureIdByFileName(const std::string& fileName) const
{
    auto file = m_files.find(fileName);
    return file != m_files.end() ? getTextureId(file->second) : 0;
}

int DataTexturePool::getTotalMemorySize() const
{
    int total = 0;
    for (const auto& entry : m_textures)
        total += entry.second ? entry.second->getMemorySize() : 0;
    return total;
}

int DataTexturePool::getTotalFileSize() const
{
    int total = 0;
    for (const auto& entry : m_textures)
        total += entry.second ? entry.second->getBytesPerPixel() : 0;
    return total;
}

int DataTexturePool::size() const
{
    return numTextures;
}

std::string DataTexturePool::toString() const
{
    // A factor of 1/1024, applied twice below to get from bytes to megabytes: 3145728 bytes come
    // to 3.
    const float toMB = 1.0f / 1024.0f;
    int memory = getTotalMemorySize();
    int files = getTotalFileSize();
    std::string s = "DataTexturePool {\n";
    // The leading :: is needed because the member toString hides the free function of that name.
    s += "    total memory size : " + ::toString(memory * toMB * toMB) + " MB - " + ::toString(memory) +
         " bytes\n";
    s += "    total file size : " + ::toString(files * toMB * toMB) + " mb - " + ::toString(files) +
         " bytes\n";
    s += "    numTextures = " + ::toString(numTextures) + "\n";
    for (const auto& entry : m_textures)
        s += "    " + entry.first + " = " + (entry.second ? entry.second->toString() : "null\n");
    return s + "}\n";
}
