// 3x3 and 4x4 float matrices in the row-vector convention: a point is multiplied on the left.
#pragma once

#include "core/vec.h"

// A 2-D transform: rows 0 and 1 hold the linear part, row 2 the translation.
struct TMat3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    TMat3() = default;
    TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
          float m22);

    TMat3& Scale(float s);
    TMat3& Rotate(float a);
};

// Row 3 holds the translation; the sixteen floats in order suit glLoadMatrixf as they are.
struct TMat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    TMat4() = default;
    TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
          float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);

    float const* data() const { return &m[0][0]; }

    TMat4& Scale(float sx, float sy, float sz);
    TMat4& RotateAxis(TVec3 const& u, float a);
    TMat4& RotateY(float a);
    TMat4& OffsetPerspective(float near, float far, float fov, float aspect, TVec2 const& offset);
};

TVec2 operator*(TVec2 const& v, TMat3 const& m);
TVec3 operator*(TVec3 const& v, TMat4 const& m);
TVec4 operator*(TVec4 const& v, TMat4 const& m);
TMat4 operator*(TMat4 const& a, TMat4 const& b);

// Product of the upper-left 2x2 parts; the result keeps the translation of a.
TMat3 Multiply2x2(TMat3 const& a, TMat3 const& b);
