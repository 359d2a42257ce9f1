// Feeds arbitrary bytes to the track data readers. The first byte picks the reader:
//   0  a start/stop record      1  a parameter record
//   2  an index and a data file (the next two bytes give the index's length)
//   3  a properties file
// Needs no GL: the FBO pool is absent, so every target reads as the screen.
#include "zazever/timeline/Effect.h"
#include "zazever/base/File.h"
#include "zazever/files/FileSystem.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackLoader.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/base/VLMZazever.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string folder;  // scratch folder of this fuzzing run

class TwoParamEffect : public Effect {
public:
    TwoParamEffect() {
        addTrack("speed", &m_speed);
        addTrack("size", &m_size);
    }

private:
    TrackInterpolate* m_speed = nullptr;
    TrackInterpolate* m_size = nullptr;
};

File* memoryFile(const uint8_t* data, size_t size) {
    File* file = new File(std::string("fuzz"));
    for (size_t i = 0; i < size; ++i)
        file->appendByte(data[i]);
    return file;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void removeFolder() {
    for (const char* name : {"/index.list", "/track.data", "/track.properties"})
        std::remove((folder + name).c_str());
    std::remove(folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers log every record; keep the fuzzer's own output readable.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 0;
    char templ[] = "/tmp/zz_track_fuzz_XXXXXX";
    if (mkdtemp(templ) == nullptr)
        return 0;
    folder = templ;
    std::atexit(removeFolder);
    tracksPath = folder + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || folder.empty())
        return 0;
    const uint8_t mode = data[0] % 4;
    ++data;
    --size;
    TrackLoader loader(folder + "/");
    if (mode == 0) {
        File* file = memoryFile(data, size);
        delete loader.readStartStopTrack(file, "fx");
        delete file;
    } else if (mode == 1) {
        File* file = memoryFile(data, size);
        TrackInterpolate track("p");
        loader.readParameterTrack(file, "fx", &track);
        delete file;
    } else if (mode == 2) {
        if (size < 2)
            return 0;
        const size_t indexLength = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
        writeFile(folder + "/index.list", data + 2, indexLength);
        writeFile(folder + "/track.data", data + 2 + indexLength, size - 2 - indexLength);
        std::vector<Effect*> effects = {new TwoParamEffect(), new TwoParamEffect()};
        TrackManager* manager = loader.loadIndexed({"a", "b"}, effects);
        manager->validateStartStop();
        delete manager;
        for (Effect* e : effects)
            delete e;
    } else {
        writeFile(folder + "/track.properties", data, size);
        TrackManager manager;
        for (const char* alias : {"a", "b"}) {
            TrackGroup* group = new TrackGroup(alias);
            group->setTrack(new TrackStartStop(0));
            manager.addGroup(group);
        }
        VLMZazever::tracks = &manager;
        loader.loadProperties();
        VLMZazever::tracks = nullptr;
    }
    return 0;
}
