// Keys and tracks: value curves, start/stop intervals, row queries and edits.
#include "zazever/timeline/KeyframeInterpolate.h"
#include "zazever/timeline/KeyframeStartStop.h"
#include "zazever/timeline/Track.h"
#include "zazever/timeline/TrackInterpolate.h"
#include "zazever/timeline/TrackManager.h"
#include "zazever/timeline/TrackStartStop.h"
#include "zazever/base/VLMZazever.h"

#include "tests/support/CapturedStdout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// getValue reads the row rate from the run's timeline.
class WithTimeline : public ::testing::Test {
protected:
    // A new manager for each test brings back the default row rate, so the rate set in one test
    // cannot change the result of another.
    void SetUp() override { VLMZazever::tracks = new TrackManager(); }
    void TearDown() override {
        delete VLMZazever::tracks;
        VLMZazever::tracks = nullptr;
    }
};

struct Key {
    unsigned row;
    int mode;
    float value;
};

struct ValueCase {
    const char* what;
    std::vector<Key> keys;
    unsigned timeMs;
    float expected;
    float tolerance;  // 0: exact
};

class GetValue : public WithTimeline, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(GetValue, FollowsTheCurveOfTheEarlierKey) {
    const ValueCase& c = GetParam();
    TrackInterpolate track("p");
    for (const Key& k : c.keys)
        track.addKeyframe(new KeyframeInterpolate(k.row, k.mode, k.value));
    if (c.tolerance == 0.0f)
        EXPECT_EQ(track.getValue(c.timeMs), c.expected) << c.what;
    else
        EXPECT_NEAR(track.getValue(c.timeMs), c.expected, c.tolerance) << c.what;
}

// At the default 50 ms per row, rows 20 and 40 are 1000 and 2000 ms. A time of 1500 ms is row 30,
// half way, and gives 3.0; 1025 ms is row 20.5, so 2 + 0.5 / 20 * 2 = 2.05.
const std::vector<Key> linear = {{20, INTERPOLATION_LINEAR, 2.0f}, {40, INTERPOLATION_LINEAR, 4.0f}};
// The second key is a STEP key, so any other curve seen between the two can only come from the
// mode of the first.
std::vector<Key> twoKeys(int mode) {
    return {{20, mode, 2.0f}, {40, INTERPOLATION_STEP, 4.0f}};
}

