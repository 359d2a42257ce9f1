#include "tests/support/CapturedStdout.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A fatal failure returns from here with the capture still open, unless the guard ends it.
void failWhileCapturing()
{
    zztest::CapturedStdout printed;
    std::printf("never read\n");
    ASSERT_TRUE(false) << "failed between capture and text";
    printed.text();
}

// GoogleTest aborts the whole program when a capture begins while another is open, so each
// second capture below would end the run if the first had been left open.
TEST(CapturedStdout, AFatalFailureInBetweenStillEndsTheCapture)
{
    EXPECT_FATAL_FAILURE(failWhileCapturing(), "failed between capture and text");
    zztest::CapturedStdout next;
    std::printf("second\n");
    EXPECT_EQ(next.text(), "second\n") << "nothing of the abandoned capture leaks into the next";
}

TEST(CapturedStdout, TextEndsTheCaptureOnce)
{
    zztest::CapturedStdout first;
    std::printf("one\n");
    EXPECT_EQ(first.text(), "one\n");
    EXPECT_EQ(first.text(), "");
    zztest::CapturedStdout second;
    std::printf("two\n");
    EXPECT_EQ(second.text(), "two\n");
}

}  // namespace
