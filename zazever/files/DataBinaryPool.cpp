/*
 * Maps each alias to a Binary that the pool owns: a stored pointer is deleted when a different one
 * takes over its alias or when the pool is destroyed.
 */
#include "zazever/files/DataBinaryPool.h"

#include "zazever/base/Binary.h"
#include "zazever/base/StringHelpers.h"

#include <iostream>
#include <iterator>

DataBinaryPool::DataBinaryPool() = default;

DataBinaryPool::~DataBinaryPool()
{
    std::cout << "[Dispose binaryPool]" << std::endl;
    for (auto& entry : m_binaries)
        delete entry.second;
}

bool DataBinaryPool::binaryExists(const std::string& alias) const
{
    return m_binaries.count(alias) != 0;
}

Binary* DataBinaryPool::getBinary(const std::string& alias) const
{
    // find, unlike operator[], adds no null entry when the alias is unknown.
    auto it = m_binaries.find(alias);
    return it != m_binaries.end() ? it->second : nullptr;
}

void DataBinaryPool::addBinary(const std::string& alias, Binary* binary)
{
    ++m_size;
    Binary*& slot = m_binaries[alias];
    // A new alias starts as a null slot, so the delete does nothing; adding the same pointer again
    // must not free it.
    if (slot != binary)
        delete slot;
    slot = binary;
}

Binary* DataBinaryPool::getBinaryByIndex(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_binaries.size()))
        return nullptr;
    // Map iterators step one entry at a time, so the cost grows with i.
    return std::next(m_binaries.begin(), i)->second;
}

int DataBinaryPool::size() const
{
    return m_size;
}

std::string DataBinaryPool::toString() const
{
    std::string s = "DataBinaryPool {\n";
    s += "    num3dObjects = " + ::toString(m_size) + "\n";
    for (const auto& entry : m_binaries)
        s += "    " + entry.first + " = " + (entry.second ? entry.second->toString() : "null\n");
    return s + "}\n";
}
