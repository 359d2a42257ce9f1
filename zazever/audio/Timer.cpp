/*
 * Derives the time from differences of tick counts instead of counting frames. A running clock
 * reads now minus m_startTicks, a paused one m_pauseTicks minus m_startTicks, so moving or
 * resuming it only means shifting those fields. Rows are computed from the time on demand and not
 * stored.
 */
#include "zazever/audio/Timer.h"

#include "zazever/base/VLMAssert.h"

#include <SDL/SDL.h>

#include <cmath>
#include <cstdlib>

namespace {
unsigned int sdlTicks() { return SDL_GetTicks(); }
}  // namespace

Timer::Timer(int rowsPerSecond, TickSource ticks)
    : m_rowsPerSecond(rowsPerSecond),
      m_paused(true),
      m_rowCount(0),
      m_startTicks(0),
      m_pauseTicks(0),
      m_lastTime(0),
      m_length(0),
      m_ticks(ticks ? ticks : sdlTicks) {
    // Row lengths are whole milliseconds (1000 / rows per second); at 0 every row
    // computation would divide by zero.
    VLM_ASSERT(rowsPerSecond >= 1 && rowsPerSecond <= 1000);
}

Timer::~Timer() {}

unsigned int Timer::now() const { return m_ticks(); }

bool Timer::init() {
    m_length = 600000;
    m_rowCount = 600000 / (1000 / m_rowsPerSecond);
    const unsigned int t = now();
    m_startTicks = t;
    m_pauseTicks = t;
    m_lastTime = t;
    return true;
}

bool Timer::shutdown() { return true; }

void Timer::pause() {
    m_paused = true;
    m_pauseTicks = now();
}

void Timer::resume() {
    // Must be read before m_paused is cleared, or the paused span would count as elapsed. A clock
    // paused at 1500 and resumed at tick 9000 gets m_startTicks 7500.
    const unsigned int a = getTime();
    m_paused = false;
    m_startTicks = now() - a;
    m_lastTime = a;
}

unsigned int Timer::getTime() {
    if (m_paused) return m_pauseTicks - m_startTicks;
    return now() - m_startTicks;
}

unsigned int Timer::getRowTime() { return getRow() * 1000u / unsigned(m_rowsPerSecond); }

// Multiplying first keeps the fraction: 50 ms at 60 rows per second give 3000 / 1000, row 3. The
// product must fit 32 bits, at that rate up to about 19.8 hours.
unsigned int Timer::getRow() { return getTime() * unsigned(m_rowsPerSecond) / 1000u; }

// setTime is virtual, so on an FMODTimer this moves the music too.
void Timer::setRow(unsigned int row) { setTime(row * 1000u / unsigned(m_rowsPerSecond)); }

void Timer::setTime(unsigned int time) {
    const unsigned int t = now();
    // May wrap without harm: time 5000 at tick 1000 wraps below 0, and getTime's subtraction wraps
    // back to 5000.
    m_startTicks = t - time;
    m_pauseTicks = t;
    m_lastTime = time;
}

bool Timer::isPaused() { return m_paused; }

unsigned int Timer::getLength() { return m_length; }

unsigned int Timer::getRowCount() { return m_rowCount; }

unsigned int Timer::getDelta(unsigned int time) {
    if (m_paused) return 0;
    const unsigned int d = time - m_lastTime;
    m_lastTime = time;
    return d;
}

void Timer::update() {}

std::string Timer::getErrorMessage() { return m_errorMessage; }

void Timer::getSpectrum(int /*mode*/, int count, float* out) {
    for (int i = 0; i < count; ++i) {
        const int draw = std::rand() % 10000;
        out[i] = draw == 0 ? HUGE_VALF : 1.0f / float(draw);
    }
}
