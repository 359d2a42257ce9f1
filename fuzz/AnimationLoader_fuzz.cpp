// Feeds arbitrary bytes to the animation reader as a loose file, and plays what it accepts in
// both modes at times taken from the input (out-of-range times included). The reader must
// never read past its text, allocate by an unchecked count, or hand back keys it did not read.
#include "zazever/paths/Animation.h"
#include "zazever/paths/AnimationLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Loose files are read relative to the working folder (the file layer refuses absolute paths).
const char* kPath = "resources/misc/fuzz.ani";
std::filesystem::path g_folder;

void removeFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

// libFuzzer reads its flags after this hook, so a crash input can still be sent to the folder
// the fuzzer was started in rather than into the scratch folder.
void keepArtifactsInStartFolder(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0)
            return;
    }
    static std::string prefix = "-artifact_prefix=" + std::filesystem::current_path().string() + "/";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.push_back(&prefix[0]);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    keepArtifactsInStartFolder(argc, argv);
    // The out-of-range lines would flood the fuzzer's output.
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    char folder[] = "/tmp/AnimationLoader_fuzz_XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    g_folder = folder;
    std::atexit(removeFolder);
    // From here on relative paths mean this folder: give corpus folders as absolute paths.
    std::filesystem::current_path(g_folder);
    std::filesystem::create_directories("resources/misc");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(kPath, "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    AnimationLoader loader(kPath);
    Animation* animation = loader.load();
    if ((animation != nullptr) != loader.isLoaded())
        __builtin_trap();
    if (animation) {
        double t = 0.5;
        if (size >= sizeof t)
            std::memcpy(&t, data + size - sizeof t, sizeof t);
        for (int mode = 0; mode < 2; ++mode) {
            animation->setMode(mode);
            for (double at : {0.0, 0.25, 0.999, 1.0, -0.5, t})
                animation->update(at);
        }
        delete animation;
    }
    return 0;
}
