// Sprite sheets: the grid from picture, pattern size and used area, frame sources, colours and
// cross-fading, as queued on the quad batch.
#include "Torvane/runtime/ctvanimation.h"

#include <gtest/gtest.h>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "support/glscreen.h"

namespace {

// Cuts a 400 x 100 picture into frames and checks what painting them puts on the quad batch; no
// pixels are read back. The fixture makes the picture and flushes, so a test starts with an empty
// batch. A test then sets up a CTVAnimation, paints, and reads the queued vertices back through
// Corner, SourceLeft and SourceTop. The batch is shared and grows until the next flush, so a test
// that paints more than once either indexes the quads in paint order or flushes in between.
class CTVAnimationTest : public GLScreenTest {
protected:
    void SetUp() override
    {
        GLScreenTest::SetUp();
        picture = CTVTexture::Create(400, 100, false);
        ASSERT_TRUE(picture);
        // Texture coordinates are fractions of the internal size, which need not be 400 x 100, so
        // the helpers multiply by iw and ih to get back to picture pixels.
        picture->GetInternalSize(iw, ih);
        Flush();
    }

    // Quads queued since the last flush.
    static unsigned Quads() { return GetBatchTriangleCount() / 2; }
    // A quad takes four vertices in a row, so quad 1 starts at vertex 4. Corner 0 is the top left
    // and corner 2 the bottom right.
    static TTransformedLitVert const& Corner(unsigned quad, int i) { return GetBatchVertices()[4 * quad + i]; }
    // The source's top-left corner of a quad, in texture pixels (drawn at its own size, so texel-exact).
    float SourceLeft(unsigned quad) const { return Corner(quad, 0).uv.x * float(iw); }
    float SourceTop(unsigned quad) const { return Corner(quad, 0).uv.y * float(ih); }

