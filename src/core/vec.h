// Float vectors of two to four components, passed by value.
#pragma once

// Plain float vectors that start at zero, widen by appending a component and narrow from four to
// three by dropping w.
struct TVec2 {
    float x = 0, y = 0;

    TVec2() = default;
    TVec2(float x_, float y_) : x(x_), y(y_) {}

    TVec2& operator+=(TVec2 const& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    TVec2 operator-() const { return TVec2(-x, -y); }
};

inline TVec2 operator+(TVec2 const& a, TVec2 const& b) { return TVec2(a.x + b.x, a.y + b.y); }

struct TVec4;

struct TVec3 {
    float x = 0, y = 0, z = 0;

    TVec3() = default;
    TVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    TVec3(TVec2 const& v, float z_) : x(v.x), y(v.y), z(z_) {}
    // Implicit, so a TVec4 fits where a TVec3 is expected; there is no division by w: (2, 4, 6, 2)
    // gives (2, 4, 6).
    TVec3(TVec4 const& v);

    TVec3 operator-() const { return TVec3(-x, -y, -z); }
};

struct TVec4 {
    float x = 0, y = 0, z = 0, w = 0;

    TVec4() = default;
    TVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    TVec4(TVec3 const& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
};

// Defined after TVec4 because it reads that type's members.
inline TVec3::TVec3(TVec4 const& v) : x(v.x), y(v.y), z(v.z) {}
