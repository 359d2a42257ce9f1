#pragma once
// The text form of a show's timeline, as written under resources/tracks/ (see show.txt there for
// the syntax), parsed into plain records that trackc turns into the engine's tracks.
#include <string>
#include <vector>

struct ScriptKey {
    unsigned row;
    float value;
    int interpolation;  // INTERPOLATION_* of the engine
};

struct ScriptTrack {
    std::string name;
    std::vector<ScriptKey> keys;  // ascending rows
};

struct ScriptInterval {
    unsigned startRow;
    unsigned stopRow;
    std::string target;  // FBO alias, or "screen"
};

struct ScriptEffect {
    std::string alias;
    int priority = 0;
    std::vector<ScriptInterval> intervals;  // ascending, not overlapping
    std::vector<ScriptTrack> tracks;
};

struct ShowScript {
    std::vector<ScriptEffect> effects;
};

// Parses one script file into `show` (appending). On failure returns false with a message
// "FILE:LINE: what is wrong" in `error`.
bool parseShowScript(const std::string& path, ShowScript& show, std::string& error);

// Converts a time written in a script ("mm:ss:mmm", "bN" or "bN+B") to a row at 20 rows per
// second; false when the text is not a time.
bool parseScriptTime(const std::string& text, unsigned& row);
