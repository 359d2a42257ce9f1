// The timeline: priority order, the per-frame update/draw/postDraw sequence, groups and lookups.
#include "zazever/timeline/Effect.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/timeline/TrackGroup.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/base/VLMZazever.h"

#include "tests/support/CapturedStdout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

char fboStorage;
FBO* const kFbo = reinterpret_cast<FBO*>(&fboStorage);  // handed on by the timeline, never used

// Records every call the timeline makes, in one log shared by all instances.
class RecordingEffect : public Effect {
public:
    // The log is held by reference, so it must outlive the effect; the tests declare it first. An
    // empty peer turns off the lookup in update.
    RecordingEffect(const std::string& name, std::vector<std::string>& log, const std::string& peer = "")
        : m_name(name), m_log(log), m_peer(peer) {}
    void update(unsigned timeMs) override {
        std::string line = "update " + m_name + " " + std::to_string(timeMs);
        if (!m_peer.empty())  // the whole active set is known before the first effect runs
            line += VLMZazever::tracks->isEffectActive(m_peer) ? " (" + m_peer + " active)" : " (" + m_peer + " idle)";
        m_log.push_back(line);
    }
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override {
        // The expected FBO, null and any other pointer get different words, so a wrong target
        // shows up when the log is compared.
        m_log.push_back("draw " + m_name + " " + std::to_string(timeMs) + " " + std::to_string(deltaMs) +
                        (target == kFbo ? " fbo" : target == nullptr ? " screen" : " ?"));
    }
    void postDraw(unsigned timeMs) override {
        m_log.push_back("postDraw " + m_name + " " + std::to_string(timeMs));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    std::string m_peer;
};

// Builds a track with one START and one STOP key, which the track takes over. The stop row itself
// still counts as active, so interval(0, 0, 100) covers rows 0 to 100 and is idle from row 101. A
// null target means the screen.
TrackStartStop* interval(int priority, unsigned start, unsigned stop, FBO* target = nullptr) {
    TrackStartStop* track = new TrackStartStop(priority);
    KeyframeStartStop* startKey = new KeyframeStartStop(start, KEYFRAME_START);
    startKey->m_target = target;
    track->addKeyframe(startKey);
    track->addKeyframe(new KeyframeStartStop(stop, KEYFRAME_STOP));
    return track;
}

// The group takes over the track but only points at the effect: the tests pass effects that are
// locals, and these are gone before the manager in the fixture is destroyed.
TrackGroup* group(const std::string& alias, TrackStartStop* track, Effect* effect = nullptr) {
    TrackGroup* g = new TrackGroup(alias);
    g->setTrack(track);
    g->m_effect = effect;
    return g;
}

// The manager under test is the run's timeline, as effects find it there.
class Timeline : public ::testing::Test {
protected:
    // The manager is reached through this global, so it must be set before a test body runs.
    // TearDown clears it before the manager member is destroyed and the pointer could dangle.
    void SetUp() override { VLMZazever::tracks = &manager; }
    void TearDown() override { VLMZazever::tracks = nullptr; }

    // Gives one alias=priority string per position in the built order, so a single comparison
    // checks both. Each group must have a start/stop track, since the priority is read through it.
    std::vector<std::string> orderedNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < manager.getNumOrderedGroups(); ++i)
            names.push_back(manager.getOrderedGroup(i)->getName() + "=" +
                            std::to_string(manager.getOrderedGroup(i)->getTrack()->priority));
        return names;
    }

    TrackManager manager;
};

