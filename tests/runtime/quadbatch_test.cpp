// The quad batch and sprites: corners, texel coordinates, filtering flushes, growth, the 16-bit
// limit and draw areas as the renderer draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "support/glscreen.h"

namespace {

// Queues sprites, free quads and triangle runs, then reads the engine's batch back to check
// vertices, texture coordinates and indices before anything is drawn; only the draw area test
// compares pixels. The batch is global and a quad adds four vertices and two triangles to it. A
// change of filtering, or a quad that would overrun the 16-bit indices, flushes it and starts it
// again from zero, so a small triangle count after a draw is the sign of a flush. SetUp ends with
// a flush so that a test starts with an empty queue.
class QuadBatchTest : public GLScreenTest {
protected:
    void SetUp() override
    {
        GLScreenTest::SetUp();
        texture = CTVTexture::Create(64, 64, false);
        ASSERT_TRUE(texture);
        Flush();
    }

    // Vertex i of the last queued quad.
    static TTransformedLitVert const& Corner(int i)
    {
        // There are two vertices per triangle, so the last quad starts at twice the triangle count
        // less 4: with 4 triangles queued that is vertex 4. The reference points into the batch,
        // so read it before drawing again.
        return GetBatchVertices()[2 * GetBatchTriangleCount() - 4 + i];
    }

    std::shared_ptr<CTVTexture> texture;
};

const TColor kWhite(1, 1, 1, 1);

TEST_F(QuadBatchTest, EqualSizesDrawTexelExactAndAChangeFlushes)
{
    unsigned iw = 0, ih = 0;
    texture->GetInternalSize(iw, ih);
    ASSERT_GT(iw, 0u);
    DrawSprite(texture, TRect(0, 0, 32, 16), TRect(10, 20, 42, 36), kWhite, 0, false, false);
    DrawSprite(texture, TRect(0, 0, 32, 16), TRect(50, 20, 82, 36), kWhite, 0, false, false);
    EXPECT_EQ(GetBatchTriangleCount(), 4u);
    EXPECT_FLOAT_EQ(Corner(0).uv.x, 0);
    EXPECT_FLOAT_EQ(Corner(2).uv.x, 32.0f / float(iw));
    EXPECT_FLOAT_EQ(Corner(2).uv.y, 16.0f / float(ih));

    // The target is 33 wide for 32 texels, so the sprite is scaled and drawn bilinear. The filter
    // change flushes the two queued quads, leaving only this one, and its coordinates move half a
    // texel inwards to keep neighbouring texels out.
    DrawSprite(texture, TRect(0, 0, 32, 16), TRect(10, 20, 43, 36), kWhite, 0, false, false);
    EXPECT_EQ(GetBatchTriangleCount(), 2u);
    EXPECT_FLOAT_EQ(Corner(0).uv.x, 0.5f / float(iw));
    EXPECT_FLOAT_EQ(Corner(0).uv.y, 0.5f / float(ih));
    EXPECT_FLOAT_EQ(Corner(2).uv.x, 31.5f / float(iw));
    EXPECT_FLOAT_EQ(Corner(2).uv.y, 15.5f / float(ih));
}

TEST_F(QuadBatchTest, CornersFollowTheOffsetAndTheAngle)
{
    SetDrawingOffset(5.7f, -3.2f);
    DrawSprite(texture, TRect(0, 0, 64, 64), TRect(100, 100, 200, 150), kWhite, 0, false, false);
    // The offset is cut to whole pixels before it is added: (5.7, -3.2) becomes (5, -3), so y is
    // 97. Cutting the sum 96.8 instead would give 96. The corners run top left, bottom left,
    // bottom right, top right.
    const float unrotated[4][2] = {{105, 97}, {105, 147}, {205, 147}, {205, 97}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Corner(i).position.x, unrotated[i][0]) << i;
        EXPECT_FLOAT_EQ(Corner(i).position.y, unrotated[i][1]) << i;
        EXPECT_FLOAT_EQ(Corner(i).position.z, 0.5f);
    }
    SetDrawingOffset(0, 0);
    // The angle is in degrees, unlike the radians that CTVBatch::Draw takes.
    DrawSprite(texture, TRect(0, 0, 64, 64), TRect(100, 100, 200, 150), kWhite, 90, false, false);
    // Turned clockwise about the centre (150, 125): the top-left corner goes to the top right.
    const float turned[4][2] = {{175, 75}, {125, 75}, {125, 175}, {175, 175}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Corner(i).position.x, turned[i][0], 1e-3) << i;
        EXPECT_NEAR(Corner(i).position.y, turned[i][1], 1e-3) << i;
    }
}

