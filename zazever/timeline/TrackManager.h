#pragma once
// The timeline of the run: one TrackGroup per enabled effect instance, by alias and in priority
// order, and the per-frame step that drives the active instances.
//
// The TrackLoader builds it at start-up (groups added, then buildOrder and assignPriorities
// once); the registry keeps it as VLMZazever::tracks and deletes it at shutdown. It owns its
// groups, and through them every track; it never owns the effects.
//
// Every frame `update` first finds all active groups, then calls update on each of their
// effects, then draw (with the FBO the start/stop track names, null for the screen), then
// postDraw, each pass in priority order, lower priority first. Effects may ask isEffectActive
// from inside those calls.
#include <map>
#include <string>
#include <vector>

class Effect;
class Track;
class TrackGroup;

class TrackManager {
public:
    TrackManager();
    ~TrackManager();
    TrackManager(const TrackManager&) = delete;
    TrackManager& operator=(const TrackManager&) = delete;

    // Takes ownership. A group already stored under the same alias is deleted and leaves the
    // priority order; the new group joins that order only through buildOrder.
    void addGroup(TrackGroup* group);
    TrackGroup* getGroup(const std::string& alias) const;  // null when absent
    TrackGroup* getGroupByIndex(int index) const;          // in alias order; null when out of range
    int getNumGroups() const;
    // Groups plus all their parameter tracks: the number of records of a full save.
    int getNumTracks() const;

    // (Re)builds the priority order from all groups: alias order, then sortByPriority.
    void buildOrder();
    // Selection sort by ascending priority; of equal priorities the first found goes first, so
    // ties do not keep alias order.
    void sortByPriority();
    // Replaces every priority by its position in the order: 0, 1, 2, ...
    void assignPriorities();
    // Exchanges two positions of the order and their priorities; ignored when either is out of range.
    void swapGroups(int a, int b);
    TrackGroup* getOrderedGroup(int index) const;  // null when out of range
    int getNumOrderedGroups() const;
    void printPriorities() const;

    // Validates every start/stop track in priority order; stops at the first bad one and names it.
    bool validateStartStop();
    bool validateInterpolate();  // parameter tracks have no order to check: always true

    void update(unsigned timeMs, unsigned row, unsigned deltaMs);
    bool isEffectActive(const std::string& alias) const;  // active in the current frame's update

    int getRowsPerSecond() const;
    void setRowsPerSecond(int rowsPerSecond);

    // Fills a track with 1000 random alternating START/STOP keys, for trying out editors.
    void fillTestData(Track* track);

private:
    std::map<std::string, TrackGroup*> m_groups;     // by alias, owning
    std::vector<TrackGroup*> m_ordered;              // priority order
    std::map<std::string, Effect*> m_activeEffects;  // active in the current frame, by alias
    std::vector<TrackGroup*> m_activeGroups;         // active in the current frame, priority order
    int m_rowsPerSecond;
};
