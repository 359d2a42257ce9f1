#pragma once
// Vector4f: four contiguous floats, for colours and light positions handed to the fixed-function
// calls (glLightfv, glMaterialfv take getArray()) and for values passed to effect passes.
// Plain value type.

class Vector4f {
public:
    Vector4f() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    Vector4f(float a, float b, float c, float d) { set(a, b, c, d); }

    void set(float a, float b, float c, float d)
    {
        x = a;
        y = b;
        z = c;
        w = d;
    }

    float* getArray() { return &x; }
    const float* getArray() const { return &x; }

    float x;
    float y;
    float z;
    float w;
};

// OpenGL reads the components as one float array.
static_assert(sizeof(Vector4f) == 4 * sizeof(float), "Vector4f must be 4 packed floats");