// Texture coordinates by screen position of the last quad.
std::map<std::pair<int, int>, std::pair<float, float>> UvByPlace(TTransformedLitVert const* quad)
{
    // The half turn puts the corners in another vertex order, so they are matched by place.
    // Positions are rounded because a rotation leaves small errors that would break the exact
    // keys.
    std::map<std::pair<int, int>, std::pair<float, float>> places;
    for (int i = 0; i < 4; ++i)
        places[{int(std::lround(quad[i].position.x)), int(std::lround(quad[i].position.y))}] = {
            quad[i].uv.x, quad[i].uv.y};
    return places;
}

TEST_F(QuadBatchTest, BothFlipsEqualAHalfTurn)
{
    const TRect src(0, 0, 40, 20), dst(100, 100, 140, 120);
    DrawSprite(texture, src, dst, kWhite, 0, true, true);
    // The coordinates are copied out here because the next draw changes the batch.
    const auto flipped = UvByPlace(&Corner(0));
    DrawSprite(texture, src, dst, kWhite, 180, false, false);
    const auto turned = UvByPlace(&Corner(0));
    ASSERT_EQ(flipped.size(), 4u);
    for (auto const& place : flipped) {
        ASSERT_EQ(turned.count(place.first), 1u);
        // The half turn draws bilinear, the flip exact: compare to within the half texel.
        EXPECT_NEAR(turned.at(place.first).first, place.second.first, 0.5f / 64 + 1e-6);
        EXPECT_NEAR(turned.at(place.first).second, place.second.second, 0.5f / 64 + 1e-6);
    }
}

TEST_F(QuadBatchTest, QuadsGrowTheBatchInOneStepAndStayInOneCall)
{
    // From an empty batch the first quad makes room for 1000 triangles.
    ReleaseBatchData();
    DrawSprite(TRect(0, 0, 1, 1), kWhite);
    const unsigned capacity = GetBatchCapacity();
    EXPECT_EQ(capacity, 1000u);
    // One quad more than the 500 that fit in 1000 triangles, which forces a single growth step.
    const unsigned quads = capacity / 2 + 1;
    for (unsigned i = 1; i < quads; ++i)
        DrawSprite(TRect(0, 0, 1, 1), kWhite);
    EXPECT_EQ(GetBatchTriangleCount(), 2 * quads);
    EXPECT_EQ(GetBatchCapacity(), capacity + 1000);
    unsigned short const* idx = GetBatchIndices();
    // With 501 quads the last one starts at triangle 1000, so its indices begin at 3000 and its
    // first vertex is 2000.
    const unsigned last = 3 * (2 * quads - 2);
    const unsigned b = 2 * (2 * quads - 2);
    const unsigned expected[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(idx[last + i], expected[i]);
}

TEST_F(QuadBatchTest, TriangleRunsAreAppendedWithShiftedIndices)
{
    DrawSprite(TRect(0, 0, 1, 1), kWhite);
    TTransformedLitVert run[4];
    unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 4; ++i)
        run[i].position = TVec3(float(i), 0, 0.5f);
    DrawBatch(run, indices, 2);
    EXPECT_EQ(GetBatchTriangleCount(), 4u);
    // The queued quad holds vertices 0 to 3, so the run's indices move up by 4: its first 0
    // becomes 4 and its last 3 becomes 7.
    EXPECT_EQ(GetBatchIndices()[6], 4);
    EXPECT_EQ(GetBatchIndices()[11], 7);
    EXPECT_FLOAT_EQ(GetBatchVertices()[7].position.x, 3);
}

