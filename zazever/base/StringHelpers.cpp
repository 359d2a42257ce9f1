/*
 * Tests, trims and converts short texts, with no state kept between calls. The tests look only at
 * the form of a text and the number conversions report no failure, so a caller that must reject
 * bad input runs the test before converting. isFloat splits its text with StringTokenizer, which
 * in turn calls trim from here to drop blank pieces, so a change to trim also changes which tokens
 * exist.
 */
#include "zazever/base/StringHelpers.h"

#include "zazever/base/StringTokenizer.h"

#include <sstream>

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string trim(const std::string& text)
{
    std::string::size_type first = 0;
    std::string::size_type last = text.size();
    // Both scans stop where they meet, so a text made only of whitespace ends with first equal to
    // last and gives an empty result.
    while (first < last && isWhitespace(text[first]))
        ++first;
    while (last > first && isWhitespace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool isInteger(const std::string& text)
{
    if (text.empty())
        return false;
    std::string::size_type i = text[0] == '-' ? 1 : 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

bool isFloat(const std::string& text)
{
    if (text.empty())
        return false;
    const std::string unsignedPart = text[0] == '-' ? text.substr(1) : text;
    StringTokenizer pieces(unsignedPart, ".");
    // "-2.5" loses its minus above and splits into "2" and "5"; "7" gives a single piece and
    // fails.
    if (pieces.countTokens() != 2)
        return false;
    const std::string whole = pieces.nextToken();
    const std::string fraction = pieces.nextToken();
    return isInteger(whole) && isInteger(fraction);
}

bool isBool(const std::string& text)
{
    return text == "true" || text == "false";
}

std::string toLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        // 'A' is 65 and 'a' is 97, so adding 32 changes the case.
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    }
    return result;
}

std::string toUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    }
    return result;
}

int stringToInt(const std::string& text)
{
    std::istringstream in(text);
    int value = 0;
    in >> value;  // stays 0 for a text that holds no number; clamps to the limits on overflow
    return value;
}

float stringToFloat(const std::string& text)
{
    std::istringstream in(text);
    float value = 0.0f;
    in >> value;  // stays 0 for a text that holds no number
    return value;
}

std::string toString(int value)
{
    return std::to_string(value);
}

std::string toString(unsigned int value)
{
    return std::to_string(value);
}

std::string toString(float value)
{
    // Six digits lose precision: 1234567.0f becomes "1.23457e+06", so reading the text back need
    // not restore the value.
    std::ostringstream out;
    out << value;
    return out.str();
}
