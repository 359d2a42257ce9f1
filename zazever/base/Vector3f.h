#pragma once
// Vector3f: the engine's three-float vector (positions, path keys, mesh bounds, point lists).
// The three components are contiguous, so &v.x can be handed to OpenGL as a float[3].
// Plain value type; every operation except += and normalize returns a new vector.
#include <cmath>

class Vector3f {
public:
    Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3f(float nx, float ny, float nz) { set(nx, ny, nz); }

    void set(float nx, float ny, float nz)
    {
        x = nx;
        y = ny;
        z = nz;
    }

    // Component i (0, 1 or 2).
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    const float& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Vector3f& operator+=(const Vector3f& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }

    Vector3f operator+(const Vector3f& b) const { return Vector3f(x + b.x, y + b.y, z + b.z); }
    Vector3f operator-(const Vector3f& b) const { return Vector3f(x - b.x, y - b.y, z - b.z); }
    Vector3f operator*(float s) const { return Vector3f(x * s, y * s, z * s); }

    Vector3f cross(const Vector3f& b) const
    {
        return Vector3f(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
    }

    float length() const { return std::sqrt(x * x + y * y + z * z); }

    // In place. The zero vector stays the zero vector: the particle rings start from points at the
    // origin, and a NaN there would spread through every later frame.
    void normalize()
    {
        const float len = length();
        if (len == 0.0f) {
            return;
        }
        x /= len;
        y /= len;
        z /= len;
    }

    static Vector3f lerp(const Vector3f& a, const Vector3f& b, float t)
    {
        return a * (1.0f - t) + b * t;
    }

    float x;
    float y;
    float z;
};

// OpenGL reads the components as one float array.
static_assert(sizeof(Vector3f) == 3 * sizeof(float), "Vector3f must be 3 packed floats");
