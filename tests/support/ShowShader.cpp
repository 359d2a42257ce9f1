/*
 * Loads one named shader pair through the engine's loader while the process sits in ZZ_SOURCE_DIR,
 * then goes back to the earlier directory. The working directory belongs to the whole process, so
 * other threads must not use relative paths meanwhile.
 */
#include "ShowShader.h"

#include "zazever/loading/ResourceLoader.h"
#include "zazever/base/ShaderDefinition.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace zztest {

std::unique_ptr<Shader> showShader(const std::string& file)
{
    // The loader reads shaders relative to the working directory, as the show does.
    char oldCwd[PATH_MAX];
    if (getcwd(oldCwd, sizeof oldCwd) == nullptr || chdir(ZZ_SOURCE_DIR) != 0) {
        ADD_FAILURE() << "cannot change to " << ZZ_SOURCE_DIR;
        return nullptr;
    }
    std::unique_ptr<Shader> shader(new Shader);
    ResourceLoader loader;
    const bool loaded = loader.loadShaderPair(shader.get(), ShaderDefinition{file, file, {}});
    // Going back comes before the load result is looked at, so a failed load does not leave later
    // tests in the wrong directory.
    if (chdir(oldCwd) != 0)
        ADD_FAILURE() << "cannot change back to " << oldCwd;
    if (!loaded) {
        ADD_FAILURE() << "shader pair " << file << " did not load:\n" << loader.getMessage();
        return nullptr;
    }
    return shader;
}

}  // namespace zztest