TEST_F(Timeline, UpdatesAllThenDrawsAllThenPostDrawsAllInPriorityOrder) {
    std::vector<std::string> log;
    // Each effect asks about the other. The one that runs first can report its peer as active only
    // if the manager collects the active set before it calls any update.
    RecordingEffect a("a", log, "b");
    RecordingEffect b("b", log, "a");
    // Added in reverse alias order with the higher priority first: neither decides the order.
    manager.addGroup(group("b", interval(1, 50, 150), &b));
    manager.addGroup(group("a", interval(0, 0, 100, kFbo), &a));
    manager.buildOrder();
    manager.assignPriorities();

    // At 50 ms per row, row 75 is 3750 ms. Rows 75 and 100 fall in both intervals, as 100 is the
    // stop row of a and still counts. Row 101 leaves only b, and row 151 is past b's stop row, so
    // the last frame adds no lines.
    const unsigned rows[] = {75, 100, 101, 151};
    for (unsigned row : rows)
        manager.update(row * 50, row, 16);

    const std::vector<std::string> expected = {
        "update a 3750 (b active)", "update b 3750 (a active)", "draw a 3750 16 fbo", "draw b 3750 16 screen",
        "postDraw a 3750",          "postDraw b 3750",
        "update a 5000 (b active)", "update b 5000 (a active)", "draw a 5000 16 fbo", "draw b 5000 16 screen",
        "postDraw a 5000",          "postDraw b 5000",
        "update b 5050 (a idle)",   "draw b 5050 16 screen",    "postDraw b 5050",
    };
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(manager.isEffectActive("a"));
    EXPECT_FALSE(manager.isEffectActive("b"));
}

TEST_F(Timeline, ActiveSetIsOnlyTheCurrentFrames) {
    std::vector<std::string> log;
    RecordingEffect a("a", log);
    manager.addGroup(group("a", interval(0, 10, 20), &a));
    manager.buildOrder();
    EXPECT_FALSE(manager.isEffectActive("a"));  // before the first frame
    manager.update(750, 15, 0);
    EXPECT_TRUE(manager.isEffectActive("a"));
    EXPECT_FALSE(manager.isEffectActive("other"));
    manager.update(1250, 25, 0);
    EXPECT_FALSE(manager.isEffectActive("a"));
}

TEST_F(Timeline, NoGroupsDrivesNothing) {
    manager.buildOrder();
    manager.update(1000, 20, 16);
    EXPECT_EQ(manager.getNumOrderedGroups(), 0);
    EXPECT_FALSE(manager.isEffectActive(""));
}

struct OrderCase {
    const char* what;
    std::vector<std::pair<std::string, int>> groups;  // alias, priority, in adding order
    std::vector<std::string> order;                   // alias=priority after buildOrder + assignPriorities
};

class PriorityOrder : public Timeline, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PriorityOrder, SelectionSortThenRanks) {
    const OrderCase& c = GetParam();
    for (const auto& g : c.groups)
        manager.addGroup(group(g.first, new TrackStartStop(g.second)));
    manager.buildOrder();
    // Replaces each priority by its position in the order, so 0, 2 and 9 become 0, 1 and 2.
    manager.assignPriorities();
    EXPECT_EQ(orderedNames(), c.order) << c.what;
    manager.buildOrder();  // a second build starts over instead of appending
    EXPECT_EQ(manager.getNumOrderedGroups(), static_cast<int>(c.groups.size())) << c.what;
}

// The groups start in alias order, then a selection sort swaps the smallest remaining priority
// into place. With a=1, b=1, c=0 the first step swaps c with a, giving c, b, a; b and a are equal,
// so no further swap follows and they end up reversed. With equal priorities throughout, nothing
// is swapped and alias order stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriorityOrder,
    ::testing::Values(
        OrderCase{"distinct", {{"c", 2}, {"a", 9}, {"b", 0}}, {"b=0", "c=1", "a=2"}},
        OrderCase{"ties are not kept in alias order", {{"a", 1}, {"b", 1}, {"c", 0}}, {"c=0", "b=1", "a=2"}},
        OrderCase{"no start/stop data sorts first", {{"a", 0}, {"b", -1}, {"c", 3}}, {"b=0", "a=1", "c=2"}},
        OrderCase{"all equal keep alias order", {{"z", 5}, {"m", 5}, {"a", 5}}, {"a=0", "m=1", "z=2"}},
        OrderCase{"empty", {}, {}}));

