#pragma once
// Matrix: a 4x4 float matrix laid out column-major, exactly as glLoadMatrixf and glMultMatrixf take
// it: element k is row (k % 4) of column (k / 4), so elements 12, 13 and 14 hold the translation.
//
// A plain value type: constructed as the identity, copied by value, no GL state. The rotation
// setters write only the four elements of their axis and leave the rest alone, so a pure rotation
// starts from a fresh Matrix. Angles are in radians.
//
// Sign conventions: X and Z are the usual right-handed rotations (y turns towards z, x towards y);
// Y is stored the other way round (x turns towards +z), i.e. a rotation by -a in the right-handed
// sense. Callers depend on this, so it stays as it is.
#include "zazever/base/Vector3f.h"

#include <cmath>

class Matrix {
public:
    Matrix()
    {
        for (int k = 0; k < 16; ++k) {
            m[k] = (k % 5 == 0) ? 1.0f : 0.0f;
        }
    }

    void setRotationX(float a)
    {
        const float c = std::cos(a), s = std::sin(a);
        m[5] = c;
        m[6] = s;
        m[9] = -s;
        m[10] = c;
    }

    void setRotationY(float a)
    {
        const float c = std::cos(a), s = std::sin(a);
        m[0] = c;
        m[2] = s;
        m[8] = -s;
        m[10] = c;
    }

    void setRotationZ(float a)
    {
        const float c = std::cos(a), s = std::sin(a);
        m[0] = c;
        m[1] = s;
        m[4] = -s;
        m[5] = c;
    }

    // The upper 3x3 part times v as a column vector; the translation is not applied.
    Vector3f transform(const Vector3f& v) const
    {
        Vector3f r;
        for (int i = 0; i < 3; ++i) {
            r[i] = v[0] * m[i] + v[1] * m[i + 4] + v[2] * m[i + 8];
        }
        return r;
    }

    float m[16];  // column-major; pass m to glLoadMatrixf / glMultMatrixf
};
