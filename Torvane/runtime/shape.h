// Path shapes: polylines of straight segments, read from ".path" files or built piece by piece.
#pragma once

#include <vector>

#include "core/vec.h"

struct fSegment {
    TVec2 start;
    TVec2 end;

    fSegment() = default;
    fSegment(TVec2 const& s, TVec2 const& e) : start(s), end(e) {}
};

class CTVShape {
public:
    CTVShape() = default;

    // A file that cannot be opened or read whole leaves the shape as it was; fewer than two
    // points give a shape without segments.
    void LoadFromFile(char const* name);
    // Appends a copy and returns its index.
    unsigned AddSegment(fSegment const& s);
    unsigned GetSegmentCount() const { return unsigned(mSegments.size()); }
    // A zero segment when i is out of range.
    fSegment GetSegment(unsigned i) const;
    // out = start + (end - start) * t of segment i; unchanged when i is out of range.
    void GetPosition(unsigned i, float t, TVec2& out) const;
    // 0 when i is out of range.
    float GetSegmentLength(unsigned i) const;
    float GetLongestLength() const { return mLongest; }

private:
    void Replace(std::vector<TVec2> const& points);

    std::vector<fSegment> mSegments;
    std::vector<float> mLengths;
    float mLongest = 0;
};
