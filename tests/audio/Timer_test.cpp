// The plain clock on a tick count the test moves by hand, so no case sleeps.
#include "zazever/audio/Timer.h"

#include "tests/support/Death.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A table of scripted cases drives a Timer whose tick source is the variable below, so time passes
// only where a script says so. Each case builds its own Timer and runs its steps in order, some
// acting on the clock and some comparing a reading with the expected number. The tick count is
// shared by the tests, so those that read the clock set it before they build a Timer. The
// remaining tests cover the lowest and highest row rates and the rates just outside them.
unsigned int g_ticks = 0;
unsigned int fakeTicks() { return g_ticks; }

// The operations up to SetRow act on the clock, the others check it. Delta does both: each reading
// becomes the point from which the next one counts, so its place in a script matters.
enum Op { Advance, Init, Pause, Resume, SetTime, SetRow, Time, Row, RowTime, Delta, Length, RowCount, Paused };

// A field that the operation does not use is left at 0.
struct Step {
    Op op;
    unsigned int arg;       // ms to advance, time or row to set, or time given to getDelta
    unsigned int expected;  // for the checks
};

struct Case {
    const char* name;
    unsigned int startTicks;
    std::vector<Step> steps;
};

// At 20 rows per second a row lasts 50 ms: the 600000 ms give 12000 rows, and 12345 ms falls in
// row 246, which starts at 12300. In the wrap case 0xFFFFFF00 plus 0x180 comes out as 0x80, yet
// the unsigned difference to the start is still 0x180, so the clock must work with differences and
// not compare tick values.
const std::vector<Case> kCases = {
    {"after init: ten minutes, paused at 0", 1000,
     {{Init, 0, 0}, {Length, 0, 600000}, {RowCount, 0, 12000}, {Paused, 0, 1}, {Time, 0, 0},
      {Advance, 700, 0}, {Time, 0, 0}, {Delta, 0, 0}, {Delta, 700, 0}}},
    {"setTime while paused stands still, resume runs on from it", 1000,
     {{Init, 0, 0}, {SetTime, 5000, 0}, {Time, 0, 5000}, {Advance, 3000, 0}, {Time, 0, 5000},
      {Paused, 0, 1}, {Resume, 0, 0}, {Paused, 0, 0}, {Time, 0, 5000}, {Advance, 40, 0},
      {Time, 0, 5040}, {Delta, 5040, 40}}},
    {"pause freezes the time, resume continues without a jump", 1000,
     {{Init, 0, 0}, {Resume, 0, 0}, {Advance, 1500, 0}, {Pause, 0, 0}, {Time, 0, 1500},
      {Advance, 10000, 0}, {Time, 0, 1500}, {Delta, 1500, 0}, {Resume, 0, 0}, {Time, 0, 1500},
      {Advance, 20, 0}, {Time, 0, 1520}, {Delta, 1520, 20}}},
    {"rows at 20 per second", 0,
     {{Init, 0, 0}, {SetTime, 12345, 0}, {Row, 0, 246}, {RowTime, 0, 12300}, {SetRow, 100, 0},
      {Time, 0, 5000}, {Row, 0, 100}}},
    {"the same time given to getDelta twice counts once", 0,
     {{Init, 0, 0}, {Resume, 0, 0}, {Advance, 33, 0}, {Delta, 33, 33}, {Delta, 33, 0},
      {Advance, 17, 0}, {Delta, 50, 17}}},
    {"setTime while running keeps running", 0,
     {{Init, 0, 0}, {Resume, 0, 0}, {Advance, 100, 0}, {SetTime, 9000, 0}, {Paused, 0, 0},
      {Advance, 25, 0}, {Time, 0, 9025}, {Delta, 9025, 25}}},
    {"the tick count wrapping past 2^32 does not disturb the clock", 0xFFFFFF00u,
     {{Init, 0, 0}, {Resume, 0, 0}, {Advance, 0x180, 0}, {Time, 0, 0x180}, {Delta, 0x180, 0x180},
      {Pause, 0, 0}, {Advance, 5, 0}, {Time, 0, 0x180}}},
};

TEST(Timer, CaseTable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        g_ticks = c.startTicks;
        Timer timer(20, fakeTicks);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            // Together with the case name this gives the index of the failing step, which the
            // shared EXPECT lines can't tell.
            SCOPED_TRACE(testing::Message() << "step " << i);
            switch (s.op) {
                case Advance: g_ticks += s.arg; break;
                case Init: EXPECT_TRUE(timer.init()); break;
                case Pause: timer.pause(); break;
                case Resume: timer.resume(); break;
                case SetTime: timer.setTime(s.arg); break;
                case SetRow: timer.setRow(s.arg); break;
                case Time: EXPECT_EQ(timer.getTime(), s.expected); break;
                case Row: EXPECT_EQ(timer.getRow(), s.expected); break;
                case RowTime: EXPECT_EQ(timer.getRowTime(), s.expected); break;
                case Delta: EXPECT_EQ(timer.getDelta(s.arg), s.expected); break;
                case Length: EXPECT_EQ(timer.getLength(), s.expected); break;
                case RowCount: EXPECT_EQ(timer.getRowCount(), s.expected); break;
                // The table stores the flag as 0 or 1, so it is turned into a bool first.
                case Paused: EXPECT_EQ(timer.isPaused(), s.expected != 0); break;
            }
        }
    }
}

TEST(Timer, RowsPerSecondAtTheLimits) {
    g_ticks = 0;
    Timer slow(1, fakeTicks);
    slow.init();
    // The ten minutes hold 600 rows of one second, or 600000 rows of one millisecond at the upper
    // limit.
    EXPECT_EQ(slow.getRowCount(), 600u);
    Timer fast(1000, fakeTicks);
    fast.init();
    EXPECT_EQ(fast.getRowCount(), 600000u);
    EXPECT_TRUE(fast.getErrorMessage().empty());
    EXPECT_TRUE(fast.shutdown());
}

TEST(TimerDeathTest, RowsPerSecondOutsideOneToThousandIsRejected) {
    for (int rps : {0, -20, 1001}) {
        SCOPED_TRACE(rps);
        // The constructor itself must stop the program. The pattern names the argument, so a
        // different failed assertion would not pass.
        ZZ_EXPECT_DEATH_STDOUT(Timer t(rps), "Assertion failed: .*rowsPerSecond");
    }
}

}  // namespace
