#pragma once
// Reads one camera-path file (text, first line "VLMANI1") through the engine's file access
// (loose file or archive entry, whichever the current load mode says) and builds a new
// Animation from it. The resource loader makes one per animation definition, calls load,
// stores the result in the animation pool when isLoaded, and otherwise reports
// getErrorMessage. Nothing is printed here.
//
// Layout, line by line (LF line ends, a CR before them tolerated; blank lines are skipped
// anywhere and do not count):
//   VLMANI1                  the magic, compared after trimming blanks at both ends
//   keyframes <n>            the first word is ignored; n <= 0 gives an animation without keys
//   pos <x> <y> <z>          } once per key, the first word ignored; numbers that are
//   rot <pitch> <heading>    } missing from a line read as 0
// Words are split at spaces. Anything after the last key is ignored. Animation::print writes
// this layout.
//
// A file whose text ends before the n keys it announces is refused rather than padded with
// made-up keys, so a truncated path says so instead of flying the camera to the origin.
#include <string>

class Animation;

class AnimationLoader {
public:
    // fileName: the full path, folder included ("resources/misc/" + file).
    explicit AnimationLoader(const std::string& fileName);
    // Never deletes the animation that load returned: that belongs to the caller.
    ~AnimationLoader();

    // A new Animation (mode 0, linear) owned by the caller, or null on failure.
    Animation* load();
    // The whole file into the text; false, with the message set, when it cannot be read.
    bool readFile(const std::string& fileName);
    bool isLoaded() const { return m_ok; }
    std::string getErrorMessage() const { return m_errorMessage; }

private:
    bool fail(const std::string& reason);

    Animation* m_result;  // the animation load built; the caller's once returned
    std::string m_fileName;
    std::string m_text;
    std::string m_errorMessage;
    bool m_ok;
};