TEST_F(Timeline, PrintPrioritiesListsTheOrder) {
    manager.addGroup(group("glow", new TrackStartStop(4)));
    manager.addGroup(group("dummy", new TrackStartStop(-1)));
    // assignPriorities is left out, so the printed numbers are the ones the tracks were created
    // with, -1 and 4, not the ranks 0 and 1.
    manager.buildOrder();
    zztest::CapturedStdout captured;
    manager.printPriorities();
    EXPECT_EQ(captured.text(), "Priority -1 = dummy\nPriority 4 = glow\n");
}

TEST_F(Timeline, SwapGroupsKeepsPrioritiesWithPositions) {
    manager.addGroup(group("a", new TrackStartStop(0)));
    manager.addGroup(group("b", new TrackStartStop(1)));
    manager.buildOrder();
    // The two groups change places and also exchange priorities, so the numbers still rise with
    // the position: a=0, b=1 becomes b=0, a=1.
    manager.swapGroups(0, 1);
    EXPECT_EQ(orderedNames(), std::vector<std::string>({"b=0", "a=1"}));
    // With two groups the valid positions are 0 and 1. One bad index of either sign is enough to
    // make the call do nothing, even when the other is valid.
    const int outOfRange[][2] = {{-1, 0}, {0, 2}, {5, 5}, {1, -7}};
    for (const auto& ab : outOfRange)
        manager.swapGroups(ab[0], ab[1]);
    EXPECT_EQ(orderedNames(), std::vector<std::string>({"b=0", "a=1"}));
}

TEST_F(Timeline, LookupsOutOfRangeGiveNull) {
    TrackGroup* a = group("a", new TrackStartStop(0));
    TrackGroup* b = group("b", new TrackStartStop(0));
    // b goes in first, yet index 0 below is a: getGroupByIndex counts in alias order, not in
    // adding order.
    manager.addGroup(b);
    manager.addGroup(a);
    manager.buildOrder();
    EXPECT_EQ(manager.getNumGroups(), 2);
    EXPECT_EQ(manager.getGroupByIndex(0), a);
    EXPECT_EQ(manager.getGroupByIndex(1), b);
    EXPECT_EQ(manager.getGroupByIndex(2), nullptr);
    EXPECT_EQ(manager.getGroupByIndex(-1), nullptr);
    EXPECT_EQ(manager.getOrderedGroup(2), nullptr);
    EXPECT_EQ(manager.getOrderedGroup(-1), nullptr);
    EXPECT_EQ(manager.getGroup("b"), b);
    EXPECT_EQ(manager.getGroup("c"), nullptr);
}

TEST_F(Timeline, ValidateStartStopNamesTheFirstBadGroupInPriorityOrder) {
    TrackStartStop* badStart = new TrackStartStop(1);
    badStart->addKeyframe(new KeyframeStartStop(5, KEYFRAME_STOP));
    TrackStartStop* alsoBad = new TrackStartStop(2);
    alsoBad->addKeyframe(new KeyframeStartStop(7, KEYFRAME_STOP));
    // The aliases run against the priorities, so the report shows which order is used: c_first
    // passes, b_second fails and ends the check, and a_late is not reported though its track is
    // bad too.
    manager.addGroup(group("a_late", alsoBad));
    manager.addGroup(group("b_second", badStart));
    manager.addGroup(group("c_first", interval(0, 0, 10)));
    manager.buildOrder();
    zztest::CapturedStdout captured;
    EXPECT_FALSE(manager.validateStartStop());
    EXPECT_EQ(captured.text(),
              "Validating StartStop track data.\n"
              "--> row = 5, row=5, type = 0\n"
              "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A START KEYFRAME!\n"
              "--> StartStop Track : b_second has keyframe mismatch\n");
    EXPECT_TRUE(manager.validateInterpolate());
}

TEST_F(Timeline, ValidateStartStopPassesGoodTracks) {
    manager.addGroup(group("a", interval(0, 0, 10)));
    manager.addGroup(group("b", new TrackStartStop(-1)));
    manager.buildOrder();
    zztest::CapturedStdout captured;
    EXPECT_TRUE(manager.validateStartStop());
    EXPECT_EQ(captured.text(), "Validating StartStop track data.\n");
}

