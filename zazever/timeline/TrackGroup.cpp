/*
 * Ties an effect's alias to its run track and parameter tracks, and deletes both kinds with
 * itself. The loader fills it through setTrack and addParamTrack; later isActive and getLocalTime
 * pass their question on to the run track, with a fallback answer when there is none.
 */
#include "zazever/timeline/TrackGroup.h"

#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/base/VLMZazever.h"

TrackGroup::TrackGroup(const std::string& alias) : m_effect(nullptr), m_track(nullptr), m_name(alias) {}

TrackGroup::~TrackGroup() {
    delete m_track;
    for (size_t i = 0; i < m_paramTrackList.size(); ++i)
        delete m_paramTrackList[i];
}

bool TrackGroup::isActive(unsigned timeMs, unsigned row) const {
    return m_track != nullptr && m_track->isActive(timeMs, row);
}

void TrackGroup::setTrack(TrackStartStop* track) {
    if (track != m_track)
        delete m_track;
    m_track = track;
}

TrackStartStop* TrackGroup::getTrack() const {
    return m_track;
}

std::string TrackGroup::getName() const {
    return m_name;
}

TrackInterpolate* TrackGroup::getParamTrack(int index) const {
    if (index < 0 || index >= getNumParamTracks())
        return nullptr;
    return m_paramTrackList[index];
}

TrackInterpolate* TrackGroup::getParamTrack(const std::string& name) const {
    std::map<std::string, TrackInterpolate*>::const_iterator it = m_paramTracks.find(name);
    return it == m_paramTracks.end() ? nullptr : it->second;
}

int TrackGroup::getNumParamTracks() const {
    return static_cast<int>(m_paramTrackList.size());
}

void TrackGroup::addParamTrack(TrackInterpolate* track) {
    // Overwriting a map entry loses nothing: the vector still holds the earlier track of that name
    // and deletes it.
    m_paramTracks[track->getName()] = track;
    m_paramTrackList.push_back(track);
}

unsigned TrackGroup::getLocalTime(unsigned row, unsigned timeMs) const {
    VLM_ASSERT(VLMZazever::tracks != nullptr);
    // At 20 rows per second a row lasts 50 ms, so an interval starting at row 40 begins at 2000 ms
    // and the time 2600 gives 600.
    const unsigned rowLength = 1000u / static_cast<unsigned>(VLMZazever::tracks->getRowsPerSecond());
    const unsigned start = m_track != nullptr ? m_track->getStartRow(row) * rowLength : 0;
    // Without the comparison the unsigned subtraction would wrap to a huge time.
    return timeMs > start ? timeMs - start : 0;
}
