// Matrix products, transforms and the offset perspective projection.
#include "core/mat.h"

#include <cmath>

// Builds and combines transforms for row vectors, so in a product a * b the left matrix acts
// first. Scale and the rotations append to the current matrix, which makes call order matter,
// while OffsetPerspective discards what was there. The 2-D versions go through Multiply2x2 and so
// leave the translation alone.
TMat3::TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
             float m22)
    : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

TMat3& TMat3::Scale(float s) {
    *this = Multiply2x2(*this, TMat3(s, 0, 0, 0, s, 0, 0, 0, 1));
    return *this;
}

// Takes radians. Row 0 becomes (c, s), so a quarter turn sends the x axis to the y axis.
TMat3& TMat3::Rotate(float a) {
    float const c = std::cos(a);
    float const s = std::sin(a);
    *this = Multiply2x2(*this, TMat3(c, s, 0, -s, c, 0, 0, 0, 1));
    return *this;
}

TMat3 Multiply2x2(TMat3 const& a, TMat3 const& b) {
    // A separate result lets callers assign back to an operand, as Scale and Rotate do.
    TMat3 r;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
        r.m[i][2] = 0;
    }
    for (int j = 0; j < 3; ++j) r.m[2][j] = a.m[2][j];
    return r;
}

TVec2 operator*(TVec2 const& v, TMat3 const& m) {
    return TVec2(v.x * m.m[0][0] + v.y * m.m[1][0] + m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + m.m[2][1]);
}

TMat4::TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}

TMat4& TMat4::Scale(float sx, float sy, float sz) {
    *this = *this * TMat4(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return *this;
}

// The axis must have unit length, or the matrix also distorts. The angle is in radians; a quarter
// turn about y sends +x to -z.
TMat4& TMat4::RotateAxis(TVec3 const& u, float a) {
    float const co = std::cos(a);
    float const si = std::sin(a);
    float const t = 1 - co;
    TMat4 const r(t * u.x * u.x + co, t * u.x * u.y + si * u.z, t * u.x * u.z - si * u.y, 0,
                  t * u.x * u.y - si * u.z, t * u.y * u.y + co, t * u.y * u.z + si * u.x, 0,
                  t * u.x * u.z + si * u.y, t * u.y * u.z - si * u.x, t * u.z * u.z + co, 0,
                  0, 0, 0, 1);
    *this = *this * r;
    return *this;
}

TMat4& TMat4::RotateY(float a) { return RotateAxis(TVec3(0, 1, 0), a); }

namespace {

// Shifts the centre of projection; an offset of a whole unit puts it at a far-off edge.
float projectionShift(float offset) {
    // An offset of 0.5 gives 0.5 / (1 - 0.5) = 1, and -0.5 gives -1.
    float const size = std::fabs(offset);
    return size == 1.0f ? -10000.0f : offset / (1 - size);
}

}  // namespace

// The field of view is the full vertical angle in radians, and near must differ from far. The
// result's w is the input z, so the shifts in row 2 become constant offsets after the divide.
// Depth then runs from 0 to 1: with near 1 and far 101, z = 1 gives 0 and z = 101 gives 101 / 101
// = 1.
TMat4& TMat4::OffsetPerspective(float near, float far, float fov, float aspect, TVec2 const& offset) {
    float const f = std::cos(fov / 2) / std::sin(fov / 2);
    float const depth = far / (far - near);
    *this = TMat4(f / aspect, 0, 0, 0,
                  0, f, 0, 0,
                  projectionShift(offset.x), projectionShift(offset.y), depth, 1,
                  0, 0, -near * far / (far - near), 0);
    return *this;
}

// Takes w as 1 and drops the resulting w, so projections that need the divide must use the TVec4
// form.
TVec3 operator*(TVec3 const& v, TMat4 const& m) {
    float r[3];
    for (int j = 0; j < 3; ++j) r[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + m.m[3][j];
    return TVec3(r[0], r[1], r[2]);
}

TVec4 operator*(TVec4 const& v, TMat4 const& m) {
    float r[4];
    for (int j = 0; j < 4; ++j) r[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + v.w * m.m[3][j];
    return TVec4(r[0], r[1], r[2], r[3]);
}

TMat4 operator*(TMat4 const& a, TMat4 const& b) {
    TMat4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}
