// Integer points and rectangles in window pixels; right and bottom lie just outside.
#pragma once

#include <algorithm>
#include <cstdint>

struct TPoint {
    int32_t x = 0, y = 0;

    TPoint() = default;
    TPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    bool operator==(TPoint const& o) const { return x == o.x && y == o.y; }
    bool operator!=(TPoint const& o) const { return !(*this == o); }
};

struct TRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    TRect() = default;
    TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    // Not normalised: disjoint inputs leave right below left or bottom above top.
    void Intersect(TRect const& a, TRect const& b) {
        left = std::max(a.left, b.left);
        top = std::max(a.top, b.top);
        right = std::min(a.right, b.right);
        bottom = std::min(a.bottom, b.bottom);
    }

    bool operator==(TRect const& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(TRect const& o) const { return !(*this == o); }
    // Whether it holds no pixel; disjoint intersections are empty.
    bool Empty() const { return right <= left || bottom <= top; }
    // Whether the two share a pixel.
    bool Overlaps(TRect const& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};
