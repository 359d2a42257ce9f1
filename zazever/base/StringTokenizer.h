#pragma once
// Splits a text into tokens at single-character delimiters, for the engine's line readers
// (time codes, shader includes, GL extension lists, animation files).
//
// Every character of the delimiter text is a delimiter of its own. Runs of delimiters give no
// empty tokens, and pieces made only of whitespace are dropped; tokens keep any whitespace
// that is not a delimiter. With keepDelimiters, every delimiter also becomes a one-character
// token. The split happens once, in the constructor; the object then only walks the result.
#include <string>
#include <vector>

class StringTokenizer {
public:
    explicit StringTokenizer(const std::string& source);
    StringTokenizer(const std::string& source, const std::string& delimiters);
    StringTokenizer(const std::string& source, const std::string& delimiters, bool keepDelimiters);

    // The next token, or the empty text once all were returned.
    std::string nextToken();
    bool hasMoreTokens() const;
    // All tokens of the split, not the number left.
    int countTokens() const;
    // The token the last nextToken returned; the empty text before the first one.
    std::string currentToken() const;
    // Moves the read position by n tokens (either way), kept within the tokens.
    void skip(int n);
    void rewind();

private:
    void tokenize(const std::string& delimiters);
    bool isDelimiter(char c) const;
    void addPiece(const std::string& piece);

    int m_numTokens = 0;
    int m_nextIndex = 0;  // index of the token nextToken returns next
    std::vector<std::string> m_tokens;
    std::vector<char> m_delimiters;
    std::string m_source;
    bool m_hasMore = true;
    bool m_keepDelimiters = false;
};
