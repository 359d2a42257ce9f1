// The DataPool base and the binary pool: counting adds, replacing an alias without a leak,
// lookups that never insert, bounded by-index walks, dump and disposal lines.
#include "zazever/files/DataBinaryPool.h"
#include "zazever/base/DataPool.h"

#include "zazever/base/Binary.h"

#include "tests/support/CapturedStdout.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DataPool, BaseCountsNothingAndDumpsItsSize)
{
    DataPool pool;
    EXPECT_EQ(pool.size(), 0);
    EXPECT_EQ(pool.toString(), "DataPool { size = 0 }\n");
}

TEST(DataBinaryPool, LookupsOfMissingAliasesYieldNullAndNeverInsert)
{
    DataBinaryPool pool;
    EXPECT_FALSE(pool.binaryExists("a"));
    EXPECT_EQ(pool.getBinary("a"), nullptr);
    EXPECT_FALSE(pool.binaryExists("a"));
    EXPECT_EQ(pool.size(), 0);
    for (int i : {-1, 0, 1})
        EXPECT_EQ(pool.getBinaryByIndex(i), nullptr) << i;
    // The capture starts before the inner pool exists and is compared while the outer pool is
    // still alive, so the single line can only come from the inner pool's destructor.
    zztest::CapturedStdout captured;
    {
        DataBinaryPool empty;
        EXPECT_EQ(empty.toString(), "DataBinaryPool {\n    num3dObjects = 0\n}\n");
    }
    EXPECT_EQ(captured.text(), "[Dispose binaryPool]\n");
}

TEST(DataBinaryPool, EntriesInAliasOrderAndTheDump)
{
    // Held on the heap so that reset() destroys the pool at a chosen point, inside the capture
    // below.
    std::unique_ptr<DataBinaryPool> pool(new DataBinaryPool);
    Binary* b = new Binary({1, 2});
    Binary* a = new Binary({7});
    Binary* aa = new Binary({});
    pool->addBinary("b", b);
    pool->addBinary("a", a);
    pool->addBinary("aa", aa);
    EXPECT_EQ(pool->size(), 3);
    EXPECT_TRUE(pool->binaryExists("aa"));
    EXPECT_EQ(pool->getBinary("b"), b);
    // Index order follows the sorted aliases, not the adds: b, a, aa went in, and a, aa, b come
    // out, since a prefix sorts before the longer alias.
    EXPECT_EQ(pool->getBinaryByIndex(0), a);
    EXPECT_EQ(pool->getBinaryByIndex(1), aa);
    EXPECT_EQ(pool->getBinaryByIndex(2), b);
    EXPECT_EQ(pool->getBinaryByIndex(3), nullptr);
    EXPECT_EQ(pool->toString(),
              "DataBinaryPool {\n"
              "    num3dObjects = 3\n"
              "    a = Binary { size = 1 }\n"
              "    aa = Binary { size = 0 }\n"
              "    b = Binary { size = 2 }\n"
              "}\n");
    zztest::CapturedStdout captured;
    pool.reset();
    EXPECT_EQ(captured.text(), "[Dispose binaryPool]\n");
}

TEST(DataBinaryPool, ReaddingAnAliasReplacesWithoutLeakAndTheWalkStopsAtTheEntries)
{
    // The old Binary is deleted on replacement (the sanitizer build reports a leak otherwise);
    // size still counts both adds, and the walk over 0 .. size - 1 meets null past the entry.
    DataBinaryPool pool;
    Binary* first = new Binary({1, 2, 3});
    Binary* second = new Binary({4});
    pool.addBinary("a", first);
    pool.addBinary("a", second);
    // Replacement must not delete the object when old and new are the same pointer; otherwise the
    // getSize() check below would read freed memory.
    pool.addBinary("a", second);  // the same object again stays stored
    EXPECT_EQ(pool.size(), 3);
    EXPECT_EQ(pool.getBinary("a"), second);
    EXPECT_EQ(second->getSize(), 1);
    std::vector<Binary*> walked;
    for (int i = 0; i < pool.size(); ++i)
        walked.push_back(pool.getBinaryByIndex(i));
    // Three adds give size 3 but only one alias is stored, so index 0 finds it and indices 1 and 2
    // yield null. Callers that loop up to size() must expect null.
    EXPECT_EQ(walked, (std::vector<Binary*>{second, nullptr, nullptr}));
    EXPECT_EQ(pool.toString(), "DataBinaryPool {\n    num3dObjects = 3\n    a = Binary { size = 1 }\n}\n");
}

TEST(DataBinaryPool, NullEntriesAreKeptAndSkippedAtDeletion)
{
    DataBinaryPool pool;
    pool.addBinary("n", nullptr);
    EXPECT_TRUE(pool.binaryExists("n"));
    EXPECT_EQ(pool.getBinary("n"), nullptr);
    // There is no old object to delete here, yet the add still counts.
    pool.addBinary("n", new Binary({9}));
    EXPECT_EQ(pool.getBinary("n")->getByte(0), 9);
    // This entry is still null when the pool goes out of scope, so the destructor meets one as
    // well.
    pool.addBinary("m", nullptr);
    // The adds n, n and m make the count 3 although two lines follow; a null entry is printed as
    // null instead of being dereferenced.
    EXPECT_EQ(pool.toString(),
              "DataBinaryPool {\n    num3dObjects = 3\n    m = null\n    n = Binary { size = 1 }\n}\n");
}

}  // namespace
