#pragma once
// Standard output captured from construction until text() is called or the guard dies, so a
// failed ASSERT between the two cannot leave the capture open (the next capture would abort the
// whole test program). One guard at a time: GoogleTest allows one capture only.
//
//   zztest::CapturedStdout out;
//   track.validate();
//   EXPECT_EQ(out.text(), "...");
#include <gtest/gtest.h>

#include <string>

namespace zztest {

class CapturedStdout {
public:
    CapturedStdout() { ::testing::internal::CaptureStdout(); }
    ~CapturedStdout()
    {
        if (open_)
            ::testing::internal::GetCapturedStdout();
    }
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

    // Ends the capture and returns what was printed since it began; "" once ended.
    std::string text()
    {
        if (!open_)
            return "";
        open_ = false;
        return ::testing::internal::GetCapturedStdout();
    }

private:
    bool open_ = true;
};

}  // namespace zztest
