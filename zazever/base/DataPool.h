#pragma once
// DataPool: base of the engine's stores of loaded resources. Each pool maps an alias to one
// object that it owns and deletes when the pool itself is deleted; the loader creates the
// pools, stores them in the VLMZazever registry and deletes them at shutdown.
//
// Conventions every pool follows:
//  - maps are ordered by alias (byte order), and every walk, dump and by-index lookup
//    follows that order;
//  - a lookup of an alias the pool lacks yields null and never inserts an entry (the effect
//    pool's getEffect is the one documented exception);
//  - adding an alias that is already present replaces the stored object and deletes the old
//    one (unless it is the same object), so nothing leaks; anything else that still pointed
//    at the old object must not use it any more;
//  - by-index lookups outside 0 .. entries - 1 yield null. A counting pool's size() counts
//    adds, so after a repeated alias it is larger than its number of entries: a walk from 0
//    to size() - 1 then meets null at the end instead of running past the entries.
// Null values are allowed and skipped at deletion. Main thread only, no locks.
#include <string>

class DataPool {
public:
    DataPool();
    virtual ~DataPool();
    // Base: m_size.
    virtual int size() const;
    // Base: "DataPool { size = N }\n".
    virtual std::string toString() const;

protected:
    int m_size;  // the object, binary and base pools count adds here
};
