#pragma once
// Reader and writer of the track data: which effect instance runs on which rows, into which FBO,
// in which order, and how each of its parameters moves.
//
// At start-up the resource loader makes one on "resources/tracks/" and calls loadIndexed with the
// enabled effect instances; the TrackManager it returns becomes VLMZazever::tracks. The other
// layouts (one file per track, the properties file) and the writers are for tools; what a writer
// writes the matching reader reads back. A loader lives only for the call that uses it.
//
// Formats (little-endian; int32, uint32, float32; a string is its bytes and one NUL):
//   "index.list"   int32 N, then N entries: record name (string), int32 offset into "track.data"
//   "track.data"   the records back to back, found only through the index
//   start/stop record "<alias>.track": int32 priority, int32 K, K keys of uint32 row, int32 state
//                  and, for state 1 (START) only, the target FBO alias (empty for the screen)
//   parameter record "<alias>.<name>.track": int32 K, K keys of uint32 row, int32 curve, float32
//   per-track files: one record each, named like the record, starting at byte 0
//   "track.properties": int32 N, N entries of alias (string) and int32 flag (non-zero: disabled)
//
// The files are show data and are not trusted: every read is checked against the file's length.
// A record that runs past the end, an offset outside "track.data" or an index that breaks off is
// reported on one line naming it ("Corrupt track data '<record>': ..."); the reader keeps what it
// read before the fault, goes on with the next record and keeps the first such line (getDamage),
// which the resource loader turns into a failed start-up. Missing records are not errors: an
// effect without start/stop data is never shown, a parameter without data stays 0. Missing
// "index.list" or "track.data" is not one either (every effect gets empty tracks), but it is
// always said on one line naming the file, so that a black show has a visible reason.
#include <functional>
#include <string>
#include <vector>

class Effect;
class File;
class TrackInterpolate;
class TrackManager;
class TrackStartStop;

class TrackLoader {
public:
    // directory: the tracks folder; for loadIndexed it ends with a separator ("resources/tracks/").
    explicit TrackLoader(const std::string& directory);
    ~TrackLoader();
    TrackLoader(const TrackLoader&) = delete;
    TrackLoader& operator=(const TrackLoader&) = delete;

    // A new timeline (the caller owns it) with one group per alias, driving effects[i]; the
    // effects' parameter tracks are filled in place and handed to the groups. Reads
    // directory + "index.list" and "track.data" in the current load mode.
    TrackManager* loadIndexed(const std::vector<std::string>& aliases, const std::vector<Effect*>& effects);
    // The same from one loose file per record: directory + "/" + record name.
    TrackManager* loadFromFiles(const std::vector<std::string>& aliases, const std::vector<Effect*>& effects);

    // Read one record at the file's read position. readStartStopTrack returns a new track
    // (priority -1 and no keys when not even the priority is there).
    TrackStartStop* readStartStopTrack(File* file, const std::string& alias);
    void readParameterTrack(File* file, const std::string& alias, TrackInterpolate* track);

    // Append one record to the file. A missing start/stop track is written as the empty track of
    // priority -1.
    void writeStartStopTrack(File* file, TrackStartStop* track);
    void writeParameterTrack(File* file, TrackInterpolate* track);

    // The writers return false, after a line naming the file, when a file could not be written.
    bool saveToFiles(TrackManager* manager);
    bool saveIndexed(TrackManager* manager);

    // Per-effect enabled flags of VLMZazever::tracks, in tracksPath + "/track.properties".
    void loadProperties();
    bool saveProperties();

    // Whether a reader of this loader met damaged data, and the first "Corrupt track data" line.
    bool isDamaged() const;
    const std::string& getDamage() const;

private:
    // Both readers: builds and orders the manager; openRecord gives the file positioned at a
    // record, or null when the record is absent.
    TrackManager* loadGroups(const std::vector<std::string>& aliases, const std::vector<Effect*>& effects,
                             const std::function<File*(const std::string&)>& openRecord);

    std::string m_directory;
    File* m_file;    // owned while loadFromFiles, saveToFiles or saveProperties uses it, else null
    bool m_verbose;  // extra lines per record; false, nothing in the engine sets it
    std::string m_damage;  // the first damage any reader reported; empty while there was none
};
