/*
 * Cuts the source text into a token list during construction, then serves reads from that list
 * through one index and a has-more flag. The shorter constructors delegate to the longest one, so
 * the split runs once. nextToken, skip and rewind move the index and must keep the flag in step
 * with it, because nextToken relies on the flag alone before it reads the list.
 */
#include "zazever/base/StringTokenizer.h"

#include "zazever/base/StringHelpers.h"

StringTokenizer::StringTokenizer(const std::string& source)
    : StringTokenizer(source, " ", false)
{
}

StringTokenizer::StringTokenizer(const std::string& source, const std::string& delimiters)
    : StringTokenizer(source, delimiters, false)
{
}

StringTokenizer::StringTokenizer(const std::string& source, const std::string& delimiters,
                                 bool keepDelimiters)
    : m_source(source), m_keepDelimiters(keepDelimiters)
{
    tokenize(delimiters);
}

void StringTokenizer::tokenize(const std::string& delimiters)
{
    // Must be filled before the loop, since isDelimiter searches this list.
    m_delimiters.assign(delimiters.begin(), delimiters.end());
    std::string piece;
    for (char c : m_source) {
        if (!isDelimiter(c)) {
            piece += c;
            continue;
        }
        addPiece(piece);
        // With "," as delimiter, "a, b,,c" gives "a", " b", "c"; keeping delimiters gives "a",
        // ",", " b", ",", ",", "c".
        if (m_keepDelimiters)
            m_tokens.push_back(std::string(1, c));
        piece.clear();
    }
    // The last piece has no delimiter after it to trigger the store.
    addPiece(piece);
    m_numTokens = int(m_tokens.size());
    m_nextIndex = 0;
    m_hasMore = m_numTokens > 0;
}

bool StringTokenizer::isDelimiter(char c) const
{
    for (char d : m_delimiters) {
        if (d == c)
            return true;
    }
    return false;
}

void StringTokenizer::addPiece(const std::string& piece)
{
    // The trimmed copy serves only the test; the token is stored with its whitespace.
    if (!trim(piece).empty())
        m_tokens.push_back(piece);
}

std::string StringTokenizer::nextToken()
{
    if (!m_hasMore)
        return std::string();
    ++m_nextIndex;
    if (m_nextIndex >= m_numTokens)
        m_hasMore = false;
    return m_tokens[m_nextIndex - 1];
}

bool StringTokenizer::hasMoreTokens() const
{
    return m_hasMore;
}

int StringTokenizer::countTokens() const
{
    return m_numTokens;
}

std::string StringTokenizer::currentToken() const
{
    // After a skip this is the token just before the new position, not the last one returned.
    if (m_nextIndex < 1 || m_nextIndex > m_numTokens)
        return std::string();
    return m_tokens[m_nextIndex - 1];
}

void StringTokenizer::skip(int n)
{
    // Widened, so that no count can overflow the index or move it outside the tokens.
    long long index = (long long)m_nextIndex + n;
    if (index < 0)
        index = 0;
    if (index > m_numTokens)
        index = m_numTokens;
    m_nextIndex = int(index);
    m_hasMore = m_nextIndex < m_numTokens;
}

void StringTokenizer::rewind()
{
    m_nextIndex = 0;
    m_hasMore = m_numTokens > 0;
}
