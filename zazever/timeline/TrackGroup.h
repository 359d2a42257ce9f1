#pragma once
// One effect instance on the timeline: its TrackStartStop (when it runs, where it draws, its
// priority) and its parameter tracks, by name and in the order they were added.
//
// Built by the TrackLoader and owned by the TrackManager. The group owns its start/stop track
// and its parameter tracks (the same TrackInterpolate objects the effect reads through its
// members); it does not own the effect, which belongs to the effect pool.
#include <map>
#include <string>
#include <vector>

class Effect;
class TrackInterpolate;
class TrackStartStop;

class TrackGroup {
public:
    explicit TrackGroup(const std::string& alias);
    ~TrackGroup();
    TrackGroup(const TrackGroup&) = delete;
    TrackGroup& operator=(const TrackGroup&) = delete;

    // False while the group has no start/stop track.
    bool isActive(unsigned timeMs, unsigned row) const;
    // Takes ownership; a different track set before is deleted.
    void setTrack(TrackStartStop* track);
    TrackStartStop* getTrack() const;
    std::string getName() const;

    TrackInterpolate* getParamTrack(int index) const;               // null outside 0..count-1
    TrackInterpolate* getParamTrack(const std::string& name) const;  // null when absent
    int getNumParamTracks() const;
    // Takes ownership; a later track of the same name wins the lookup by name.
    void addParamTrack(TrackInterpolate* track);

    // Milliseconds since the START of the interval holding the row, 0 when the time lies before it.
    unsigned getLocalTime(unsigned row, unsigned timeMs) const;

    Effect* m_effect;  // not owned: the effect pool's; set by the loader right after construction

private:
    TrackStartStop* m_track;                                // owned, null until setTrack
    std::map<std::string, TrackInterpolate*> m_paramTracks;  // by name, not owning
    std::vector<TrackInterpolate*> m_paramTrackList;         // in order added, owning
    std::string m_name;                                     // the effect alias
};
