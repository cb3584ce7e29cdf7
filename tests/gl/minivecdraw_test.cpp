/*
 * Draws vector glyph programs with TKsMiniVecDraw and checks the resulting pixels, mostly through
 * the alpha channel of a 128 by 128 texture. A second, much simpler renderer supplies expected
 * values for font glyphs: Contours turns a program into polygons, ReferenceCount tests sixteen
 * points per pixel against them, and CountFromAlpha turns a drawn alpha back into a sample count
 * for comparison. The remaining tests draw small hand-made boxes whose covered pixels can be
 * worked out by hand. Drawing runs in the order Start, SetColor, Draw, Stop, and pixels are read
 * after Stop.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "glfixture.h"
#include "graphics/texture.h"
#include "support/mvecbuilder.h"
#include "text/minivecdraw.h"
#include "text/mvecfont.h"

namespace {

// Side of the square target in pixels, and also the row stride of the vectors that Alphas returns.
const int kSize = 128;

// One contour as parallel coordinate lists. Edges join neighbouring points only, so a contour is
// closed only if its program returns to the first point.
struct Polygon {
    std::vector<float> x, y;
};

// The program's contours in font units, curves split into the three chords the rasteriser uses.
std::vector<Polygon> Contours(unsigned char const* p, std::size_t size) {
    std::vector<Polygon> contours;
    // Coordinates are signed 16-bit, low byte first, in 128ths of a font unit: bytes 0 and 10 give
    // 2560 / 128 = 20.
    auto read = [&](std::size_t at) { return float(int16_t(p[at] | (p[at + 1] << 8))) / 128; };
    float px = 0, py = 0;
    for (std::size_t i = 0; i < size;) {
        uint8_t op = p[i++];
        // Opcode 2 carries one operand byte, which has no effect on the shape and is stepped over.
        if (op == 2) {
            ++i;
        } else if (op == 4 || op == 5) {
            // Opcode 4 opens a contour and 5 extends the current one. A program must therefore
            // reach a 4 before its first 5 or 6, because back() needs an existing contour.
            px = read(i), py = read(i + 2);
            if (op == 4) contours.emplace_back();
            contours.back().x.push_back(px);
            contours.back().y.push_back(py);
            i += 4;
        } else if (op == 6) {
            // A quadratic curve from the current point. From (0, 0) with control (3, 0) and end
            // (3, 3), the first chord ends at x = 4/3 + 1/3 = 5/3 and y = 1/3.
            float cx = read(i), cy = read(i + 2), x = read(i + 4), y = read(i + 6);
            for (float t : {1.0f / 3, 2.0f / 3, 1.0f}) {
                float u = 1 - t;
                contours.back().x.push_back(u * u * px + 2 * u * t * cx + t * t * x);
                contours.back().y.push_back(u * u * py + 2 * u * t * cy + t * t * y);
            }
            // The current point moves only after the loop, since all three chord ends are computed
            // from the curve's start.
            px = x, py = y;
            i += 8;
        } else {
            // Any other opcode ends the walk, the closing 8 included.
            break;
        }
    }
    return contours;
}

bool InsideEvenOdd(std::vector<Polygon> const& contours, float x, float y) {
    bool inside = false;
    for (Polygon const& c : contours)
        for (std::size_t i = 0; i + 1 < c.x.size(); ++i) {
            float x0 = c.x[i], y0 = c.y[i], x1 = c.x[i + 1], y1 = c.y[i + 1];
            // An edge covers rows above its low y up to and including its high y. A vertex shared
            // by two edges is thus not counted twice, and a horizontal edge never passes, which
            // keeps the division below away from zero. For a box from y 0 to 1, a sample at 0 is
            // outside and one at 1 is inside.
            if ((y0 < y && y <= y1) || (y1 < y && y <= y0))
                if (x0 + (y - y0) / (y1 - y0) * (x1 - x0) < x) inside = !inside;
        }
    return inside;
}

// Samples per pixel of a 4 x 4 grid on quarter-pixel rows and quarter centres, as the rasteriser samples.
int ReferenceCount(std::vector<Polygon> const& contours, int column, int row, int phaseX, int phaseY, float scale) {
    int count = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            // Positions are in quarter pixels, and scale is quarters per font unit. Taking the
            // phase off the sample equals moving the glyph right by it: column 2, sx 1, phase 3
            // gives 8 + 1 + 0.5 - 3 = 6.5.
            float qx = float(4 * column + sx) + 0.5f - float(phaseX);
            // Rows get no half-quarter offset, so a sample can fall exactly on an edge's end,
            // where the half-open rule of InsideEvenOdd decides.
            float qy = float(4 * row + sy - phaseY);
            count += InsideEvenOdd(contours, qx / scale, qy / scale);
        }
    return count;
}

// Inverts the alpha that white at full opacity gets from a sample count: 1 gives 4080 >> 8 = 15, 8
// gives 127 and 16 gives 255. An alpha that no count produces returns -1, which the caller must
// treat as an error.
int CountFromAlpha(int alpha) {
    for (int c = 1; c <= 16; ++c)
        if (((16 * c) * 255) >> 8 == alpha) return c;
    return alpha == 0 ? 0 : -1;
}

// Gives each test its own font and the helpers to draw into a new texture and read it back.
class MiniVecDrawTest : public GLTest {
protected:
    std::shared_ptr<TTexture> Target() { return TTexture::Create(kSize, kSize, true); }

    // Alpha channel of the whole target after drawing.
    std::vector<int> Alphas(TTexture& texture) {
        // The pitch from Lock counts pixels, as it indexes TColor32 directly. The copy drops any
        // row padding, so callers index with y * kSize + x.
        std::vector<int> out(kSize * kSize);
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        EXPECT_TRUE(texture.Lock(&pixels, &pitch));
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) out[std::size_t(y * kSize + x)] = pixels[std::size_t(y) * pitch + x].Alpha();
        texture.Unlock();
        return out;
    }

    std::vector<int> DrawGlyph(TKsMiniVecDraw& draw, unsigned char const* program, std::size_t size, int x, int y,
                               int qx, int qy) {
        // The target is new on each call while the draw object belongs to the caller, so cached
        // runs, scale and outline settings carry over between calls but pixels do not. Opaque
        // white makes the alpha a pure measure of coverage.
        std::shared_ptr<TTexture> target = Target();
        draw.mCopyPixels = 1;
        draw.Start(float(x), float(y), target);
        draw.SetColor(1, TColor(1, 1, 1, 1), 1.0f);
        draw.Draw(program, size, qx, qy);
        draw.Stop();
        return Alphas(*target);
    }

    // The lambda runs at once and hands TMvecFont a heap copy of the default font. The fixture
    // keeps no pointer to that buffer itself.
    std::unique_ptr<TMvecFont> font{[] {
        auto* copy = new unsigned char[kDefaultFontSize];
        std::memcpy(copy, kDefaultFont, kDefaultFontSize);
        return new TMvecFont(copy, kDefaultFontSize);
    }()};
};

// Compares every pixel of the target with the reference for several glyphs, scales and
// quarter-pixel phases. The scales lie on both sides of one quarter per font unit.
TEST_F(MiniVecDrawTest, CoverageMatchesAnEvenOddSupersampledReference) {
    struct Case {
        unsigned long code;
        float scale;
        int qx, qy;
    } const cases[] = {
        {'O', 0.6f, 0, 0}, {'a', 0.6f, 1, 3}, {'g', 0.45f, 2, 1}, {'&', 0.8f, 3, 2},
        {'W', 0.3f, 1, 1}, {231, 0.6f, 0, 2}, {'@', 0.5f, 2, 2}, {'e', 1.2f, 3, 0},
    };
    for (Case const& c : cases) {
        int index = font->GetGlyphIndex(c.code);
        ASSERT_GE(index, 0);
        TKsMiniVecDraw draw;
        draw.mScaleX = draw.mScaleY = c.scale;
        // The reference is evaluated relative to this origin, so the same numbers must be used for
        // drawing and for the column and row passed to ReferenceCount.
        int originX = 10, originY = 90;
        std::vector<int> alphas =
            DrawGlyph(draw, font->GetGlyphData(index), font->GetGlyphDataSize(index), originX, originY, c.qx, c.qy);
        std::vector<Polygon> contours = Contours(font->GetGlyphData(index), font->GetGlyphDataSize(index));
        int covered = 0, offByOne = 0, worse = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                int expected = ReferenceCount(contours, x - originX, y - originY, c.qx, c.qy, c.scale);
                int actual = CountFromAlpha(alphas[std::size_t(y * kSize + x)]);
                covered += expected > 0;
                int diff = std::abs(actual - expected);
                offByOne += diff == 1;
                // The separate test for a negative count is needed because -1 against an expected
                // 0 differs by only 1 and would otherwise pass as a rounding difference.
                worse += diff > 1 || actual < 0;
            }
        // Keeps a glyph that draws nothing, in both renderers, from passing.
        EXPECT_GT(covered, 20) << c.code;
        EXPECT_EQ(worse, 0) << c.code;
        // Rounding may shift one sample in at most one of fifty covered pixels. The division is
        // integral, so 149 covered pixels allow 2 such differences and fewer than 50 allow none.
        EXPECT_LE(offByOne, covered / 50) << c.code;
    }
}

// Uses one draw object throughout, with the same program pointer, and watches its run count: a
// count that stays put means a replay, a count that grows means new scan conversion.
TEST_F(MiniVecDrawTest, SpanCacheReplaysIdenticalOutput) {
    int index = font->GetGlyphIndex('R');
    unsigned char const* program = font->GetGlyphData(index);
    std::size_t size = font->GetGlyphDataSize(index);
    TKsMiniVecDraw draw;
    draw.mScaleX = draw.mScaleY = 0.5f;
    std::vector<int> first = DrawGlyph(draw, program, size, 20, 80, 1, 2);
    std::size_t runs = draw.GetCachedRunCount();
    // Requires a real set of runs, so that the equal counts below do not come from an empty cache.
    EXPECT_GT(runs, 10u);
    std::vector<int> again = DrawGlyph(draw, program, size, 20, 80, 1, 2);
    EXPECT_EQ(draw.GetCachedRunCount(), runs);
    EXPECT_EQ(again, first);
    // Another phase is scan-converted anew; another scale too.
    DrawGlyph(draw, program, size, 20, 80, 2, 2);
    std::size_t afterPhase = draw.GetCachedRunCount();
    EXPECT_GT(afterPhase, runs);
    draw.mScaleX = 0.55f;
    DrawGlyph(draw, program, size, 20, 80, 2, 2);
    EXPECT_GT(draw.GetCachedRunCount(), afterPhase);
}

TEST_F(MiniVecDrawTest, CoverageLevelsGiveTheirAlpha) {
    // Four quarters per font unit: a unit box covers one pixel, a quarter-unit box one sample. Rows
    // sample below an edge's top, so boxes start a quarter above the pixel.
    std::vector<uint8_t> whole = ProgramBuilder().Rect(0, -0.25f, 1, 0.75f).End();
    // At scale 4 this box spans quarter rows -1 to 0 and quarter columns 0 to 1, so only the
    // sample in row 0, column 0 lies inside.
    std::vector<uint8_t> sample = ProgramBuilder().Rect(0, -0.25f, 0.25f, 0).End();
    TKsMiniVecDraw draw;
    draw.mScaleX = draw.mScaleY = 4;
    std::shared_ptr<TTexture> target = Target();
    draw.mCopyPixels = 1;
    draw.Start(10, 10, target);
    draw.SetColor(1, TColor(1, 1, 1, 1), 200.0f / 255);
    draw.Draw(whole.data(), whole.size(), 0, 0);
    // The offset is in quarters: 16 moves the box four pixels right, from column 10 to column 14.
    draw.Draw(sample.data(), sample.size(), 16, 0);
    draw.Stop();
    std::vector<int> alphas = Alphas(*target);
    EXPECT_EQ(alphas[10 * kSize + 10], 200);
    // One sample weighs 16 of 256, so the alpha is 3200 >> 8 = 12. The full pixel above gets 256 *
    // 200 >> 8 = 200.
    EXPECT_EQ(alphas[10 * kSize + 14], (16 * 200) >> 8);
    EXPECT_EQ(alphas[10 * kSize + 11], 0);
    EXPECT_EQ(alphas[11 * kSize + 10], 0);
}

// Draws two different boxes in a row and expects each to show its own shape, with no runs kept for
// either.
TEST_F(MiniVecDrawTest, BoxesBuiltAtOneAddressAreNotReplayedFromTheCache) {
    std::shared_ptr<TTexture> target = Target();
    TKsMiniVecDraw draw;
    draw.mScaleX = draw.mScaleY = 4;
    draw.mCopyPixels = 1;
    draw.Start(10, 10, target);
    draw.SetColor(1, TColor(1, 1, 1, 1), 1.0f);
    // The offset of -1 quarter lifts the box so that its rows fill whole pixels, for the same
    // reason as the raised boxes above: a row exactly on the top edge is not covered.
    TKsMiniVecDraw::DrawBox(&draw, 0, 0, 2, 2, 0, -1);
    // 39 quarters are ten pixels less the same one quarter, so this box fills row 20 only, in
    // columns 10 to 14.
    TKsMiniVecDraw::DrawBox(&draw, 0, 0, 5, 1, 0, 39);
    draw.Stop();
    EXPECT_EQ(draw.GetCachedRunCount(), 0u);
    std::vector<int> alphas = Alphas(*target);
    EXPECT_EQ(alphas[11 * kSize + 11], 255);
    EXPECT_EQ(alphas[11 * kSize + 12], 0);
    EXPECT_EQ(alphas[20 * kSize + 14], 255);
    EXPECT_EQ(alphas[21 * kSize + 14], 0);
}

// A program holding just the closing opcode still leaves one run in the cache, so a count of 1
// does not mean that something was drawn.
TEST_F(MiniVecDrawTest, EmptyProgramRecordsOnlyTheClosingRun) {
    unsigned char const empty[] = {8};
    TKsMiniVecDraw draw;
    std::vector<int> alphas = DrawGlyph(draw, empty, sizeof empty, 5, 5, 0, 0);
    EXPECT_EQ(draw.GetCachedRunCount(), 1u);
    EXPECT_EQ(alphas, std::vector<int>(kSize * kSize, 0));
}

TEST_F(MiniVecDrawTest, ManyEdgesDrawLikeFewer) {
    // A checkerboard of 25 x 25 unit squares: 2500 edges, well past the first edge storage.
    ProgramBuilder board;
    // At scale 8 the square for cell (x, y) spans quarters 8x to 8x + 4 across and 8y - 1 to 8y +
    // 3 down, which is exactly pixel (2x, 2y). Lit pixels therefore have even coordinates in the
    // 50 by 50 area checked below.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) board.Rect(float(x), y - 0.125f, x + 0.5f, y + 0.375f);
    std::vector<uint8_t> program = board.End();
    TKsMiniVecDraw draw;
    draw.mScaleX = draw.mScaleY = 8;
    std::vector<int> alphas = DrawGlyph(draw, program.data(), program.size(), 4, 4, 0, 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            EXPECT_EQ(alphas[std::size_t((4 + y) * kSize + 4 + x)], (x % 2 == 0 && y % 2 == 0) ? 255 : 0)
                << x << "," << y;
}

TEST_F(MiniVecDrawTest, LinesAreClippedToTheTarget) {
    // At scale 4 the box runs from column -50 to 249, past both sides of the target. From quarter
    // -9 to 7 it covers pixel rows -2 to 1 about the origin, that is 125 to 128, and the last of
    // these lies below the target.
    std::vector<uint8_t> wide = ProgramBuilder().Rect(-50, -2.25f, 250, 1.75f).End();
    TKsMiniVecDraw draw;
    draw.mScaleX = draw.mScaleY = 4;
    std::vector<int> alphas = DrawGlyph(draw, wide.data(), wide.size(), 0, kSize - 1, 0, 0);
    EXPECT_EQ(alphas[std::size_t((kSize - 1) * kSize)], 255);
    EXPECT_EQ(alphas[std::size_t((kSize - 1) * kSize + kSize - 1)], 255);
    EXPECT_EQ(alphas[std::size_t((kSize - 3) * kSize + 5)], 255);
    // Row 124 is the first one above the box and must stay clear.
    EXPECT_EQ(alphas[std::size_t((kSize - 4) * kSize + 5)], 0);
}

// With mAccumulateAlpha set, a shape drawn at zero alpha must leave neither colour nor alpha
// behind. The second, opaque shape shows that drawing still works in the same Start and Stop.
TEST_F(MiniVecDrawTest, AccumulatingAZeroAlphaLineLeavesItsPixels) {
    std::vector<uint8_t> left = ProgramBuilder().Rect(0, 0, 4, 4).End();
    std::vector<uint8_t> right = ProgramBuilder().Rect(8, 0, 12, 4).End();
    std::shared_ptr<TTexture> target = Target();
    TKsMiniVecDraw draw;
    draw.mScaleX = draw.mScaleY = 4;
    draw.mAccumulateAlpha = 1;
    draw.Start(0, 0, target);
    draw.SetColor(1, TColor(1, 0, 0, 1), 0.0f);
    draw.Draw(left.data(), left.size(), 0, 0);
    draw.SetColor(1, TColor(0, 1, 0, 1), 1.0f);
    draw.Draw(right.data(), right.size(), 0, 0);
    draw.Stop();
    // Row 1 is read because the boxes start at quarter 0, which is itself not covered, so row 0
    // has only three of its four sample rows.
    EXPECT_EQ(TexturePixel(*target, 1, 1), (TRgba{0, 0, 0, 0}));
    EXPECT_EQ(TexturePixel(*target, 9, 1), (TRgba{0, 255, 0, 255}));
}

// Feeds damaged, extreme and coloured programs to the drawer. Nothing is compared: a case passes
// when its draw call returns.
TEST_F(MiniVecDrawTest, MalformedProgramsStopCleanly) {
    std::vector<uint8_t> box = ProgramBuilder().Rect(0, 0, 10, 10).End();
    std::vector<uint8_t> truncated(box.begin(), box.end() - 4);
    std::vector<uint8_t> unknownOpcode = box;
    unknownOpcode[12] = 0;
    std::vector<uint8_t> unknownHigh = box;
    unknownHigh[12] = 200;
    // In signed 128ths a coordinate stays below 256, so 250 is near the limit. At scale 60 it
    // becomes 15000 quarters, or 3750 pixels from the origin.
    std::vector<uint8_t> huge = ProgramBuilder().Rect(-250, -250, 250, 250).Curve(-250, 250, 250, -250).End();
    // From the 4 onwards the path goes from (0, 0) to (20, 20) and straight back, so it encloses
    // no area.
    std::vector<uint8_t> colours = {1, 7, 255, 0, 0, 3, 1, 4, 0, 0, 0, 0, 5, 0, 10, 0, 10, 5, 0, 0, 0, 0, 8};
    struct Case {
        char const* name;
        std::vector<uint8_t> const* bytes;
        float scale;
    } const cases[] = {
        {"truncated", &truncated, 4},  {"opcode 0", &unknownOpcode, 4}, {"opcode 200", &unknownHigh, 4},
        {"huge at a large scale", &huge, 60}, {"huge rotated", &huge, 20}, {"picture colours", &colours, 4},
    };
    for (Case const& c : cases) {
        TKsMiniVecDraw draw;
        draw.mScaleX = draw.mScaleY = c.scale;
        // A nonzero width brings the outline code into play for these programs as well.
        draw.mOutlineWidth[0] = 1.5f;
        // Rotation is chosen by the case's name, so renaming that case would silently drop it. The
        // cosine 0.6 and sine 0.8 form a true rotation, as 0.36 + 0.64 = 1.
        if (std::strcmp(c.name, "huge rotated") == 0) {
            draw.mRotCos = 0.6f;
            draw.mRotSin = 0.8f;
            draw.mItalic = 1;
        }
        DrawGlyph(draw, c.bytes->data(), c.bytes->size(), 64, 64, 1, 1);
        SUCCEED() << c.name;
    }
}

// The fill covers pixels 20 to 24 both ways. Columns 19 and 26 lie just outside it and must take
// the outline colour, while column 15 is beyond its reach.
TEST_F(MiniVecDrawTest, OutlineSurroundsTheFill) {
    std::vector<uint8_t> box = ProgramBuilder().Rect(0, 0, 5, 5).End();
    std::shared_ptr<TTexture> target = Target();
    TKsMiniVecDraw draw;
    draw.mScaleX = draw.mScaleY = 4;
    draw.mOutlineWidth[0] = 2;
    draw.mCopyPixels = 1;
    draw.Start(20, 20, target);
    // Colour index 255 paints the outline and index 1 the fill.
    draw.SetColor(255, TColor(0, 0, 1, 1), 1.0f);
    draw.SetColor(1, TColor(1, 1, 1, 1), 1.0f);
    draw.Draw(box.data(), box.size(), 0, 0);
    draw.Stop();
    EXPECT_EQ(TexturePixel(*target, 22, 22), (TRgba{255, 255, 255, 255}));
    EXPECT_EQ(TexturePixel(*target, 19, 22), (TRgba{0, 0, 255, 255}));
    EXPECT_EQ(TexturePixel(*target, 26, 22), (TRgba{0, 0, 255, 255}));
    EXPECT_EQ(TexturePixel(*target, 15, 22), (TRgba{0, 0, 0, 0}));
}

TEST_F(MiniVecDrawTest, CalibratedLinesLightTheirPixelsOnTheFrame) {
    TKsMiniVecDraw draw;
    draw.Calibrate();
    ASSERT_TRUE(renderer->Begin2d());
    renderer->FillRect(TURect(0, 0, kWidth, kHeight), TColor(0, 0, 0, 1), nullptr);
    // A null target draws into the frame rather than a texture, which is why this test needs
    // Begin2d and reads back with Pixel.
    draw.Start(100, 100, nullptr);
    draw.SetColor(1, TColor(1, 1, 1, 1), 1.0f);
    draw.mScaleX = draw.mScaleY = 4;
    TKsMiniVecDraw::DrawBox(&draw, 0, 0, 3, 2, 0, -1);
    draw.Stop();
    renderer->End2d();
    // The loop takes in a margin of two pixels around the 3 by 2 box, so lines that start early or
    // run long are caught too.
    for (int y = 98; y < 104; ++y)
        for (int x = 98; x < 105; ++x) {
            bool inside = x >= 100 && x < 103 && y >= 100 && y < 102;
            EXPECT_TRUE(Near(Pixel(x, y), inside ? TRgba{255, 255, 255, 255} : TRgba{0, 0, 0, 255}, 2)) << x << "," << y;
        }
}

} // namespace
