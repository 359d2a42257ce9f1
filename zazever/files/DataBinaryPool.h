#pragma once
// DataBinaryPool: the loaded Binary data files by alias (VLMZazever::binaryDataPool). The
// loader adds one per binary definition; effects look them up. Owns its Binaries.
#include "zazever/base/DataPool.h"

#include <map>
#include <string>

class Binary;

class DataBinaryPool : public DataPool {
public:
    DataBinaryPool();
    // Prints "[Dispose binaryPool]", then deletes the Binaries.
    ~DataBinaryPool() override;

    bool binaryExists(const std::string& alias) const;
    // Null for an alias the pool lacks.
    Binary* getBinary(const std::string& alias) const;
    // Takes ownership and counts the add in m_size; replaces (and deletes) a different Binary
    // stored under the alias.
    void addBinary(const std::string& alias, Binary* binary);
    // The Binary of entry i in alias order; null outside the entries.
    Binary* getBinaryByIndex(int i) const;

    // m_size: the number of adds, also of aliases added again.
    int size() const override;
    // "DataBinaryPool {\n", "    num3dObjects = N\n", one "    alias = <Binary dump>" per
    // entry, "}\n".
    std::string toString() const override;

private:
    std::map<std::string, Binary*> m_binaries;  // owned
};
