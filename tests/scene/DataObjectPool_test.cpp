/*
 * Checks how a pool files scenes under string aliases and what it prints over its life. Lookup
 * goes by alias or by index in alias order, while size() counts adds and not entries, so the two
 * differ once an alias repeats.
 */
#include "zazever/scene/DataObjectPool.h"
#include "zazever/scene/VLMScene.h"

#include "tests/support/CapturedStdout.h"

#include <gtest/gtest.h>

namespace {

TEST(DataObjectPool, StoresScenesByAliasAndCountsAdds)
{
    DataObjectPool pool;
    VLMScene* b = new VLMScene();
    VLMScene* a = new VLMScene();
    pool.addScene("b", b);
    // Added second but expected at index 0, so insertion order plays no part.
    pool.addScene("a", a);
    EXPECT_TRUE(pool.sceneExists("a"));
    EXPECT_EQ(pool.getScene("b"), b);
    EXPECT_EQ(pool.getScene("c"), nullptr);
    EXPECT_EQ(pool.size(), 2);
    // By index in alias order; null outside the entries.
    EXPECT_EQ(pool.getSceneByIndex(0), a);
    EXPECT_EQ(pool.getSceneByIndex(1), b);
    EXPECT_EQ(pool.getSceneByIndex(2), nullptr);
    EXPECT_EQ(pool.getSceneByIndex(-1), nullptr);
    // A repeated alias replaces the scene and still counts.
    pool.addScene("a", new VLMScene());
    EXPECT_EQ(pool.size(), 3);
    EXPECT_EQ(pool.getSceneMap().size(), 2u);
    EXPECT_EQ(pool.toString(), "DataObjectPool {\n}\n");
}

TEST(DataObjectPool, DisposeBanner)
{
    // Capture starts before the pool exists and is read after the inner block, so the destructor's
    // output is included.
    zztest::CapturedStdout captured;
    {
        DataObjectPool pool;
        pool.addScene("a", new VLMScene());
        // A null scene is accepted as an entry and must not disturb disposal.
        pool.addScene("null", nullptr);
    }
    EXPECT_EQ(captured.text(), "[Dispose objectPool]\n");
}

}  // namespace
