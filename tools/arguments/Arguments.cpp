/*
 * Turns command-line texts into checked values in two stages: a scan of the form that has to use
 * up the whole text, then a range test. The C conversion functions see a text only after the scan
 * has accepted it. Times and sizes are cut at their separators, and the parts go through the same
 * integer parser. The readers write their outputs after the last test has passed, and refusals end
 * in refuse, whose false they return directly.
 */
#include "Arguments.h"

#include "zazever/base/TimeCode.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace zztools {

namespace {

const char* const kQualityNames[kQualityCount] = {"Low", "Medium", "High", "Ultra"};

// Unlike std::isdigit, this is independent of the locale and defined for negative char values.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `i`; false when there is none.
bool skipDigits(const std::string& text, size_t& i)
{
    const size_t start = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i > start;
}

// strtoll alone takes leading blanks, a sign of "+" and stops at the first stray character. A
// number too long for it comes back clamped, so that it fails the range, not the syntax.
bool parseInteger(const std::string& text, long long& value)
{
    // Steps over one minus sign. A lone "-" then fails, because skipDigits finds nothing after it.
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (!skipDigits(text, i) || i != text.size())
        return false;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

// strtod alone also takes leading blanks, hexadecimal, "inf" and "nan".
bool parseDecimal(const std::string& text, double& value)
{
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    bool digits = skipDigits(text, i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        // The call has to stand before "|| digits": the other way round, "0.5" would skip the
        // call, leave i at the 5 and be refused as unfinished. Digits on one side of the point are
        // enough, so "5." and ".5" pass and "." does not.
        digits = skipDigits(text, i) || digits;
    }
    if (!digits)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        if (!skipDigits(text, i))
            return false;
    }
    if (i != text.size())
        return false;
    value = std::strtod(text.c_str(), nullptr);  // infinite when too large: fails the range
    return true;
}

// Takes doubles so that the integer and the decimal readers can share it; an int converts exactly.
std::string range(double min, double max)
{
    std::ostringstream out;
    out << "(" << min << " to " << max << ")";
    return out.str();
}

}  // namespace

const char* qualityName(int quality)
{
    return quality >= 0 && quality < kQualityCount ? kQualityNames[quality] : "?";
}

bool Arguments::readInt(const char* name, const std::string& text, int min, int max, int& value) const
{
    long long parsed = 0;
    if (!parseInteger(text, parsed))
        return refuse(name, text, "is not a whole number");
    if (parsed < min || parsed > max)
        return refuse(name, text, "is out of range " + range(min, max));
    // The cast loses nothing, since parsed now lies between two int values.
    value = static_cast<int>(parsed);
    return true;
}

bool Arguments::readNumber(const char* name, const std::string& text, double min, double max, double& value) const
{
    double parsed = 0.0;
    if (!parseDecimal(text, parsed))
        return refuse(name, text, "is not a number");
    // A NaN would slip through both comparisons, but parseDecimal does not let one get this far.
    if (parsed < min || parsed > max)
        return refuse(name, text, "is out of range " + range(min, max));
    value = parsed;
    return true;
}

bool Arguments::readQuality(const char* name, const std::string& text, int& quality) const
{
    for (int i = 0; i < kQualityCount; ++i) {
        // Both comparisons are exact text matches, so "high" and "03" are refused.
        if (text == kQualityNames[i] || text == std::to_string(i)) {
            quality = i;
            return true;
        }
    }
    return refuse(name, text, "is not a quality (Low, Medium, High, Ultra or 0 to 3)");
}

bool Arguments::readTime(const char* name, const std::string& text, TimeCode& time) const
{
    const size_t first = text.find(':');
    // A missing first colon makes this npos too, so the one test of second below covers both
    // colons.
    const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    long long parts[3] = {0, 0, 0};
    // The && chain cuts the text only once both colons are known: "2:30:850" has them at 1 and 4
    // and gives 2, 30 and 850. The last part runs to the end, so a fourth field leaves a colon in
    // it and parseInteger refuses it.
    const bool ok = second != std::string::npos && parseInteger(text.substr(0, first), parts[0]) &&
                    parseInteger(text.substr(first + 1, second - first - 1), parts[1]) &&
                    parseInteger(text.substr(second + 1), parts[2]) && parts[0] >= 0 && parts[0] <= 999 &&
                    parts[1] >= 0 && parts[1] < 60 && parts[2] >= 0 && parts[2] < 1000;
    if (!ok)
        return refuse(name, text, "is not a time code mm:ss:mmm");
    time.set(static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]));
    return true;
}

bool Arguments::readSize(const char* name, const std::string& text, int min, int max, int& width, int& height) const
{
    // Cuts at the first x; "320x180x2" leaves "180x2" for the height, which is no integer.
    const size_t x = text.find('x');
    long long w = 0;
    long long h = 0;
    if (x == std::string::npos || !parseInteger(text.substr(0, x), w) || !parseInteger(text.substr(x + 1), h))
        return refuse(name, text, "is not WIDTHxHEIGHT");
    if (w < min || w > max || h < min || h > max)
        return refuse(name, text, "has a side out of range " + range(min, max));
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool Arguments::refuse(const char* name, const std::string& text, const std::string& why) const
{
    std::cerr << m_program << ": " << name << ": '" << text << "' " << why << std::endl;
    return false;
}

}  // namespace zztools
