#pragma once
// The show's clock: milliseconds since the start of the timeline, the same time in rows, and the
// milliseconds that passed between two frames. A plain Timer runs on the SDL millisecond tick
// count alone and is used when the show has no music; `FMODTimer` derives from it and keeps the
// clock in step with the music.
//
// The sound set-up creates one in `VLMZazever::timer`, the start of the demo sets it to the
// start time and resumes it, the frame loop reads it every frame and the loader deletes it at
// shutdown. Main thread only. The clock starts paused; a paused clock stands at the time it
// was paused or set to. All clock arithmetic is unsigned 32-bit and wraps.
#include <string>

class Timer {
public:
    // Where "now" comes from: SDL_GetTicks unless a test supplies its own tick count.
    typedef unsigned int (*TickSource)();

    // rowsPerSecond must lie in 1..1000 (a row must last at least one whole millisecond);
    // anything else is a broken invariant and ends the program.
    explicit Timer(int rowsPerSecond, TickSource ticks = nullptr);
    virtual ~Timer();

    // A plain Timer has no music: a fixed length of ten minutes; it cannot fail.
    virtual bool init();
    virtual bool shutdown();
    virtual void pause();
    virtual void resume();
    virtual unsigned int getTime();
    virtual unsigned int getRowTime();  // start of the current row, in milliseconds
    virtual unsigned int getRow();
    virtual void setRow(unsigned int row);
    // Moves the clock to `time` without changing the paused state.
    virtual void setTime(unsigned int time);
    virtual bool isPaused();
    virtual unsigned int getLength();  // milliseconds
    virtual unsigned int getRowCount();
    // Milliseconds from the time passed to the previous call (or set by setTime/resume) to
    // `time`; 0 while paused, and then nothing changes.
    virtual unsigned int getDelta(unsigned int time);
    virtual void update();
    virtual std::string getErrorMessage();
    // Without music there is nothing to analyse: fills out[0..count) with 1 / (rand() % 10000),
    // a draw of 0 giving +infinity. `mode` is not used.
    virtual void getSpectrum(int mode, int count, float* out);

protected:
    unsigned int now() const;

    // FMODTimer runs the same clock on these fields.
    int m_rowsPerSecond;
    bool m_paused;
    std::string m_errorMessage;
    unsigned int m_rowCount;
    unsigned int m_startTicks;  // tick count at which clock time 0 lies
    unsigned int m_pauseTicks;  // tick count of the last pause or setTime
    unsigned int m_lastTime;    // clock time of the last getDelta, setTime or resume
    unsigned int m_length;

private:
    TickSource m_ticks;
};
