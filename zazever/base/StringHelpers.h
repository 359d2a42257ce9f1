#pragma once
// Small text routines shared by every text reader and every object dump of the engine.
//
// Whitespace means exactly space, tab, line feed and carriage return. Number parsing follows
// formatted stream input; a text that does not begin with a number (after leading whitespace)
// yields 0. toString(float) writes the default stream format (at most six significant digits,
// as printf's %g), which is the form every log line of the engine uses for numbers.
//
// There is no toString(double) on purpose: pass a float (or cast) so the printed precision is
// the engine's one format.
#include <string>

bool isWhitespace(char c);
std::string trim(const std::string& text);

// Optional leading "-", then digits only; a lone "-" passes, "+1" and "" do not.
bool isInteger(const std::string& text);
// Optional leading "-", then exactly two integer pieces around "." (empty pieces are dropped,
// so "1..5" passes and "1." does not).
bool isFloat(const std::string& text);
// Exactly "true" or "false".
bool isBool(const std::string& text);

// ASCII letters only; every other byte is kept as it is.
std::string toLower(const std::string& text);
std::string toUpper(const std::string& text);

int stringToInt(const std::string& text);
float stringToFloat(const std::string& text);

std::string toString(int value);
std::string toString(unsigned int value);
std::string toString(float value);
