#pragma once
// Vector2f: a pair of floats, the texture coordinates (u, v) of a mesh vertex. Plain value type.

class Vector2f {
public:
    Vector2f() : u(0.0f), v(0.0f) {}

    void set(float nu, float nv)
    {
        u = nu;
        v = nv;
    }

    float u;
    float v;
};
