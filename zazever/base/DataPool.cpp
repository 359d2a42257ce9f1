/*
 * Starts the shared add counter at 0 and reports it for pools that don't override this.
 */
#include "zazever/base/DataPool.h"

#include "zazever/base/StringHelpers.h"

DataPool::DataPool() : m_size(0) {}

DataPool::~DataPool() = default;

int DataPool::size() const
{
    return m_size;
}

std::string DataPool::toString() const
{
    return "DataPool { size = " + ::toString(m_size) + " }\n";
}
