#pragma once
// Strict reading of the values on the command lines of the tools and benchmarks. A value is the
// whole argument or nothing: "20ms", "1e", " 5" or an empty text are refused where atoi would
// have made a number of them, and a value outside its range is refused where a clamp would have
// hidden the mistake.
//
// On a refusal a reader prints one line to standard error that names the program, the option (or
// the argument) and the value, for example
//     framecap: --step: 'abc' is not a whole number
// and returns false, the value left as it was. The caller then prints its usage line and exits 2.
#include <string>

class TimeCode;

namespace zztools {

// The qualities by the names the launcher shows, 0 "Low" .. 3 "Ultra".
const int kQualityCount = 4;
const char* qualityName(int quality);

class Arguments {
public:
    explicit Arguments(const char* program) : m_program(program) {}

    // A decimal integer, optionally negative, within min..max.
    bool readInt(const char* name, const std::string& text, int min, int max, int& value) const;
    // A decimal number (digits, an optional fraction and exponent) within min..max.
    bool readNumber(const char* name, const std::string& text, double min, double max, double& value) const;
    // A quality by its launcher name or its number.
    bool readQuality(const char* name, const std::string& text, int& quality) const;
    // mm:ss:mmm, the seconds below 60 and the milliseconds below 1000.
    bool readTime(const char* name, const std::string& text, TimeCode& time) const;
    // WIDTHxHEIGHT, both within min..max.
    bool readSize(const char* name, const std::string& text, int min, int max, int& width, int& height) const;

private:
    // Prints "PROGRAM: NAME: 'TEXT' WHY"; false.
    bool refuse(const char* name, const std::string& text, const std::string& why) const;

    const char* m_program;
};

}  // namespace zztools