TEST_F(QuadBatchTest, SixteenBitIndicesNeverWrap)
{
    // 16384 quads use 65536 vertices, and the highest index, 65535, is the last that fits in 16
    // bits. The next quad has to start a new batch at index 0.
    for (int i = 0; i < 16384; ++i)
        DrawSprite(TRect(0, 0, 1, 1), kWhite);
    EXPECT_EQ(GetBatchTriangleCount(), 32768u);
    DrawSprite(TRect(0, 0, 1, 1), kWhite);
    EXPECT_EQ(GetBatchTriangleCount(), 2u);
    EXPECT_EQ(GetBatchIndices()[0], 0);
}

// The renderer's 2-D projection spans the clip, so the halved vertices land where they were
// drawn: on screen a draw area only clips.
TEST_F(QuadBatchTest, DrawAreaHalvesTheFlushedQuadsAndClipsThem)
{
    const TColor red(1, 0, 0, 1);
    PushDrawArea(TRect(0, 0, 400, 300));
    TRect area;
    GetDrawArea(area);
    EXPECT_EQ(area.right, 400);
    DrawSprite(TRect(350, 250, 450, 350), red);
    DrawSprite(TRect(0, 0, 100, 1200), red);
    // Flushing scales the vertices by area over screen, 400 / 800 and 300 / 600, and leaves them
    // readable: x 350 becomes 175 and y 1200 becomes 600. It has to come while the area is still
    // pushed.
    Flush();
    EXPECT_FLOAT_EQ(GetBatchVertices()[0].position.x, 175);
    EXPECT_FLOAT_EQ(GetBatchVertices()[2].position.y, 175);
    EXPECT_FLOAT_EQ(GetBatchVertices()[5].position.y, 600);
    PopDrawArea();
    struct Case {
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {375, 275, 0xFFFF0000u}, {425, 275, 0xFF000000u}, {375, 325, 0xFF000000u},
        {20, 250, 0xFFFF0000u},  {20, 350, 0xFF000000u},  {150, 100, 0xFF000000u},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.pixel) << c.x << " " << c.y;
    GetDrawArea(area);
    EXPECT_EQ(area.right, 800);
    EXPECT_EQ(area.bottom, 600);
}

TEST_F(QuadBatchTest, FreeQuadsMapTheTextureBySpin)
{
    const TVec2 p0(10, 10), p1(50, 10), p2(50, 30), p3(10, 30);
    DrawQuad(TRect(0, 0, 64, 64), p0, p1, p2, p3, kWhite, texture, 0);
    const float lo = 0.5f / 64, hi = 63.5f / 64;
    EXPECT_FLOAT_EQ(Corner(1).uv.x, hi);
    EXPECT_FLOAT_EQ(Corner(1).uv.y, lo);
    EXPECT_FLOAT_EQ(Corner(3).uv.x, lo);
    EXPECT_FLOAT_EQ(Corner(3).uv.y, hi);
    // Spin 1 goes with points listed the other way round. Vertex 1 is now p3 and vertex 3 is p1,
    // and each point keeps the texel it had with spin 0.
    DrawQuad(TRect(0, 0, 64, 64), p0, p3, p2, p1, kWhite, texture, 1);
    EXPECT_FLOAT_EQ(Corner(1).uv.x, lo);
    EXPECT_FLOAT_EQ(Corner(1).uv.y, hi);
    EXPECT_FLOAT_EQ(Corner(3).uv.x, hi);
    EXPECT_FLOAT_EQ(Corner(3).uv.y, lo);
    EXPECT_FLOAT_EQ(Corner(3).position.x, 50);
}

}  // namespace
