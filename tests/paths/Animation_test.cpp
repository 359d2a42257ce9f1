// Camera paths: evaluation in both modes (including the times outside the keys), the dumps,
// and the span record.
#include "zazever/paths/Animation.h"
#include "zazever/paths/AnimationKeyframe.h"
#include "zazever/paths/AnimationSpan.h"
#include "zazever/paths/CameraAnimator.h"

#include "tests/support/CapturedStdout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds short paths and drives Animation::update with times inside and outside the range from 0
// up to 1, in linear mode 0 and spline mode 1. The result is read back through the getters, and a
// rejected time shows as a printed line and an unchanged pose, so stdout is captured around those
// calls. Further tests compare the two modes with each other, fix the text layout that print
// writes, and check keyframes, spans and the link from a span or animator back to its animation.
struct Key {
    float x, y, z, pitch, heading;
};

// Returns a new animation whose pose is still zero, which is why the out-of-range rows of the
// table expect zeros.
std::unique_ptr<Animation> makeAnimation(int mode, const std::vector<Key>& keys)
{
    auto animation = std::make_unique<Animation>();
    animation->setMode(mode);
    for (const Key& k : keys)
        animation->addKeyframe(new AnimationKeyframe(Vector3f(k.x, k.y, k.z), k.pitch, k.heading));
    return animation;
}

