#pragma once
// DataShaderPool: the loaded Shaders by alias (VLMZazever::shaderDataPool). The loader adds
// each compiled pair; effects and the shader cache look them up. Owns its Shaders.
#include "zazever/base/DataPool.h"

#include <map>
#include <string>

class Shader;

class DataShaderPool : public DataPool {
public:
    DataShaderPool();
    ~DataShaderPool() override;

    bool shaderExists(const std::string& alias) const;
    // Null for an alias the pool lacks.
    Shader* getShader(const std::string& alias) const;
    // Takes ownership; replaces (and deletes) a different Shader stored under the alias.
    void addShader(const std::string& alias, Shader* shader);

    // Number of entries.
    int size() const override;
    // Prints "Shaders in pool : N", then returns "ShaderPool {\n", one "  alias = <dump>\n"
    // per entry (or "<Empty>\n"), "}\n".
    std::string toString() const override;

private:
    std::map<std::string, Shader*> m_shaders;  // owned
};