TEST_F(Timeline, ReplacingAGroupLeavesNoStaleEntryInTheOrder) {
    manager.addGroup(group("a", new TrackStartStop(0)));
    manager.buildOrder();
    std::vector<std::string> log;
    RecordingEffect effect("new", log);
    manager.addGroup(group("a", interval(0, 0, 10), &effect));  // the old group is deleted
    // The order holds pointers to groups, so replacing one empties it; frames call no effect until
    // buildOrder runs again.
    EXPECT_EQ(manager.getNumOrderedGroups(), 0);
    manager.update(0, 0, 0);
    EXPECT_TRUE(log.empty());
    manager.buildOrder();
    manager.update(0, 0, 0);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Timeline, CountsGroupsAndParameterTracks) {
    TrackGroup* a = group("a", new TrackStartStop(0));
    a->addParamTrack(new TrackInterpolate("x"));
    a->addParamTrack(new TrackInterpolate("y"));
    manager.addGroup(a);
    manager.addGroup(group("b", new TrackStartStop(0)));
    EXPECT_EQ(manager.getNumTracks(), 4);
}

TEST_F(Timeline, FillTestDataMakesValidIntervals) {
    TrackStartStop track(0);
    manager.fillTestData(&track);
    std::vector<Keyframe*> keys;
    track.getAllKeyframes(keys);
    ASSERT_EQ(keys.size(), 1000u);
    unsigned previous = 0;
    for (const Keyframe* k : keys) {
        // The rows are unsigned, so a row lower than the one before would wrap to a huge
        // difference and fail the upper limit, while an equal row fails the lower. The first key
        // is measured from row 0.
        EXPECT_GE(k->row - previous, 1u);
        EXPECT_LE(k->row - previous, 10u);
        previous = k->row;
    }
    zztest::CapturedStdout captured;
    EXPECT_TRUE(track.validate());
    captured.text();
}

TEST(TrackGroup, ParamTracksByIndexAndName) {
    TrackGroup g("fx");
    TrackInterpolate* first = new TrackInterpolate("speed");
    TrackInterpolate* second = new TrackInterpolate("speed");
    g.addParamTrack(first);
    g.addParamTrack(second);
    EXPECT_EQ(g.getNumParamTracks(), 2);
    EXPECT_EQ(g.getParamTrack(0), first);
    EXPECT_EQ(g.getParamTrack(1), second);
    EXPECT_EQ(g.getParamTrack(2), nullptr);
    EXPECT_EQ(g.getParamTrack(-1), nullptr);
    EXPECT_EQ(g.getParamTrack("speed"), second);  // the later one of a name wins
    EXPECT_EQ(g.getParamTrack("size"), nullptr);
    EXPECT_EQ(g.getName(), "fx");
}

TEST(TrackGroup, WithoutStartStopTrackIsNeverActive) {
    TrackGroup g("fx");
    EXPECT_EQ(g.getTrack(), nullptr);
    EXPECT_FALSE(g.isActive(0, 0));
    g.setTrack(interval(0, 0, 10));
    g.setTrack(interval(0, 20, 30));  // the first track is deleted
    EXPECT_FALSE(g.isActive(0, 5));
    EXPECT_TRUE(g.isActive(0, 25));
}

TEST_F(Timeline, LocalTimeCountsFromTheIntervalStart) {
    TrackGroup g("fx");
    // START row 10 begins at 500 ms, so 780 ms is 280 ms into the interval. In the last call 400 -
    // 500 would wrap in unsigned arithmetic, which is why the result has to stop at 0.
    g.setTrack(interval(0, 10, 20));
    EXPECT_EQ(g.getLocalTime(15, 780), 280u);  // START row 10 is 500 ms
    EXPECT_EQ(g.getLocalTime(5, 250), 250u);   // outside: counted from 0
    EXPECT_EQ(g.getLocalTime(15, 400), 0u);    // a time before the start gives 0
}

}  // namespace
