#pragma once
// A point on the show's timeline, written "minutes:seconds:milliseconds" ("02:30:850").
//
// A plain value, copied freely. All timeline arithmetic uses the total in milliseconds, which
// every operation keeps equal to minutes * 60000 + seconds * 1000 + milliseconds (unsigned
// 32-bit, wrapping). The three parts are stored as given and need not be normalised: parse and
// set keep 1:75:2000 as it is, and setMilliseconds carries into seconds but not into minutes.
//
// A time code never holds a negative part: a text or a setter that would store one clears the
// code to 0:00:000 and marks it invalid, so a typo in a production's time cannot turn into a
// wrapped total of some 71 thousand minutes.
#include <cstdint>
#include <string>

class TimeCode {
public:
    TimeCode();
    explicit TimeCode(uint32_t totalMilliseconds);
    explicit TimeCode(const std::string& text);
    ~TimeCode();

    // Normalised parts from a total; the valid flag is kept.
    void fromMilliseconds(uint32_t totalMilliseconds);
    // Three integers separated by ":"; anything else clears the code and marks it invalid.
    void parse(const std::string& text);
    void set(int minutes, int seconds, int milliseconds);
    void setMinutes(int minutes);
    // Carries whole minutes out of the seconds.
    void setSeconds(int seconds);
    // Carries whole seconds out of the milliseconds (not on into minutes).
    void setMilliseconds(int milliseconds);
    // All numbers 0; the valid flag is kept.
    void clear();
    uint32_t updateTotal() const;

    int getMinutes() const { return m_minutes; }
    int getSeconds() const { return m_seconds; }
    int getMilliseconds() const { return m_milliseconds; }
    uint32_t getTotalMilliseconds() const { return m_totalMilliseconds; }
    double getTotalMillisecondsFloat() const { return double(m_totalMilliseconds); }
    bool isValid() const { return m_valid; }

    // "(0000150850)-[02:30:850]"
    std::string toString() const;
    static std::string padLeft(const std::string& text, unsigned int length);
    static std::string getZeroString();

private:
    void invalidate();

    int m_minutes = 0;
    int m_seconds = 0;
    int m_milliseconds = 0;
    uint32_t m_totalMilliseconds = 0;
    bool m_valid = true;  // false after a rejected text or negative part
};
