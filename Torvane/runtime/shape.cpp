// Path shapes: segment lengths kept as segments arrive, so following a path costs one division.
#include "Torvane/runtime/shape.h"

#include <cmath>
#include <cstdint>

#include "files/ksfile.h"

namespace {

// Holds a path as straight segments with their lengths measured once on arrival. Loading reads
// points into a temporary list and replaces the segments only if the whole file was read. Replace
// goes through AddSegment, which keeps the lengths and the longest length in step, and the getters
// then answer by segment index.
constexpr unsigned kGrowth = 8;

float Length(fSegment const& s)
{
    const float dx = s.start.x - s.end.x, dy = s.start.y - s.end.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Four little-endian bytes; false on a short read.
bool ReadWord(TFile* file, uint32_t& out)
{
    unsigned char b[4];
    if (ks_read(file, b, 4) != 4)
        return false;
    // The bytes 2C 01 00 00 give 300, whatever the machine's own byte order.
    out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

// The count is not trusted: points are read one by one until the count or the file runs out.
bool ReadPoints(TFile* file, std::vector<TVec2>& points)
{
    uint32_t count = 0;
    if (!ReadWord(file, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t x = 0, y = 0;
        if (!ReadWord(file, x) || !ReadWord(file, y))
            return false;
        // Going through int32_t keeps negative coordinates: FF FF FF FF becomes -1.
        points.push_back(TVec2(float(int32_t(x)), float(int32_t(y))));
    }
    return true;
}

}  // namespace

void CTVShape::LoadFromFile(char const* name)
{
    TFile* file = ks_open(name, eFileReadBinary);
    if (!file)
        return;
    std::vector<TVec2> points;
    const bool whole = ReadPoints(file, points);
    ks_close(file);
    if (whole)
        Replace(points);
}

void CTVShape::Replace(std::vector<TVec2> const& points)
{
    mSegments.clear();
    mLengths.clear();
    mLongest = 0;
    // Each point is joined to the one before, so four points give three segments, and an empty
    // list skips the loop.
    for (size_t i = 1; i < points.size(); ++i)
        AddSegment(fSegment(points[i - 1], points[i]));
}

unsigned CTVShape::AddSegment(fSegment const& s)
{
    if (mSegments.size() == mSegments.capacity()) {
        mSegments.reserve(mSegments.size() + kGrowth);
        mLengths.reserve(mSegments.size() + kGrowth);
    }
    // Both vectors grow together, so index i means the same segment in each.
    mSegments.push_back(s);
    mLengths.push_back(Length(s));
    if (mLengths.back() > mLongest)
        mLongest = mLengths.back();
    return unsigned(mSegments.size() - 1);
}

fSegment CTVShape::GetSegment(unsigned i) const
{
    return i < mSegments.size() ? mSegments[i] : fSegment();
}

void CTVShape::GetPosition(unsigned i, float t, TVec2& out) const
{
    if (i >= mSegments.size())
        return;
    const fSegment& s = mSegments[i];
    // t is not clamped: from (0, 0) to (100, 50), 0.25 gives (25, 12.5) and 1.5 lands beyond the
    // end.
    out = TVec2(s.start.x + (s.end.x - s.start.x) * t, s.start.y + (s.end.y - s.start.y) * t);
}

float CTVShape::GetSegmentLength(unsigned i) const
{
    return i < mLengths.size() ? mLengths[i] : 0.0f;
}
