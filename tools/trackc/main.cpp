// trackc: compiles the show's timeline scripts into the engine's track data.
//
//   trackc OUTDIR SCRIPT...
//
// Writes OUTDIR/index.list and OUTDIR/track.data with the engine's own track writer, so that the
// program reads back exactly what the writer wrote. The writer stores a START key's target alias
// only for a key whose target is a real FBO, so the tool opens a tiny OpenGL window (any display;
// the build runs it under Xvfb when there is none) and makes a 1 x 1 stand-in FBO per alias.
#include "ShowScript.h"

#include "zazever/gl/FBO.h"
#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/base/OpenGL.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackLoader.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

bool openContext()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "trackc: no display for the OpenGL context: %s\n", SDL_GetError());
        return false;
    }
    if (!SDL_SetVideoMode(16, 16, 32, SDL_OPENGL | SDL_NOFRAME)) {
        std::fprintf(stderr, "trackc: no OpenGL context: %s\n", SDL_GetError());
        return false;
    }
    if (glewInit() != GLEW_OK || !GLEW_EXT_framebuffer_object) {
        std::fprintf(stderr, "trackc: frame-buffer objects are not available\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: trackc OUTDIR SCRIPT...\n");
        return 2;
    }
    ShowScript show;
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!parseShowScript(argv[i], show, error)) {
            std::fprintf(stderr, "trackc: %s\n", error.c_str());
            return 1;
        }
    }

    if (!openContext()) return 1;
    std::map<std::string, std::unique_ptr<FBO>> targets;  // stand-ins, by alias
    TrackManager manager;
    for (const ScriptEffect& e : show.effects) {
        if (manager.getGroup(e.alias)) {
            std::fprintf(stderr, "trackc: effect '%s' appears twice\n", e.alias.c_str());
            return 1;
        }
        auto* group = new TrackGroup(e.alias);
        auto* startStop = new TrackStartStop(e.priority);
        for (const ScriptInterval& in : e.intervals) {
            auto* start = new KeyframeStartStop(in.startRow, KEYFRAME_START);
            if (in.target != "screen") {
                std::unique_ptr<FBO>& fbo = targets[in.target];
                if (!fbo) fbo = std::make_unique<FBO>(1, 1);
                start->m_targetName = in.target;
                start->m_target = fbo.get();
            }
            startStop->addKeyframe(start);
            startStop->addKeyframe(new KeyframeStartStop(in.stopRow, KEYFRAME_STOP));
        }
        group->setTrack(startStop);
        for (const ScriptTrack& t : e.tracks) {
            auto* track = new TrackInterpolate(t.name);
            for (const ScriptKey& k : t.keys) track->addKeyframe(new KeyframeInterpolate(k.row, k.interpolation, k.value));
            group->addParamTrack(track);
        }
        manager.addGroup(group);
    }

    TrackLoader writer(argv[1]);
    bool saved = writer.saveIndexed(&manager);
    targets.clear();
    SDL_Quit();
    if (!saved) {
        std::fprintf(stderr, "trackc: could not write the track data into %s\n", argv[1]);
        return 1;
    }
    std::printf("trackc: %d effects, %d tracks written to %s\n", manager.getNumGroups(), manager.getNumTracks(), argv[1]);
    return 0;
}
