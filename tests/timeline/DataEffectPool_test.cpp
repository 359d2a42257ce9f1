// The effect pool: the inserting lookup, the dump, removal and ownership.
#include "zazever/timeline/DataEffectPool.h"
#include "zazever/timeline/Effect.h"

#include "tests/support/CapturedStdout.h"

#include <gtest/gtest.h>

namespace {

// Shared by all CountedEffect objects of the program, so a test that reads it has to zero it
// first.
int destroyed = 0;
struct CountedEffect : Effect {
    ~CountedEffect() override { ++destroyed; }
};

TEST(DataEffectPool, GetEffectOfAMissingNameAddsOneEmptyEntry) {
    DataEffectPool pool;
    EXPECT_EQ(pool.toString(), "EffectPool {\n}\n");
    EXPECT_EQ(pool.getEffect("ghost"), nullptr);
    EXPECT_EQ(pool.size(), 1);
    EXPECT_EQ(pool.getEffect("ghost"), nullptr);
    EXPECT_EQ(pool.size(), 1);
    EXPECT_TRUE(pool.effectExists("ghost"));
    EXPECT_FALSE(pool.effectExists("other"));  // testing does not insert
    EXPECT_EQ(pool.size(), 1);
    EXPECT_EQ(pool.toString(), "EffectPool {\n    ghost = Effect\n}\n");
}

// Added as glow, blur but listed as blur, glow: the index follows the sorted names, not the
// insertion. An index on either side of the range gives an empty name.
TEST(DataEffectPool, NamesByIndexInNameOrder) {
    DataEffectPool pool;
    pool.addEffect("glow", new Effect());
    pool.addEffect("blur", new Effect());
    EXPECT_EQ(pool.getNameByIndex(0), "blur");
    EXPECT_EQ(pool.getNameByIndex(1), "glow");
    EXPECT_EQ(pool.getNameByIndex(2), "");
    EXPECT_EQ(pool.getNameByIndex(-1), "");
}

// Deletions are counted as they happen. removeEffect("b") only hands the effect back, so the first
// one counted is the old "c" when another effect replaces it. Leaving the block deletes "a" and
// the new "c", which makes 3, and the removed effect is still the test's to delete.
TEST(DataEffectPool, DeletesWhatItHoldsAndNothingElse) {
    destroyed = 0;
    CountedEffect* removed = new CountedEffect();
    zztest::CapturedStdout captured;
    {
        DataEffectPool pool;
        pool.addEffect("a", new CountedEffect());
        pool.addEffect("b", removed);
        // Leaves a null entry behind, so size() is 2 after the removals ("a" and "empty") and the
        // pool's destructor has to cope with a null effect.
        pool.getEffect("empty");
        pool.removeEffect("b");
        pool.removeEffect("never_there");
        EXPECT_EQ(pool.size(), 2);
        CountedEffect* same = new CountedEffect();
        pool.addEffect("c", same);
        pool.addEffect("c", same);  // the same effect again stays
        pool.addEffect("c", new CountedEffect());  // replaces and deletes the earlier one
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(captured.text(), "[Dispose effectPool]\n");
    EXPECT_EQ(destroyed, 3);
    delete removed;
}

}  // namespace