    std::shared_ptr<CTVTexture> picture;
    unsigned iw = 0, ih = 0;
};

// The area is x, y, width and height, as SetUsedArea takes them; count, width and height are the
// expected answers.
struct GridCase {
    char const* what;
    float patternWidth, patternHeight;
    unsigned area[4];
    unsigned count, width, height;
};

TEST_F(CTVAnimationTest, GridFromPatternSizeAndUsedArea)
{
    // Whole frames only are counted: 400 / 150 gives 2. With x 250 and width 500 the area is cut
    // to 150, which holds one frame of 100, and a single frame answers 400 x 100. With x 100 and
    // width 0 the count is 4, not 3, as the offset is not taken off the width.
    const GridCase cases[] = {
        {"four square frames", 100, 0, {0, 0, 0, 0}, 4, 100, 100},
        {"the rest of 400 / 150 is never shown", 150, 0, {0, 0, 0, 0}, 2, 150, 100},
        {"wider than the picture is cut to it", 500, 0, {0, 0, 0, 0}, 1, 400, 100},
        {"one frame answers the picture's size", 300, 0, {0, 0, 0, 0}, 1, 400, 100},
        {"lower half in 100 x 50 frames", 100, 50, {0, 50, 0, 50}, 4, 100, 50},
        {"used area cut at the picture's edge", 100, 0, {250, 0, 500, 0}, 1, 400, 100},
        {"a zero width from an offset is the picture's width", 100, 0, {100, 0, 0, 0}, 4, 100, 100},
        {"a zero height from an offset is the picture's height", 100, 50, {0, 50, 0, 0}, 8, 100, 50},
        {"whole sheet is one frame", 0, 0, {0, 0, 0, 0}, 1, 400, 100},
    };
    for (GridCase const& c : cases) {
        // The grid must come out the same whether the picture arrives before or after the sizes,
        // so a setter may not rely on the picture being there already.
        for (bool pictureFirst : {true, false}) {
            CTVAnimation sheet;
            if (pictureFirst)
                sheet.SetImage(picture);
            sheet.SetPatternWidth(c.patternWidth);
            sheet.SetPatternHeight(c.patternHeight);
            sheet.SetUsedArea(c.area[0], c.area[1], c.area[2], c.area[3]);
            if (!pictureFirst)
                sheet.SetImage(picture);
            EXPECT_EQ(sheet.GetPatternCount(), c.count) << c.what << (pictureFirst ? "" : ", picture last");
            EXPECT_EQ(sheet.GetWidth(), c.width) << c.what;
            EXPECT_EQ(sheet.GetHeight(), c.height) << c.what;
        }
    }
}

TEST_F(CTVAnimationTest, WithoutAPictureOrSizeThereIsNoGridAndNothingDraws)
{
    CTVAnimation sheet;
    sheet.SetPatternWidth(100);
    EXPECT_EQ(sheet.GetPatternCount(), 0u);
    EXPECT_EQ(sheet.GetWidth(), 0u);
    sheet.Paint(0, 0, 10, 10, 0, 0, 0, 0.0f, false, false);

    // A picture of no size (a missing atlas page) has a zero pattern: no division, no frames.
    sheet.SetImage(std::make_shared<CTVTexture>());
    EXPECT_EQ(sheet.GetPatternCount(), 0u);
    sheet.Paint(0, 0, 10, 10, 0.5f, 0, 0, 0.0f, false, false);

    sheet.SetImage(picture);
    sheet.SetPatternWidth(100);
    // Valid frames are 0 to 3, so 4 is the first one past the end.
    for (int frame : {-1, 4, 1000})
        sheet.Paint(0, 0, 10, 10, frame, 0, 0, 0.0f, false, false);
    // 1e30 does not fit an int, so the range has to be checked before the frame number is
    // converted.
    for (float frame : {-1.5f, 4.0f, 1e30f})
        sheet.PaintAlpha(1, 0, 0, 10, 10, frame, 0, 0, 0.0f, false, false);
    EXPECT_EQ(Quads(), 0u);
}

TEST_F(CTVAnimationTest, FramesRunRowByRowInsideTheUsedArea)
{
    CTVAnimation sheet;
    sheet.SetImage(picture);
    sheet.SetUsedArea(0, 50, 0, 50);
    sheet.SetPatternWidth(100);
    sheet.SetPatternHeight(25);
    ASSERT_EQ(sheet.GetPatternCount(), 8u);
    for (int frame = 0; frame < 8; ++frame)
        sheet.Paint(0, 0, 100, 25, frame, 0, 0, 0.0f, false, false);
    ASSERT_EQ(Quads(), 8u);
    // Four columns of 100 and two rows of 25: frame 5 is column 1, row 1, so its source starts at
    // x 100, y 50 + 25 = 75.
    for (unsigned q = 0; q < 8; ++q) {
        EXPECT_FLOAT_EQ(SourceLeft(q), float(100 * (q % 4))) << q;
        EXPECT_FLOAT_EQ(SourceTop(q), float(50 + 25 * (q / 4))) << q;
    }

    // Lower right quarter of frame 5: x 150 to 200, y trunc(50 + 25 + 12.5) = 87 to 99.5, cut to
    // whole units; drawn scaled, so inset half a texel.
    Flush();
    sheet.PaintPatternSub(0, 0, 50, 13, 5, 0.5f, 0.5f, 1.0f, 1.0f, 0, 0, 0.0f, false, false);
    ASSERT_EQ(Quads(), 1u);
    EXPECT_FLOAT_EQ(SourceLeft(0), 150.5f);
    EXPECT_FLOAT_EQ(SourceTop(0), 87.5f);
    EXPECT_FLOAT_EQ(Corner(0, 2).uv.x * float(iw), 199.5f);
    // The height 12.5 is cut to 12, so the source ends at 87 + 12 = 99, and half a texel less is
    // 98.5.
    EXPECT_FLOAT_EQ(Corner(0, 2).uv.y * float(ih), 98.5f);
}

TEST_F(CTVAnimationTest, FrameBlendingFadesIntoTheNextFrameAndWraps)
{
    CTVAnimation sheet;
    sheet.SetImage(picture);
    sheet.SetPatternWidth(100);
    sheet.SetColor(1, 1, 1, 0.8f);
    struct {
        float frame;
        bool blending;
        unsigned quads;
        float secondLeft;
        unsigned char secondAlpha;
    } const cases[] = {
        {2.25f, true, 2, 300, static_cast<unsigned char>(0.8f * 0.25f * 255)},
        {3.5f, true, 2, 0, static_cast<unsigned char>(0.8f * 0.5f * 255)},
        {3.5f, false, 1, 0, 0},
        {2.0f, true, 1, 0, 0},
    };
    for (auto const& c : cases) {
        Flush();
        sheet.SetFrameBlending(c.blending);
        sheet.Paint(0, 0, 100, 100, c.frame, 0, 0, 0.0f, false, false);
        ASSERT_EQ(Quads(), c.quads) << c.frame;
        EXPECT_FLOAT_EQ(SourceLeft(0), float(100 * int(c.frame))) << c.frame;
        EXPECT_EQ(Corner(0, 0).diffuse.Alpha(), static_cast<unsigned char>(0.8f * 255)) << c.frame;
        if (c.quads == 2) {
            EXPECT_FLOAT_EQ(SourceLeft(1), c.secondLeft) << c.frame;
            EXPECT_EQ(Corner(1, 0).diffuse.Alpha(), c.secondAlpha) << c.frame;
        }
    }
    // The own alpha comes back after a blended paint.
    Flush();
    // A blended paint uses a reduced alpha for its second quad; this plain paint of frame 1 shows
    // that the reduced value did not stick.
    sheet.Paint(0, 0, 100, 100, 1, 0, 0, 0.0f, false, false);
    EXPECT_EQ(Corner(0, 0).diffuse.Alpha(), static_cast<unsigned char>(0.8f * 255));
}

TEST_F(CTVAnimationTest, ColoursAreClampedAndPaintAlphaReplacesTheOwnAlpha)
{
    CTVAnimation sheet;
    sheet.SetImage(picture);
    sheet.SetColor(2, 0.5f, -1, 0.25f);
    // PaintAlpha goes first so that the Paint after it also proves the own alpha of 0.25 was left
    // alone.
    sheet.PaintAlpha(3, 0, 0, 400, 100, 0, 0, 0, 0.0f, false, false);
    sheet.Paint(0, 0, 400, 100, 0, 0, 0, 0.0f, false, false);
    ASSERT_EQ(Quads(), 2u);
    // Channels are clamped to 0 to 1 and then truncated: 2 becomes 255, 0.5 * 255 = 127.5 becomes
    // 127, and -1 becomes 0. The passed alpha of 3 is clamped as well, to 255.
    EXPECT_EQ(Corner(0, 0).diffuse, TColor32(255, 127, 0, 255));
    // The own alpha: 0.25 * 255 = 63.75, truncated to 63.
    EXPECT_EQ(Corner(1, 0).diffuse, TColor32(255, 127, 0, 63));
}

TEST_F(CTVAnimationTest, CornerPaintTakesFractionsTopLeftBottomRightAndMirrors)
{
    CTVAnimation sheet;
    sheet.SetImage(picture);
    sheet.SetPatternWidth(100);
    for (bool flipX : {false, true}) {
        Flush();
        // The four points run clockwise from the top left. The fractions after them start with the
        // top, so 0, 0.5, 1, 1 means the full height and the right half; reading them as left
        // first would give the lower half.
        sheet.Paint(10.0f, 10.0f, 60.0f, 10.0f, 60.0f, 60.0f, 10.0f, 60.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1, 0, 0, 0,
                    flipX, false);
        ASSERT_EQ(Quads(), 1u);
        // Frame 1's right half: texture x 150 to 200, its ends swapped when mirrored (each moved half
        // a texel towards the other).
        EXPECT_FLOAT_EQ(Corner(0, 0).uv.x * float(iw), flipX ? 200.5f : 150.5f) << flipX;
        // Corner 0 gets plus half a texel and corner 2 minus half, whichever end of the source it
        // shows: 150.5 and 199.5 plain, 200 + 0.5 and 150 - 0.5 mirrored.
        EXPECT_FLOAT_EQ(Corner(0, 2).uv.x * float(iw), flipX ? 149.5f : 199.5f) << flipX;
        // Mirroring swaps the texture ends only; the quad stays where it was.
        EXPECT_FLOAT_EQ(Corner(0, 2).position.x, 60);
    }
}

}  // namespace
