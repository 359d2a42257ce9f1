/*
 * Turns a line-based show script into effects that hold on/off intervals and keyframe tracks, with
 * times converted to integer rows at 20 rows per second. parseShowScript splits a line into words
 * and acts on the first one, while two pointers remember the effect and track that later lines add
 * to. Times go through parseScriptTime, which accepts bar/beat notation or a time code. The order
 * of lines matters: an effect must come first, keys need a current track, and intervals and keys
 * must move forward in rows. Parsing stops at the first error.
 */
#include "ShowScript.h"

#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/base/StringHelpers.h"
#include "zazever/base/TimeCode.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

constexpr unsigned kRowsPerSecond = 20;
constexpr unsigned kRowsPerBeat = 8;  // 150 beats per minute
constexpr unsigned kBeatsPerBar = 4;

// Digits only, so signs and spaces are refused. The six-character limit keeps std::stoul from
// throwing and the later row arithmetic within range: bar 999999 gives about 32 million rows.
bool parseUnsigned(const std::string& s, unsigned& out)
{
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = unsigned(std::stoul(s));
    return true;
}

bool parseInterpolation(const std::string& s, int& mode)
{
    static const struct {
        const char* name;
        int mode;
    } names[] = {{"linear", INTERPOLATION_LINEAR}, {"ease_out", INTERPOLATION_EASE_OUT},
                 {"ease_in", INTERPOLATION_EASE_IN}, {"step", INTERPOLATION_STEP},
                 {"quadratic", INTERPOLATION_QUADRATIC}};
    for (const auto& n : names)
        if (s == n.name) {
            mode = n.mode;
            return true;
        }
    return false;
}

}  // namespace

// Leaves row untouched on failure. Bars and beats count from zero: "b2+3" is (2 * 4 + 3) * 8 = row
// 88, or 4.4 seconds.
bool parseScriptTime(const std::string& text, unsigned& row)
{
    if (!text.empty() && text[0] == 'b') {
        std::string rest = text.substr(1);
        unsigned bar = 0, beat = 0;
        size_t plus = rest.find('+');
        if (plus != std::string::npos) {
            // A beat past the bar's end is refused, not carried over: "b2+4" fails and must be
            // written "b3".
            if (!parseUnsigned(rest.substr(plus + 1), beat) || beat >= kBeatsPerBar) return false;
            rest = rest.substr(0, plus);
        }
        if (!parseUnsigned(rest, bar)) return false;
        row = (bar * kBeatsPerBar + beat) * kRowsPerBeat;
        return true;
    }
    TimeCode tc;
    if (std::count(text.begin(), text.end(), ':') != 2) return false;
    tc.parse(text);
    if (!tc.isValid()) return false;
    // The product is computed in 64 bits so long times don't overflow; the division rounds down,
    // so 1990 ms gives row 39.
    row = unsigned((unsigned long long)tc.getTotalMilliseconds() * kRowsPerSecond / 1000);
    return true;
}

// Appends to show without clearing it, so after a failure it can still hold the effects read so
// far.
bool parseShowScript(const std::string& path, ShowScript& show, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    ScriptEffect* effect = nullptr;
    ScriptTrack* track = nullptr;
    bool open = false;  // an "on" waits for its "off"
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;

        if (w[0] == "effect") {
            // An open interval implies a current effect, so the pointer is not null here.
            if (open) return fail("effect '" + effect->alias + "' ends inside an interval (missing off)");
            if (w.size() != 2 && !(w.size() == 4 && w[2] == "priority"))
                return fail("expected: effect ALIAS [priority N]");
            show.effects.push_back(ScriptEffect{});
            effect = &show.effects.back();
            effect->alias = w[1];
            if (w.size() == 4) {
                if (!isInteger(w[3])) return fail("priority is not an integer: " + w[3]);
                effect->priority = stringToInt(w[3]);
            }
            // The old track belongs to the previous effect, and growing the effects vector may
            // have moved it.
            track = nullptr;
            continue;
        }
        if (!effect) return fail("expected an effect line first");

        unsigned row = 0;
        if (w[0] == "on" || w[0] == "off") {
            if (w.size() != (w[0] == "on" ? 3u : 2u))
                return fail(w[0] == "on" ? "expected: on TIME TARGET" : "expected: off TIME");
            if (!parseScriptTime(w[1], row)) return fail("not a time: " + w[1]);
            if (w[0] == "on") {
                if (open) return fail("on without off before it");
                // Intervals may not touch: after an off at row 80, the next on must be at row 81
                // or later.
                if (!effect->intervals.empty() && row <= effect->intervals.back().stopRow)
                    return fail("interval starts before the previous one ended");
                // The stop row is a placeholder until the off line sets it; an off on the same row
                // is accepted.
                effect->intervals.push_back({row, row, w[2]});
                open = true;
            } else {
                if (!open) return fail("off without on");
                if (row < effect->intervals.back().startRow) return fail("off before its on");
                effect->intervals.back().stopRow = row;
                open = false;
            }
            track = nullptr;
            continue;
        }
        if (w[0] == "track") {
            if (w.size() != 2) return fail("expected: track NAME");
            for (const ScriptTrack& t : effect->tracks)
                if (t.name == w[1]) return fail("track '" + w[1] + "' given twice");
            effect->tracks.push_back({w[1], {}});
            // Taken again after each push_back, which may reallocate the tracks.
            track = &effect->tracks.back();
            continue;
        }
        if (!track) return fail("a key outside a track: " + w[0]);
        if (w.size() < 2 || w.size() > 3) return fail("expected: TIME VALUE [CURVE]");
        if (!parseScriptTime(w[0], row)) return fail("not a time: " + w[0]);
        std::istringstream num(w[1]);
        float value = 0;
        // Reaching the end of the word rules out trailing text such as "1.5x".
        if (!(num >> value) || !num.eof()) return fail("not a number: " + w[1]);
        int mode = INTERPOLATION_LINEAR;
        if (w.size() == 3 && !parseInterpolation(w[2], mode)) return fail("unknown curve: " + w[2]);
        // Compares rows, not written times, so two keys less than 50 ms apart can collide and be
        // refused.
        if (!track->keys.empty() && row <= track->keys.back().row)
            return fail("key is not after the previous key of '" + track->name + "'");
        track->keys.push_back({row, value, mode});
    }
    if (open) {
        error = path + ": effect '" + effect->alias + "' ends inside an interval (missing off)";
        return false;
    }
    return true;
}
