// Path shapes: ".path" files whole, short and lying about their count, and segments added by hand.
#include "Torvane/runtime/shape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "files/file.h"

namespace {

// Builds path files in memory, loads them into a CTVShape and checks the segments, their lengths
// and the longest length. A file is a 32-bit point count followed by x and y pairs, lowest byte
// first, and each point after the first closes a segment that starts at the one before. PathFile
// takes the count apart from the coordinates so that the two can disagree. A file must be
// registered through AddPathFile before LoadFromFile can find it by name.
std::vector<uint8_t> PathFile(uint32_t count, std::initializer_list<int32_t> coordinates)
{
    std::vector<uint8_t> bytes;
    auto put = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    };
    put(count);
    for (int32_t c : coordinates)
        put(uint32_t(c));
    return bytes;
}

// Memory files point at the caller's bytes, so every file made here is kept.
void AddPathFile(std::string const& name, std::vector<uint8_t> bytes)
{
    static std::vector<std::vector<uint8_t>> kept;
    // When the outer vector grows, the inner ones are moved and keep their heap buffers, so
    // pointers registered earlier stay valid.
    kept.push_back(std::move(bytes));
    TFile::AddMemoryFile(name.c_str(), kept.back().data(), unsigned(kept.back().size()));
}

TEST(CTVShapeTest, LoadsPointsIntoJoinedSegments)
{
    AddPathFile("three.path", PathFile(3, {0, 0, 30, 40, 30, 100}));
    CTVShape shape;
    shape.LoadFromFile("three.path");
    ASSERT_EQ(shape.GetSegmentCount(), 2u);
    // From (0, 0) to (30, 40) is a 3-4-5 triangle times ten, hence 50.
    EXPECT_FLOAT_EQ(shape.GetSegmentLength(0), 50);
    EXPECT_FLOAT_EQ(shape.GetSegmentLength(1), 60);
    EXPECT_FLOAT_EQ(shape.GetLongestLength(), 60);
    EXPECT_FLOAT_EQ(shape.GetSegment(1).start.x, 30);
    EXPECT_FLOAT_EQ(shape.GetSegment(1).start.y, 40);
    EXPECT_FLOAT_EQ(shape.GetSegment(1).end.y, 100);

    AddPathFile("negative.path", PathFile(2, {-5, -7, 1, 1}));
    shape.LoadFromFile("negative.path");
    ASSERT_EQ(shape.GetSegmentCount(), 1u);
    EXPECT_FLOAT_EQ(shape.GetSegment(0).start.x, -5);
    EXPECT_FLOAT_EQ(shape.GetSegment(0).start.y, -7);
    // Loading replaces the old segments, and the longest length falls from 60 to 10, so it is
    // worked out afresh.
    EXPECT_FLOAT_EQ(shape.GetLongestLength(), 10);
}

TEST(CTVShapeTest, BadFilesFailCleanly)
{
    struct {
        char const* name;
        std::vector<uint8_t> bytes;
        unsigned segments;  // 1: the shape kept its old segment
    } const cases[] = {
        {"empty.path", {}, 1},
        {"short-count.path", {2, 0}, 1},
        {"no-points.path", PathFile(0, {}), 0},
        {"one-point.path", PathFile(1, {5, 5}), 0},
        {"short-points.path", PathFile(3, {0, 0, 10, 10}), 1},
        {"half-point.path", PathFile(2, {0, 0, 10}), 1},
        {"huge-count.path", PathFile(0xFFFFFFFFu, {0, 0, 10, 10}), 1},
        {"no/such.path", {}, 1},
    };
    for (auto const& c : cases) {
        if (std::string(c.name) != "no/such.path")
            AddPathFile(c.name, c.bytes);
        CTVShape shape;
        // The old segment has length 5, so count and longest length together show whether the load
        // touched the shape.
        shape.AddSegment(fSegment(TVec2(0, 0), TVec2(3, 4)));
        shape.LoadFromFile(c.name);
        EXPECT_EQ(shape.GetSegmentCount(), c.segments) << c.name;
        EXPECT_FLOAT_EQ(shape.GetLongestLength(), c.segments ? 5.0f : 0.0f) << c.name;
    }
}

TEST(CTVShapeTest, SegmentsAddedByHandAndOutOfRangeQueries)
{
    CTVShape shape;
    EXPECT_EQ(shape.AddSegment(fSegment(TVec2(0, 0), TVec2(0, 10))), 0u);
    EXPECT_EQ(shape.AddSegment(fSegment(TVec2(0, 10), TVec2(0, 5))), 1u);
    for (unsigned i = 0; i < 20; ++i)
        shape.AddSegment(fSegment(TVec2(0, 0), TVec2(float(i), 0)));
    EXPECT_EQ(shape.GetSegmentCount(), 22u);
    // The loop adds lengths 0 to 19, and the last one beats the 10 of the first segment.
    EXPECT_FLOAT_EQ(shape.GetLongestLength(), 19);
    EXPECT_FLOAT_EQ(shape.GetSegmentLength(1), 5);

    TVec2 p(-1, -1);
    shape.GetPosition(1, 0.5f, p);
    // Halfway from y 10 to y 5.
    EXPECT_FLOAT_EQ(p.y, 7.5f);
    shape.GetPosition(0, 1.5f, p);  // fractions are not clamped
    EXPECT_FLOAT_EQ(p.y, 15);
    shape.GetPosition(22, 0.5f, p);
    // Index 22 is one past the end: the call leaves p as it was, while the queries below return
    // zeros.
    EXPECT_FLOAT_EQ(p.y, 15);
    EXPECT_FLOAT_EQ(shape.GetSegment(22).end.x, 0);
    EXPECT_FLOAT_EQ(shape.GetSegmentLength(22), 0);
}

}  // namespace
