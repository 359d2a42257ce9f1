/*
 * Compiles the vertex source, then the fragment source, then links them, and hands the caller
 * ownership of the Shader only when all three steps succeed.
 */
#include "ShaderFromSource.h"

#include <gtest/gtest.h>

namespace zztest {

const char* const kPassThroughVertexShader =
    "void main() {\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "}\n";

std::unique_ptr<Shader> shaderFromSource(const std::string& vertexSource,
                                         const std::string& fragmentSource)
{
    std::unique_ptr<Shader> shader(new Shader);
    // The || chain stops at the first failure, so a link is not tried with a stage that did not
    // compile.
    if (!shader->compileVertexShader(vertexSource) || !shader->compileFragmentShader(fragmentSource)
        || !shader->link()) {
        ADD_FAILURE() << "test shader did not build:\n" << shader->getLog();
        return nullptr;
    }
    return shader;
}

}  // namespace zztest