INSTANTIATE_TEST_SUITE_P(
    CurvesAndEdges, GetValue,
    ::testing::Values(
        ValueCase{"no keys", {}, 1000, 0.0f, 0},
        ValueCase{"before the first key (row 19)", linear, 999, 0.0f, 0},
        ValueCase{"at the first key", linear, 1000, 2.0f, 0},
        ValueCase{"half way", linear, 1500, 3.0f, 0},
        ValueCase{"inside a row: fractional row 20.5", linear, 1025, 2.05f, 1e-6f},
        ValueCase{"at the last key", linear, 2000, 4.0f, 0},
        ValueCase{"after the last key", linear, 60000, 4.0f, 0},
        ValueCase{"step holds at its key", twoKeys(INTERPOLATION_STEP), 1000, 2.0f, 0},
        ValueCase{"step holds up to the next key", twoKeys(INTERPOLATION_STEP), 1999, 2.0f, 0},
        ValueCase{"step reaches the next key", twoKeys(INTERPOLATION_STEP), 2000, 4.0f, 0},
        ValueCase{"ease-out weight 0.7071 at t=0.5", twoKeys(INTERPOLATION_EASE_OUT), 1500,
                  2.0f + 2.0f * 0.70710678f, 1e-5f},
        ValueCase{"ease-in weight 0.2929 at t=0.5", twoKeys(INTERPOLATION_EASE_IN), 1500,
                  2.0f + 2.0f * 0.29289322f, 1e-5f},
        ValueCase{"ease-out at t=0.25", twoKeys(INTERPOLATION_EASE_OUT), 1250, 2.0f + 2.0f * 0.38268343f,
                  1e-5f},
        ValueCase{"quadratic weight exactly 0.25", twoKeys(INTERPOLATION_QUADRATIC), 1500, 2.5f, 0},
        ValueCase{"unknown mode 7 is linear", twoKeys(7), 1500, 3.0f, 0},
        ValueCase{"negative mode is linear", twoKeys(-1), 1500, 3.0f, 0},
        ValueCase{"the later key's mode does not matter",
                  {{20, INTERPOLATION_LINEAR, 2.0f}, {40, INTERPOLATION_QUADRATIC, 4.0f}}, 1500, 3.0f, 0},
        ValueCase{"falling values", {{20, INTERPOLATION_LINEAR, 4.0f}, {40, INTERPOLATION_LINEAR, -4.0f}},
                  1500, 0.0f, 0},
        ValueCase{"middle segment uses the middle key's curve",
                  {{0, INTERPOLATION_LINEAR, 0.0f}, {20, INTERPOLATION_STEP, 8.0f}, {40, 0, 1.0f}}, 1999,
                  8.0f, 0},
        ValueCase{"first key's value is not held before it",
                  {{20, INTERPOLATION_STEP, 9.0f}, {40, 0, 1.0f}}, 950, 0.0f, 0},
        ValueCase{"single key: before it", {{10, INTERPOLATION_LINEAR, 5.0f}}, 499, 0.0f, 0},
        ValueCase{"single key: at it", {{10, INTERPOLATION_LINEAR, 5.0f}}, 500, 5.0f, 0},
        ValueCase{"single key: long after", {{10, INTERPOLATION_LINEAR, 5.0f}}, 3600000, 5.0f, 0}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(WithTimeline, RowRateComesFromTheTimeline) {
    // The keys now lie at 2000 and 4000 ms, so 1999 ms is still before the first and 3000 ms is
    // half way. At the default rate the same times would give about 3.998 and 4.
    VLMZazever::tracks->setRowsPerSecond(10);  // 100 ms per row
    TrackInterpolate track("p");
    track.addKeyframe(new KeyframeInterpolate(20, INTERPOLATION_LINEAR, 2.0f));
    track.addKeyframe(new KeyframeInterpolate(40, INTERPOLATION_LINEAR, 4.0f));
    EXPECT_EQ(track.getValue(1999), 0.0f);
    EXPECT_EQ(track.getValue(3000), 3.0f);
}

// Stand-ins for two FBOs: start/stop tracks only hand the pointers on, never use them.
char fboStorage[2];
FBO* const kFboA = reinterpret_cast<FBO*>(&fboStorage[0]);

KeyframeStartStop* startKey(unsigned row, FBO* target) {
    KeyframeStartStop* k = new KeyframeStartStop(row, KEYFRAME_START);
    k->m_target = target;
    if (target != nullptr)
        k->m_targetName = "fbo_a";
    return k;
}

struct RowCase {
    unsigned row;
    bool active;
    FBO* target;
    // Also 0 when there is no start row to give, so 0 alone does not tell whether an interval
    // begins at row 0.
    unsigned startRow;
};

// START 10 -> fbo A, STOP 20, START 30 -> screen, STOP 40, then an unmatched START 50.
class StartStopRows : public ::testing::TestWithParam<RowCase> {
protected:
    void SetUp() override {
        track.addKeyframe(startKey(10, kFboA));
        track.addKeyframe(new KeyframeStartStop(20, KEYFRAME_STOP));
        track.addKeyframe(startKey(30, nullptr));
        track.addKeyframe(new KeyframeStartStop(40, KEYFRAME_STOP));
        track.addKeyframe(startKey(50, kFboA));
    }
    TrackStartStop track{0};
};

TEST_P(StartStopRows, ActiveTargetAndStartRow) {
    const RowCase& c = GetParam();
    EXPECT_EQ(track.isActive(0, c.row), c.active) << "row " << c.row;
    EXPECT_EQ(track.getTarget(c.row), c.target) << "row " << c.row;
    EXPECT_EQ(track.getStartRow(c.row), c.startRow) << "row " << c.row;
}

// Both ends of an interval are active: row 20 still has the target of START 10, but getStartRow
// gives 0 there. In the interval from 30 the target is null because it draws to the screen, so a
// null target does not mean idle. The START at 50 has no STOP and is active on its own row only,
// again with start row 0.
INSTANTIATE_TEST_SUITE_P(Intervals, StartStopRows,
                         ::testing::Values(RowCase{0, false, nullptr, 0}, RowCase{9, false, nullptr, 0},
                                           RowCase{10, true, kFboA, 10}, RowCase{15, true, kFboA, 10},
                                           RowCase{20, true, kFboA, 0}, RowCase{21, false, nullptr, 0},
                                           RowCase{25, false, nullptr, 0}, RowCase{30, true, nullptr, 30},
                                           RowCase{35, true, nullptr, 30}, RowCase{40, true, nullptr, 0},
                                           RowCase{49, false, nullptr, 0}, RowCase{50, true, kFboA, 0},
                                           RowCase{51, false, nullptr, 0}),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             return "row" + std::to_string(info.param.row);
                         });

TEST(TrackStartStop, EmptyTrackIsNeverActive) {
    TrackStartStop track(-1);
    EXPECT_FALSE(track.isActive(0, 0));
    EXPECT_EQ(track.getTarget(0), nullptr);
    EXPECT_EQ(track.getStartRow(5), 0u);
    EXPECT_TRUE(track.m_enabled);
    EXPECT_EQ(track.priority, -1);
}

TEST(TrackStartStop, UnknownTypeCountsAsStopForActivity) {
    TrackStartStop track(0);
    track.addKeyframe(startKey(10, kFboA));
    // Type 2 is neither START nor STOP. The row queries still close the interval with it, whereas
    // validate rejects such a key.
    track.addKeyframe(new KeyframeStartStop(20, 2));
    EXPECT_TRUE(track.isActive(0, 15));
    EXPECT_EQ(track.getTarget(15), kFboA);
    EXPECT_EQ(track.getStartRow(15), 10u);
}

struct ValidateCase {
    const char* what;
    // Row and type of each key; 1 is START and 0 is STOP.
    std::vector<std::pair<unsigned, int>> keys;
    bool valid;
    std::string output;
};

class Validate : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(Validate, ReportsTheFirstKeyOutOfTurn) {
    const ValidateCase& c = GetParam();
    TrackStartStop track(0);
    for (const auto& k : c.keys)
        track.addKeyframe(new KeyframeStartStop(k.first, k.second));
    zztest::CapturedStdout captured;
    // The result is kept until the captured text has been read, so that a failure message from the
    // test framework cannot mix with the output of validate.
    const bool valid = track.validate();
    EXPECT_EQ(captured.text(), c.output) << c.what;
    EXPECT_EQ(valid, c.valid) << c.what;
}

// Keys must alternate, beginning with START; an open START at the end is accepted. Checking ends
// at the first key out of turn: in the last case row 20 is reported, while the START at 40 that
// follows another START is not.
INSTANTIATE_TEST_SUITE_P(
    Keys, Validate,
    ::testing::Values(
        ValidateCase{"empty", {}, true, ""},
        ValidateCase{"pairs and a trailing start", {{10, 1}, {20, 0}, {30, 1}}, true, ""},
        ValidateCase{"two starts",
                     {{10, 1}, {20, 1}},
                     false,
                     "--> row = 20, row=20, type = 1\n"
                     "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A STOP KEYFRAME!\n"},
        ValidateCase{"lone stop",
                     {{5, 0}},
                     false,
                     "--> row = 5, row=5, type = 0\n"
                     "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A START KEYFRAME!\n"},
        ValidateCase{"state 2 where a stop belongs",
                     {{10, 1}, {20, 2}, {30, 1}, {40, 1}},
                     false,
                     "--> row = 20, row=20, type = 2\n"
                     "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A STOP KEYFRAME!\n"}));

// A key that counts its destruction, to see that tracks destroy keys through the base.
int destroyedKeys = 0;
// Tracks hand out their keys as Keyframe pointers, so the count is right only if deleting through
// the base also runs the derived destructor.
struct CountedKey : KeyframeStartStop {
    CountedKey(unsigned row, int type) : KeyframeStartStop(row, type) {}
    ~CountedKey() override { ++destroyedKeys; }
};

TEST(Track, OwnsItsKeysAndReplacesOnTheSameRow) {
    destroyedKeys = 0;
    {
        // The inner scope destroys the track before the last check. The replaced key is counted
        // first, then the keys left at rows 10 and 20, which makes 3.
        Track track;
        CountedKey* first = new CountedKey(10, KEYFRAME_START);
        track.addKeyframe(first);
        track.addKeyframe(first);  // the same key again stays
        EXPECT_EQ(destroyedKeys, 0);
        CountedKey* second = new CountedKey(10, KEYFRAME_STOP);
        track.addKeyframe(second);
        EXPECT_EQ(destroyedKeys, 1);
        EXPECT_EQ(track.getKeyframe(10), second);
        track.addKeyframe(new CountedKey(20, KEYFRAME_STOP));
    }
    EXPECT_EQ(destroyedKeys, 3);
}

// Builds a start/stop track from "row:type" pairs.
void fill(Track& track, const std::vector<std::pair<unsigned, int>>& keys) {
    for (const auto& k : keys)
        track.addKeyframe(new KeyframeStartStop(k.first, k.second));
}

std::vector<unsigned> rowsOf(const std::vector<Keyframe*>& keys) {
    std::vector<unsigned> rows;
    for (const Keyframe* k : keys)
        rows.push_back(k->row);
    return rows;
}

std::vector<unsigned> allRows(const Track& track) {
    std::vector<Keyframe*> keys;
    track.getAllKeyframes(keys);
    return rowsOf(keys);
}

TEST(Track, RowQueries) {
    Track track;
    fill(track, {{10, 1}, {20, 0}, {30, 1}, {40, 0}});
    struct Case {
        unsigned row;
        bool covered, start, has;
        // Nearest key strictly before or after the row, -1 for none. A key on the row itself is
        // skipped, so at row 20 these are 10 and 30.
        int previous, next;
    };
    // A STOP row is still covered, so 20 is covered and 25 is not, while start is true on the row
    // of a START key only.
    const Case cases[] = {
        {5, false, false, false, -1, 10}, {10, true, true, true, -1, 20}, {15, true, false, false, 10, 20},
        {20, true, false, true, 10, 30},  {25, false, false, false, 20, 30}, {40, true, false, true, 30, -1},
        {45, false, false, false, 40, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(track.isCovered(c.row), c.covered) << c.row;
        EXPECT_EQ(track.isStart(c.row), c.start) << c.row;
        EXPECT_EQ(track.hasKeyframe(c.row), c.has) << c.row;
        EXPECT_EQ(track.getPreviousRow(c.row), c.previous) << c.row;
        EXPECT_EQ(track.getNextRow(c.row), c.next) << c.row;
    }
    // Both ends of the range count: 21 to 29 fits between the intervals, but 30 is the next START
    // and makes the range taken.
    EXPECT_TRUE(track.isFree(21, 29));
    EXPECT_FALSE(track.isFree(21, 30));
    EXPECT_FALSE(track.isFree(20, 20));
    EXPECT_TRUE(track.isFree(41, 1000));
}

TEST(Track, GetKeyframesGivesWholeIntervals) {
    Track track;
    fill(track, {{10, 1}, {20, 0}, {30, 1}, {40, 0}});
    struct Case {
        unsigned from, to;
        std::vector<unsigned> rows;
    };
    // A range that touches an interval brings in both of its keys. 12 to 35 cuts through two
    // intervals and gives four keys, 0 to 10 meets only the START at 10 but also gives its STOP,
    // and 21 to 29 lies in the gap and gives none.
    const Case cases[] = {
        {15, 15, {10, 20}},         {0, 10, {10, 20}},         {12, 35, {10, 20, 30, 40}},
        {21, 29, {}},               {41, 50, {}},              {0, 100, {10, 20, 30, 40}},
        {20, 20, {10, 20}},
    };
    for (const Case& c : cases) {
        std::vector<Keyframe*> keys;
        track.getKeyframes(c.from, c.to, keys);
        EXPECT_EQ(rowsOf(keys), c.rows) << c.from << ".." << c.to;
    }
}

TEST(Track, RemoveInterval) {
    struct Case {
        unsigned row;
        std::vector<unsigned> left;
    };
    // A row anywhere in the interval, both ends included, removes both keys; rows 5 and 25 lie
    // outside and change nothing.
    const Case cases[] = {{15, {}}, {10, {}}, {20, {}}, {5, {10, 20}}, {25, {10, 20}}};
    for (const Case& c : cases) {
        Track track;
        fill(track, {{10, 1}, {20, 0}});
        track.removeInterval(c.row);
        EXPECT_EQ(allRows(track), c.left) << c.row;
    }
    Track lonely;
    // The STOP comes before the START here, so the two do not form an interval and each is removed
    // alone.
    fill(lonely, {{10, 0}, {20, 1}});
    lonely.removeInterval(10);  // a first STOP has no partner
    EXPECT_EQ(allRows(lonely), std::vector<unsigned>({20}));
    lonely.removeInterval(20);  // nor has a last START
    EXPECT_TRUE(allRows(lonely).empty());
}

TEST(Track, MoveRow) {
    Track track;
    fill(track, {{10, 1}, {12, 0}, {20, 0}});
    Keyframe* key = track.getKeyframe(10);
    zztest::CapturedStdout captured;
    // A move to the same row, or from a row without a key, does nothing and prints nothing.
    track.moveRow(10, 10);
    track.moveRow(11, 15);
    EXPECT_EQ(captured.text(), "");
    zztest::CapturedStdout replacing;
    track.moveRow(10, 12);  // replaces the key at 12
    EXPECT_EQ(replacing.text(), "Moved row from 10 to 12\n");
    EXPECT_EQ(track.getKeyframe(12), key);
    EXPECT_EQ(key->row, 12u);
    EXPECT_EQ(allRows(track), std::vector<unsigned>({12, 20}));
}

class ParamTrack : public ::testing::Test {
protected:
    void SetUp() override {
        track.addKeyframe(new KeyframeInterpolate(20, INTERPOLATION_LINEAR, 2.0f));
        track.addKeyframe(new KeyframeInterpolate(40, INTERPOLATION_STEP, 4.0f));
        track.addKeyframe(new KeyframeInterpolate(60, INTERPOLATION_LINEAR, 6.0f));
    }
    TrackInterpolate track{"blur_radius"};
};

TEST_F(ParamTrack, FindKeyframeGivesTheKeyInForce) {
    EXPECT_EQ(track.getName(), "blur_radius");
    struct Case {
        unsigned row;
        int found;  // row of the key found, -1 for none
    };
    // A key is in force from its row up to the row before the next key. From the last key on, row
    // 60 here, there is no next key and the result is null, although getValue goes on giving the
    // last value.
    const Case cases[] = {{10, -1}, {20, 20}, {30, 20}, {40, 40}, {59, 40}, {60, -1}, {70, -1}};
    for (const Case& c : cases) {
        const Keyframe* k = track.findKeyframe(c.row);
        EXPECT_EQ(k == nullptr ? -1 : static_cast<int>(k->row), c.found) << c.row;
    }
    // A lone key is the exception: it is found on its own row, but not after it.
    TrackInterpolate single("s");
    single.addKeyframe(new KeyframeInterpolate(10, 0, 1.0f));
    EXPECT_NE(single.findKeyframe(10), nullptr);
    EXPECT_EQ(single.findKeyframe(11), nullptr);
}

TEST_F(ParamTrack, GetKeyframesAddsTheKeysAroundTheRange) {
    struct Case {
        unsigned from, to;
        std::vector<unsigned> rows;
    };
    // The result starts with the key at or before the range, if any, and ends with the first key
    // after it, if any. 30 to 35 holds no key and gives 20 and 40; 20 to 20 also adds 40; a range
    // wholly past the last key gives nothing.
    const Case cases[] = {
        {30, 35, {20, 40}}, {20, 20, {20, 40}}, {0, 45, {20, 40, 60}}, {45, 100, {40, 60}}, {61, 70, {}},
    };
    for (const Case& c : cases) {
        std::vector<Keyframe*> keys;
        track.getKeyframes(c.from, c.to, keys);
        EXPECT_EQ(rowsOf(keys), c.rows) << c.from << ".." << c.to;
    }
}

TEST_F(ParamTrack, RemoveKeyframeTakesTheKeyAtOrBeforeTheRow) {
    // The calls build on each other. Row 70 is past the last key and removes nothing, row 30
    // removes the key at 20, row 10 precedes the keys that are left, and row 60 removes the last
    // key because it is an exact hit.
    track.removeKeyframe(70);
    EXPECT_EQ(allRows(track), std::vector<unsigned>({20, 40, 60}));
    track.removeKeyframe(30);
    EXPECT_EQ(allRows(track), std::vector<unsigned>({40, 60}));
    track.removeKeyframe(10);
    EXPECT_EQ(allRows(track), std::vector<unsigned>({40, 60}));
    track.removeKeyframe(60);
    EXPECT_EQ(allRows(track), std::vector<unsigned>({40}));
}

TEST(Keyframe, Constructors) {
    KeyframeInterpolate zero;
    EXPECT_EQ(zero.row, 0u);
    EXPECT_EQ(zero.m_interpolation, 0);
    EXPECT_EQ(zero.m_value, 0.0f);
    KeyframeInterpolate k(7, INTERPOLATION_QUADRATIC, 1.5f);
    EXPECT_EQ(k.row, 7u);
    EXPECT_EQ(k.m_interpolation, INTERPOLATION_QUADRATIC);
    EXPECT_EQ(k.m_value, 1.5f);
    KeyframeStartStop s(3, KEYFRAME_START);
    // A key created without a target stands for the screen: the pointer is null and the name says
    // so.
    EXPECT_EQ(s.m_targetName, "screen");
    EXPECT_EQ(s.m_target, nullptr);
    EXPECT_EQ(s.type, KEYFRAME_START);
}

}  // namespace
