/*
 * Keeps a private copy of a file's bytes and serves them singly or scaled to floats, either as one
 * cached array or as fresh ranges.
 */
#include "zazever/base/Binary.h"

#include "zazever/base/StringHelpers.h"

namespace {
const float kByteScale = 0.00390625f;  // 1/256: byte 255 maps below 1.0
}

Binary::Binary(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

Binary::~Binary() = default;

int Binary::getSize() const
{
    return static_cast<int>(m_bytes.size());
}

unsigned char Binary::getByte(int index) const
{
    if (index < 0 || index >= getSize())
        return 0;
    return m_bytes[index];
}

// The pointer is valid as long as this object lives. Byte 128 becomes 0.5.
float* Binary::getFloatData()
{
    if (!m_floats) {
        m_floats.reset(new float[m_bytes.size()]);
        for (size_t i = 0; i < m_bytes.size(); ++i)
            m_floats[i] = m_bytes[i] * kByteScale;
    }
    return m_floats.get();
}

// With 10 bytes, start 8 and count 3 fail because only 2 remain; start 10 and count 0 pass and
// give an empty array that still needs delete[].
float* Binary::getFloatData(int start, int count) const
{
    // Compared as a difference so that a huge start + count cannot wrap around.
    if (start < 0 || count < 0 || start > getSize() || count > getSize() - start)
        return nullptr;
    float* floats = new float[count];
    for (int k = 0; k < count; ++k)
        floats[k] = m_bytes[start + k] * kByteScale;
    return floats;
}

std::string Binary::toString() const
{
    // The :: is needed because the member toString hides the free function.
    return "Binary { size = " + ::toString(getSize()) + " }\n";
}
