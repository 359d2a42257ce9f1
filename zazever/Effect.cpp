/*
 * Gives an effect do-nothing defaults and a list of parameter tracks, which the effect deletes
 * unless ownership has been given up.
 */
#include "zazever/Effect.h"

#include "zazever/TrackInterpolate.h"

#include <iostream>

Effect::Effect() : m_enabled(false), m_ownsTracks(true) {}

Effect::~Effect() {
    if (m_ownsTracks) {
        for (size_t i = 0; i < m_tracks.size(); ++i)
            delete m_tracks[i];
    }
}

void Effect::update(unsigned) {}

void Effect::draw(unsigned, unsigned, FBO*) {
    std::cout << "Fallback draw method! This should never happen!" << std::endl;
}

void Effect::postDraw(unsigned) {}

void Effect::init() {}

Effect* Effect::create() {
    return new Effect();
}

void Effect::createTracks() {}

// The caller's member and the list share one pointer, so the member must not be deleted
// separately.
void Effect::addTrack(const std::string& name, TrackInterpolate** member) {
    TrackInterpolate* track = new TrackInterpolate(name);
    *member = track;
    m_tracks.push_back(track);
}

int Effect::getNumTracks() const {
    return static_cast<int>(m_tracks.size());
}

TrackInterpolate* Effect::getTrack(int index) const {
    if (index < 0 || index >= getNumTracks())
        return nullptr;
    return m_tracks[index];
}

// Stops the destructor deleting the tracks; the list itself stays readable through getTrack.
void Effect::releaseTracks() {
    m_ownsTracks = false;
}
