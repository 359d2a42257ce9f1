// The animation pool: lookups that never insert, counting adds, replacing an alias without a
// leak (ASan watches), the dump and the disposal banner.
#include "zazever/paths/Animation.h"
#include "zazever/paths/AnimationKeyframe.h"
#include "zazever/paths/DataAnimationPool.h"

#include "tests/support/CapturedStdout.h"

#include <gtest/gtest.h>

namespace {

Animation* animationWithKeys(int n)
{
    Animation* animation = new Animation();
    for (int i = 0; i < n; ++i)
        animation->addKeyframe(new AnimationKeyframe());
    return animation;
}

}  // namespace

TEST(DataAnimationPool, LookupsOfMissingAliasesYieldNullAndAddNothing)
{
    DataAnimationPool pool;
    EXPECT_FALSE(pool.animationExists("path"));
    EXPECT_EQ(pool.getAnimation("path"), nullptr);
    EXPECT_EQ(pool.size(), 0);
    EXPECT_EQ(pool.toString(), "AnimationPool {\n}\n");
}

TEST(DataAnimationPool, AddsAreCountedAndListedInAliasOrder)
{
    zztest::CapturedStdout captured;
    {
        DataAnimationPool pool;
        Animation* fly = animationWithKeys(3);
        pool.addAnimation("fly", fly);
        pool.addAnimation("approach", animationWithKeys(12));
        EXPECT_TRUE(pool.animationExists("fly"));
        EXPECT_EQ(pool.getAnimation("fly"), fly);
        EXPECT_EQ(pool.size(), 2);
        EXPECT_EQ(pool.toString(),
                  "AnimationPool {\n"
                  "    approach = Animation { keyframes = 12 }\n"
                  "    fly = Animation { keyframes = 3 }\n"
                  "}\n");

        // The same alias again: one entry, the newer animation, and the add still counts.
        Animation* again = animationWithKeys(1);
        pool.addAnimation("fly", again);
        pool.addAnimation("fly", again);
        EXPECT_EQ(pool.getAnimation("fly"), again);
        EXPECT_EQ(pool.size(), 4);
        EXPECT_EQ(pool.toString(),
                  "AnimationPool {\n"
                  "    approach = Animation { keyframes = 12 }\n"
                  "    fly = Animation { keyframes = 1 }\n"
                  "}\n");
    }
    EXPECT_EQ(captured.text(), "[Dispose animationPool]\n");
}
