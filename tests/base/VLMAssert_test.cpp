/*
 * Checks that a failed assertion ends the process with its expression, file and line on stdout,
 * and that a passing one evaluates its expression exactly once.
 */
#include "zazever/base/VLMAssert.h"

#include "tests/support/Death.h"

TEST(VLMAssertDeathTest, FailedCheckNamesExpressionFileAndLine)
{
    ZZ_EXPECT_DEATH_STDOUT(VLM_ASSERT_AT(1 + 1 == 3, "zazever/Example", 42),
                           "Assertion failed: 1 \\+ 1 == 3, file zazever/Example, line 42");
}

TEST(VLMAssertDeathTest, PassingCheckDoesNothing)
{
    int evaluated = 0;
    VLM_ASSERT(++evaluated == 1);
    EXPECT_EQ(evaluated, 1);
}
