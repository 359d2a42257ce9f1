#pragma once
// ResourceLoader: every start-up step of the engine that touches resources, and the matching
// shutdown step.
//
// The Demo creates one loader in its init and calls the steps in this order, stopping at the
// first that fails: createDataPools, openScreen, loadResources, setupEffects, createTrackData,
// setupSound; initDemo before the first frame; deletePools at shutdown. The loader never decides
// to stop the run itself. Everything it creates is handed to VLMZazever statics, which own it
// until deletePools: the eight pools, glExtensions, tracks, timer, and, when the production set
// none, progressBar and shaderCache. The production's resources and any shaderCache are never
// deleted here.
//
// Results: true on success. A failing step sets m_ok false (it never becomes true again),
// replaces m_message, returns false at once and undoes nothing; createTrackData alone reports a
// failed timeline validation by its result only (damaged track data, though, is a failure with
// the reader's line as the message). Log lines go to standard output, flushed.
// All steps run on the main thread with the OpenGL context current from openScreen on.
#include <string>
#include <vector>

#include "zazever/base/ShaderDefinition.h"

class ScreenSettings;
class Shader;

class ResourceLoader {
public:
    ResourceLoader();

    bool createDataPools();
    bool openScreen(ScreenSettings* settings, const char* caption);
    bool loadResources();
    bool setupEffects();
    bool createTrackData();
    bool setupSound();
    bool initDemo();
    // Deletes the progress bar, the pools, the capability report, the timeline and the clock,
    // whichever exist, and sets each static to null, so nothing can reach a deleted object.
    bool deletePools();

    // Builds both sources of a definition (defines, then the file with its includes inlined),
    // compiles and links them into the given, caller-made Shader.
    bool loadShaderPair(Shader* shader, const ShaderDefinition& definition);
    // Appends the lines to out, each "#include <name>" line replaced by the named file's lines
    // (read from folder + name, recursively, at most kMaxIncludeDepth levels deep).
    bool parseIncludes(std::string& out, const std::vector<std::string>& lines, const std::string& folder,
                       const std::string& name, int depth);
    // One "#define " line per entry of the list.
    void appendDefines(std::string& out, const std::vector<std::string>& defines);
    // Recompiles every defined pair into the Shader already stored under its alias.
    bool reloadShaders();
    // Writes a POSIX sh script that packs every resource file of the run into "resources.7z"
    // with the given archiver command; every path in it is quoted for the shell.
    void writeArchiveScript(const std::string& archiver, const std::string& scriptPath);

    bool isOk() const;
    std::string getMessage() const;

    // A file that includes itself, directly or through others, stops here.
    static const int kMaxIncludeDepth = 16;

private:
    std::string m_message;  // the last failure; "ResourceLoader : unknown" until one happens
    bool m_ok;
    bool m_verbose;         // extra per-item lines; nothing in the engine switches it on
};
