/*
 * Keeps a time as three parts plus a total in milliseconds, and recomputes the total whenever a
 * part changes. Text goes through parse into set, which does the range check for all three parts
 * at once. Rejected input ends in invalidate, which zeroes the numbers and drops the valid flag;
 * only a successful set raises that flag again, so the single-part setters leave an invalid code
 * invalid.
 */
#include "zazever/base/TimeCode.h"

#include "zazever/base/StringHelpers.h"
#include "zazever/base/StringTokenizer.h"

#include <climits>

TimeCode::TimeCode() = default;

TimeCode::TimeCode(uint32_t totalMilliseconds)
{
    fromMilliseconds(totalMilliseconds);
}

TimeCode::TimeCode(const std::string& text)
{
    parse(text);
}

TimeCode::~TimeCode() = default;

void TimeCode::fromMilliseconds(uint32_t totalMilliseconds)
{
    m_totalMilliseconds = totalMilliseconds;
    // 150850 gives 2 minutes, 30 seconds and 850 milliseconds.
    m_minutes = int(totalMilliseconds / 60000u);
    m_seconds = int((totalMilliseconds % 60000u) / 1000u);
    m_milliseconds = int(totalMilliseconds % 1000u);
}

void TimeCode::parse(const std::string& text)
{
    StringTokenizer tokens(text, ":");
    if (tokens.countTokens() != 3) {
        invalidate();
        return;
    }
    int parts[3] = {0, 0, 0};
    for (int& part : parts) {
        const std::string token = tokens.nextToken();
        // The form test comes first because stringToInt would quietly turn "abc" into 0. A text
        // such as "1:-2:3" passes here and is rejected by set.
        if (!isInteger(token)) {
            invalidate();
            return;
        }
        part = stringToInt(token);
    }
    set(parts[0], parts[1], parts[2]);
}

void TimeCode::set(int minutes, int seconds, int milliseconds)
{
    if (minutes < 0 || seconds < 0 || milliseconds < 0) {
        invalidate();
        return;
    }
    m_minutes = minutes;
    m_seconds = seconds;
    m_milliseconds = milliseconds;
    m_valid = true;
    m_totalMilliseconds = updateTotal();
}

void TimeCode::setMinutes(int minutes)
{
    if (minutes < 0) {
        invalidate();
        return;
    }
    m_minutes = minutes;
    m_totalMilliseconds = updateTotal();
}

void TimeCode::setSeconds(int seconds)
{
    if (seconds < 0) {
        invalidate();
        return;
    }
    // The new seconds replace the old ones, and whole minutes are added to those already held: 130
    // seconds on a code at minute 1 gives minute 3, second 10. The sum is widened so that it can
    // be compared with INT_MAX before it is narrowed.
    const long long minutes = (long long)m_minutes + seconds / 60;
    if (minutes > INT_MAX) {
        invalidate();
        return;
    }
    m_minutes = int(minutes);
    m_seconds = seconds % 60;
    m_totalMilliseconds = updateTotal();
}

void TimeCode::setMilliseconds(int milliseconds)
{
    if (milliseconds < 0) {
        invalidate();
        return;
    }
    // Setting 2500 on a code at second 59 gives second 61 and 500 milliseconds; the minutes stay
    // as they were.
    const long long seconds = (long long)m_seconds + milliseconds / 1000;
    if (seconds > INT_MAX) {
        invalidate();
        return;
    }
    m_seconds = int(seconds);
    m_milliseconds = milliseconds % 1000;
    m_totalMilliseconds = updateTotal();
}

void TimeCode::clear()
{
    m_minutes = 0;
    m_seconds = 0;
    m_milliseconds = 0;
    m_totalMilliseconds = 0;
}

uint32_t TimeCode::updateTotal() const
{
    // Each part is converted before multiplying, so a large value wraps as unsigned arithmetic
    // instead of overflowing a signed int.
    return uint32_t(m_minutes) * 60000u + uint32_t(m_seconds) * 1000u + uint32_t(m_milliseconds);
}

std::string TimeCode::toString() const
{
    return "(" + padLeft(::toString(int(m_totalMilliseconds)), 10) + ")-" + "[" +
           padLeft(::toString(m_minutes), 2) + ":" + padLeft(::toString(m_seconds), 2) + ":" +
           padLeft(::toString(m_milliseconds), 3) + "]";
}

std::string TimeCode::padLeft(const std::string& text, unsigned int length)
{
    std::string result = text;
    // Text already at or over the length is returned unchanged, so 120 minutes print as three
    // digits.
    while (result.size() < length)
        result = "0" + result;
    return result;
}

std::string TimeCode::getZeroString()
{
    return std::string("00") + ":" + "00" + ":" + "000";
}

void TimeCode::invalidate()
{
    clear();
    m_valid = false;
}
