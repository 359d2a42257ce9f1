#pragma once
// Binary: the bytes of one binary resource file, read as they are or as floats in [0, 255/256].
//
// Created by loadBinaryFile (FileSystem.h) from a loaded file and then owned by the
// DataBinaryPool under its alias; effects look it up there and never delete it. The bytes are
// copied in at construction and never change, so the float view built on first use never goes
// stale.
//
// Positions outside the bytes are data problems, not broken invariants: getByte yields 0 and
// the ranged getFloatData yields null for them.
#include <memory>
#include <string>
#include <vector>

class Binary {
public:
    explicit Binary(const std::vector<unsigned char>& bytes);
    ~Binary();

    int getSize() const;
    // The byte at index, or 0 when index is outside 0 .. size - 1.
    unsigned char getByte(int index) const;

    // One float per byte (byte / 256), built at the first call and kept: owned by the Binary,
    // the same array on every call (also for no bytes: an array of no elements).
    float* getFloatData();
    // count floats from byte start on, in a new array owned by the caller (delete[]);
    // null when start or count is negative or start + count passes the end.
    float* getFloatData(int start, int count) const;

    // "Binary { size = N }\n"
    std::string toString() const;

private:
    Binary(const Binary&) = delete;
    Binary& operator=(const Binary&) = delete;

    std::vector<unsigned char> m_bytes;
    std::unique_ptr<float[]> m_floats;  // null until the first getFloatData()
};
