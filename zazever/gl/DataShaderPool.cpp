/*
 * Wraps one alias map that owns its Shaders: addShader is the only writer, and the destructor
 * deletes whatever is stored at the end.
 */
#include "zazever/gl/DataShaderPool.h"

#include "zazever/gl/Shader.h"

#include <iostream>

DataShaderPool::DataShaderPool() = default;

DataShaderPool::~DataShaderPool()
{
    for (auto& entry : m_shaders)
        delete entry.second;
}

bool DataShaderPool::shaderExists(const std::string& alias) const
{
    return m_shaders.count(alias) != 0;
}

Shader* DataShaderPool::getShader(const std::string& alias) const
{
    auto it = m_shaders.find(alias);
    return it != m_shaders.end() ? it->second : nullptr;
}

void DataShaderPool::addShader(const std::string& alias, Shader* shader)
{
    // A new alias yields a null slot, whose delete does nothing; the comparison keeps a Shader
    // added again under its own alias from being deleted and then stored.
    Shader*& slot = m_shaders[alias];
    if (slot != shader)
        delete slot;
    slot = shader;
}

int DataShaderPool::size() const
{
    return static_cast<int>(m_shaders.size());
}

std::string DataShaderPool::toString() const
{
    std::cout << "Shaders in pool : " << m_shaders.size() << std::endl;
    std::string s = "ShaderPool {\n";
    for (const auto& entry : m_shaders)
        s += "  " + entry.first + " = " + (entry.second ? entry.second->toString() : "null") + "\n";
    if (m_shaders.empty())
        s += "<Empty>\n";
    return s + "}\n";
}