// x from 0 in steps of 10, with pitch and heading turning along.
const std::vector<Key> kThreeKeys = {{0, 0, 0, 0, 0}, {10, 1, -1, 10, -20}, {20, 2, -2, 20, -40}};
// Evenly spaced on a line: the spline moves linearly between its inner keys.
const std::vector<Key> kFourOnALine = {
    {-10, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {20, 0, 0, 0, 0}};
// Six keys give the spline three segments, as it needs one neighbour on either side of the part it
// draws. Time 0.9 lands at 0.9 * 3 = 2.7, so 0.7 of the way from key 3 to key 4: 30 + 7 = 37.
const std::vector<Key> kSixOnALine = {{0, 0, 0, 0, 0},  {10, 0, 0, 0, 0}, {20, 0, 0, 0, 0},
                                      {30, 0, 0, 0, 0}, {40, 0, 0, 0, 0}, {50, 0, 0, 0, 0}};
// A bend: the spline overshoots the straight line between keys 1 and 2.
const std::vector<Key> kBend = {{0, 0, 0, 0, 0}, {0, 10, 0, 10, 5}, {0, 30, 0, 30, 15}, {0, 0, 0, 0, 0}};
// Keys minus three is -1 here, so there is no spline segment at all.
const std::vector<Key> kTwoKeys = {{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}};
// The values are not zero, so a pose of zeros shows that this key was not evaluated.
const std::vector<Key> kOneKey = {{7, 7, 7, 7, 7}};

// Comparisons with NaN are false, so a range check written only as "below 0 or past the end" would
// let it through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(Animation, UpdateEvaluatesTheKeysOrReportsOutOfRange)
{
    struct Case {
        const char* name;
        int mode;
        const std::vector<Key>* keys;
        double t;
        Key pose;            // expected position and angles afterwards
        // The number printed is the time scaled by the segment count and rounded down. Linear mode
        // has one segment fewer than keys: 2.6 * 2 = 5.2 prints 5. Spline mode has three fewer
        // than keys and puts the highest valid segment in brackets: four keys at -0.25 print [0]
        // -> -1.
        const char* output;  // what update prints
    } cases[] = {
        {"linear start", 0, &kThreeKeys, 0.0, {0, 0, 0, 0, 0}, ""},
        {"linear on a key", 0, &kThreeKeys, 0.5, {10, 1, -1, 10, -20}, ""},
        {"linear between keys", 0, &kThreeKeys, 0.75, {15, 1.5f, -1.5f, 15, -30}, ""},
        {"linear at 1", 0, &kThreeKeys, 1.0, {0, 0, 0, 0, 0}, "OUT OF RANGE 2\n"},
        {"linear beyond 1", 0, &kThreeKeys, 2.6, {0, 0, 0, 0, 0}, "OUT OF RANGE 5\n"},
        // Below 0 would read before the first key.
        {"linear below 0", 0, &kThreeKeys, -0.5, {0, 0, 0, 0, 0}, "OUT OF RANGE -1\n"},
        {"linear NaN", 0, &kThreeKeys, kNaN, {0, 0, 0, 0, 0}, "OUT OF RANGE nan\n"},
        {"linear huge", 0, &kThreeKeys, 1e300, {0, 0, 0, 0, 0}, "OUT OF RANGE inf\n"},
        {"linear one key", 0, &kOneKey, 0.0, {0, 0, 0, 0, 0}, "OUT OF RANGE 0\n"},
        {"spline 4 keys start", 1, &kFourOnALine, 0.0, {0, 0, 0, 0, 0}, ""},
        {"spline 4 keys middle", 1, &kFourOnALine, 0.5, {5, 0, 0, 0, 0}, ""},
        {"spline 4 keys near 1", 1, &kFourOnALine, 0.99, {9.9f, 0, 0, 0, 0}, ""},
        {"spline 4 keys at 1", 1, &kFourOnALine, 1.0, {0, 0, 0, 0, 0}, "OUT OF RANGE [0] -> 1\n"},
        {"spline 6 keys", 1, &kSixOnALine, 0.5, {25, 0, 0, 0, 0}, ""},
        {"spline 6 keys late", 1, &kSixOnALine, 0.9, {37, 0, 0, 0, 0}, ""},
        // 0.5 (-0.125 k0 + 1.125 k1 + 1.125 k2 - 0.125 k3)
        {"spline bend", 1, &kBend, 0.5, {0, 22.5f, 0, 22.5f, 11.25f}, ""},
        {"spline below 0", 1, &kFourOnALine, -0.25, {0, 0, 0, 0, 0}, "OUT OF RANGE [0] -> -1\n"},
        {"spline NaN", 1, &kSixOnALine, kNaN, {0, 0, 0, 0, 0}, "OUT OF RANGE [2] -> nan\n"},
        // Too few keys for a spline: the segment would start before key 0.
        {"spline two keys", 1, &kTwoKeys, 0.5, {0, 0, 0, 0, 0}, "OUT OF RANGE [-2] -> -1\n"},
        {"unknown mode", 2, &kThreeKeys, 0.5, {0, 0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto animation = makeAnimation(c.mode, *c.keys);
        // Capturing starts before update and ends with the iteration, so each row sees only its
        // own output.
        zztest::CapturedStdout captured;
        animation->update(c.t);
        // Also checks silence: rows with an empty text, the unknown mode among them, must print
        // nothing.
        EXPECT_EQ(captured.text(), c.output);
        const Vector3f p = animation->getPosition();
        EXPECT_NEAR(p.x, c.pose.x, 1e-4);
        EXPECT_NEAR(p.y, c.pose.y, 1e-4);
        EXPECT_NEAR(p.z, c.pose.z, 1e-4);
        EXPECT_NEAR(animation->getPitch(), c.pose.pitch, 1e-4);
        EXPECT_NEAR(animation->getHeading(), c.pose.heading, 1e-4);
    }
}

TEST(Animation, OutOfRangeKeepsThePreviousResult)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto animation = makeAnimation(mode, kSixOnALine);
        // Both modes give x = 25 here: linear from 0.5 * 5 = 2.5 segments, spline from 0.5 * 3 =
        // 1.5 segments counted from key 1. A pose away from zero is needed to tell "kept" from
        // "reset".
        animation->update(0.5);
        const float before = animation->getPosition().x;
        zztest::CapturedStdout captured;
        for (double t : {1.0, -1.0, kNaN})
            animation->update(t);
        EXPECT_FALSE(captured.text().empty());
        // Exact equality, because a rejected time must not write the position at all.
        EXPECT_EQ(animation->getPosition().x, before);
    }
}

TEST(Animation, SplineOnALineMovesLikeLinearBetweenItsInnerKeys)
{
    // The outer keys only shape the curve, so six spline keys and the four inner linear ones both
    // have three segments. The same time then falls in the same place: at 0.5 both are at x = 25.
    auto spline = makeAnimation(1, kSixOnALine);
    // The linear twin of the curve's part: keys 1 to 4.
    auto linear = makeAnimation(0, {kSixOnALine.begin() + 1, kSixOnALine.end() - 1});
    // Stops at 0.95, since 1.0 is out of range in both modes.
    for (int i = 0; i < 20; ++i) {
        const double t = i / 20.0;
        spline->update(t);
        linear->update(t);
        EXPECT_NEAR(spline->getPosition().x, linear->getPosition().x, 1e-3) << t;
    }
}

TEST(Animation, ToStringAndPrintUseTheFileLayout)
{
    // The values cover whole numbers, fractions and both exponent signs. Six significant digits
    // are written, so 123456789 comes out as 1.23457e+08.
    auto animation = makeAnimation(0, {{0, 10, -50, -15, 90}, {1.5f, 2.25f, 1e-5f, 0.1f, 123456789.0f}});
    EXPECT_EQ(animation->toString(), "Animation { keyframes = 2 }\n");
    zztest::CapturedStdout captured;
    animation->print();
    EXPECT_EQ(captured.text(),
              "VLMANI1\n"
              "keyframes 2\n"
              "pos 0 10 -50\n"
              "rot -15 90\n"
              "pos 1.5 2.25 1e-05\n"
              "rot 0.1 1.23457e+08\n");

    Animation twelve;
    // A count of two digits must be written in full.
    for (int i = 0; i < 12; ++i)
        twelve.addKeyframe(new AnimationKeyframe());
    EXPECT_EQ(twelve.toString(), "Animation { keyframes = 12 }\n");
}

TEST(Animation, KeyframeHoldsWhatItWasGiven)
{
    AnimationKeyframe zero;
    EXPECT_EQ(zero.getPosition().x, 0.0f);
    EXPECT_EQ(zero.getPitch(), 0.0f);
    EXPECT_EQ(zero.getHeading(), 0.0f);
    AnimationKeyframe key(Vector3f(1, 2, 3), 4, 5);  // pitch before heading
    EXPECT_EQ(key.getPitch(), 4.0f);
    EXPECT_EQ(key.getHeading(), 5.0f);
    key.setPosition(-1, -2, -3);
    EXPECT_EQ(key.getPosition().y, -2.0f);
}

TEST(Animation, SpansAndAnimatorsPointBackAtTheirAnimation)
{
    Animation animation;
    // The caller owns what the create calls return. Both are declared after the animation they
    // point to, so they are destroyed before it.
    std::unique_ptr<AnimationSpan> span(animation.createSpan());
    std::unique_ptr<CameraAnimator> animator(animation.createCameraAnimator());
    EXPECT_EQ(span->getAnimation(), &animation);
    EXPECT_EQ(animator->getAnimation(), &animation);

    // Milliseconds are set on a cleared time code, which carries them into seconds only.
    span->setStart(150850);
    // 150850 ms becomes 150 s and 850 ms; the minutes stay 0 instead of turning into 2 min 30 s,
    // yet the total is unchanged.
    EXPECT_EQ(span->getStart().getMinutes(), 0);
    EXPECT_EQ(span->getStart().getSeconds(), 150);
    EXPECT_EQ(span->getStart().getMilliseconds(), 850);
    EXPECT_EQ(span->getStart().getTotalMilliseconds(), 150850u);
    TimeCode end;
    // Minutes, seconds and milliseconds: 3 * 60 * 1000 = 180000.
    end.parse("03:00:000");
    span->setEnd(end);
    EXPECT_EQ(span->getEnd().getTotalMilliseconds(), 180000u);

    // A span made without an animation holds a null pointer and two zero times.
    AnimationSpan empty;
    EXPECT_EQ(empty.getAnimation(), nullptr);
    EXPECT_EQ(empty.getStart().getTotalMilliseconds(), 0u);
    EXPECT_EQ(empty.getEnd().getTotalMilliseconds(), 0u);
}
