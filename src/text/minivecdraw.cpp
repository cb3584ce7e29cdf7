// The glyph rasteriser's scan conversion: edges, quarter-pixel rows, coverage buffers and the span cache.
#include "text/minivecdraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const int kBucketCount = 2039;
// Half of the row table lies above row 0 and half below: 4096 entries cover rows -2048 to 2047.
const int kInitialRows = 4096;
// Rows beyond this many are clipped; tall enough for any glyph on any screen.
const int kMaxRows = 1 << 16;
// One byte per pixel column for columns -1600 to 1599, and a guard column after them.
const int kColumns = 3200;
const int kColumnBias = 1600;
// Quarter -6400, the left end of column -1600, becomes index 0.
const int kQuarterBias = kColumnBias * 4;
// 12796 is the first quarter of column 3199. A span end held to it writes at most to column 3200,
// the guard column.
const int kLastQuarter = kColumns * 4 - 4;
const unsigned kDirectShares[4] = {17, 40, 73, 128};
// Marks "no run" while flushing and the end of a glyph among the recorded runs. Drawn levels stop
// at 31, so they never collide with it.
const uint8_t kNoLevel = 255;

// Half away from zero, held to a range where the conversion to int is defined.
int RoundQuarter(float x)
{
    // A NaN comes out as 1.0e6, because fmin and fmax return their other argument.
    x = std::fmax(-1.0e6f, std::fmin(1.0e6f, x));
    return int(x < 0 ? x - 0.5f : x + 0.5f);
}

int RowOf(float y)
{
    // Not quite a floor: -0.25 gives -1, but -1.0 gives -2. ScanRow passes over an edge until its
    // top lies above the row line, so starting a row early does no harm.
    return y >= 0 ? int(y) : int(y - 1);
}

float ReadCoordinate(unsigned char const* p)
{
    // Little-endian signed 16-bit in steps of 1/128: bytes 0x80 0x01 give 3.0, and 0x80 0xFF give
    // -1.0.
    return float(int16_t(p[0] | (p[1] << 8))) / 128.0f;
}

} // namespace

// Leaves out firstRun, which is what a lookup wants to find, and holds no colours, since Replay
// looks those up afresh. Programs are compared by address, so a cached one must keep its address
// and bytes.
bool TKsMiniVecDraw::Key::operator==(Key const& o) const
{
    return program == o.program && phaseX == o.phaseX && phaseY == o.phaseY && scaleX == o.scaleX &&
           scaleY == o.scaleY && outline0 == o.outline0 && outline1 == o.outline1 && italic == o.italic &&
           rotCos == o.rotCos && rotSin == o.rotSin;
}

TKsMiniVecDraw::TKsMiniVecDraw() : mBuckets(kBucketCount)
{
    mEdges.reserve(512);
    // -1 marks a row in which no edge starts.
    mRowTable.assign(kInitialRows, -1);
    for (auto& buffer : mCoverage)
        buffer.assign(kColumns + 1, 0);
    std::memset(mDirect, 0, sizeof mDirect);
    std::memset(mSlotColours, 0, sizeof mSlotColours);
    mBatch.reserve(mBatchCapacity);
}

TKsMiniVecDraw::~TKsMiniVecDraw() = default;

// ScanRow numbers the two outlines 255 and 254, which get slots 0 and 1. Colour 1 has slot 3 to
// itself, and the rest share slot 2, where the colour set last decides the shades.
int TKsMiniVecDraw::Slot(uint8_t colour) const
{
    switch (colour) {
    case 255: return 0;
    case 254: return 1;
    case 1: return 3;
    default: return 2;
    }
}

void TKsMiniVecDraw::SetColor(int index, TColor const& colour, float alpha)
{
    if (index < 0 || index > 255)
        return;
    TColor32 packed(colour);
    // Clamped first because converting a negative or too large float to unsigned is undefined.
    float scaled = std::fmax(0.0f, std::fmin(65535.0f, packed.Alpha() * alpha));
    unsigned a = unsigned(scaled) & 255;
    for (int k = 0; k < 4; ++k)
        mDirect[index][k] =
            TColor32(packed.Red(), packed.Green(), packed.Blue(), uint8_t((a * kDirectShares[k]) >> 8));
    mDirectColours = mDirect[index];
    TColor32* row = mSlotColours[Slot(uint8_t(index))];
    for (unsigned k = 0; k < 32; ++k) {
        // Levels 0 to 15 stand for 1 to 16 covered samples of a pixel: with alpha 128, level 7
        // gives 64 and level 15 the full 128. Higher levels occur when spans overlap in one slot,
        // and get nearly full alpha.
        unsigned level = k < 16 ? (((k << 4) + 16) * a) >> 8 : (255 * a) >> 8;
        row[k] = TColor32(packed.Red(), packed.Green(), packed.Blue(), uint8_t(level));
    }
}

// The result is cached by address, so the program must outlive this call unchanged; DrawBox takes
// the uncached path instead.
void TKsMiniVecDraw::Draw(unsigned char const* program, std::size_t size, int qx, int qy)
{
    Draw(program, size, qx, qy, true);
}

// Box programs are built on the caller's stack: they stay out of the span cache, whose keys are
// program addresses.
void TKsMiniVecDraw::DrawBox(TKsMiniVecDraw* draw, int x0, int y0, int x1, int y1, int qx, int qy)
{
    unsigned char program[3 + 5 * 5 + 1];
    unsigned char* p = program;
    *p++ = 2;
    *p++ = 1;
    // The fifth corner repeats the first, which closes the outline.
    int const corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int i = 0; i < 5; ++i) {
        *p++ = i == 0 ? 4 : 5;
        for (int v : corners[i]) {
            // The clamp keeps the product within 16 bits: -256 gives -32768 and 255 gives 32640.
            int16_t stored = int16_t(std::max(-256, std::min(255, v)) * 128);
            *p++ = uint8_t(stored & 0xFF);
            *p++ = uint8_t((stored >> 8) & 0xFF);
        }
    }
    *p++ = 8;
    // Opcode 8 has no branch in Execute and so ends the program.
    draw->Draw(program, std::size_t(p - program), qx, qy, false);
}

void TKsMiniVecDraw::Draw(unsigned char const* program, std::size_t size, int qx, int qy, bool cache)
{
    if (!program || size == 0)
        return;
    qx += mPhaseX;
    qy += mPhaseY;
    // Splits quarter pixels into a whole pixel and a phase of 0 to 3, also below zero: -5 gives
    // pixel -2 and phase 3. Only the phase changes coverage, so one recording serves every
    // whole-pixel position.
    mGlyphX = (qx >> 2) + mOriginX;
    mGlyphY = (qy >> 2) + mOriginY;
    mGlyphPhaseX = qx & 3;
    mGlyphPhaseY = qy & 3;
    if (cache) {
        // The last field is the index at which this glyph's runs will start if it has to be
        // recorded.
        Key key{program,  uint8_t(mGlyphPhaseX), uint8_t(mGlyphPhaseY), mScaleX, mScaleY, mOutlineWidth[0],
                mOutlineWidth[1], mItalic, mRotCos, mRotSin, mRuns.size()};
        std::vector<Key>& bucket = mBuckets[reinterpret_cast<uintptr_t>(program) % kBucketCount];
        for (Key const& known : bucket) {
            if (known == key) {
                Replay(known.firstRun);
                return;
            }
        }
        bucket.insert(bucket.begin(), key);
    }
    mRecording = cache;
    Execute(program, size);
    // Replay stops only at this marker, so even a glyph that drew nothing must record one.
    if (mRecording)
        mRuns.push_back(Run{0, 0, 0, kNoLevel, 0});
    mRecording = false;
}

void TKsMiniVecDraw::Replay(std::size_t firstRun)
{
    for (std::size_t i = firstRun; mRuns[i].level != kNoLevel; ++i) {
        Run const& run = mRuns[i];
        // Runs are stored relative to the glyph; position, offsets and colour are those in force
        // now.
        AddLine(run.first + mGlyphX + mStartOffset, run.end + mGlyphX + mEndOffset, run.row + mGlyphY + mYOffset,
                mSlotColours[run.slot][run.level]);
    }
}

void TKsMiniVecDraw::ResetGlyph()
{
    mEdges.clear();
    SetColor(0, TColor(0, 0, 0, 0), 1.0f);
    mFill[0] = mFill[1] = 0;
    // An inverted range: a glyph that adds no edge makes ScanConvert visit no rows.
    mLowRow = 99999;
    mHighRow = -99999;
    mColourCount = 0;
    mColourBase = 0;
    // Groups 0 and 1 belong to the outlines, so fills start at 2.
    mGroup = 2;
    mMaxGroup = 0;
    // A vertical scale of 4.5 asks for 5 * 1024 = 5120 rows, and doubling from 4096 makes 8192.
    // The table never shrinks.
    float wanted = std::fmax(1.0f, std::fmin(float(kMaxRows), std::trunc(1 + std::fabs(mScaleY)) * 1024));
    std::size_t rows = mRowTable.size();
    while (rows < std::size_t(wanted) && rows < std::size_t(kMaxRows))
        rows *= 2;
    // No refill is needed at an unchanged size, as ScanConvert leaves every entry at -1.
    if (rows != mRowTable.size())
        mRowTable.assign(rows, -1);
}

// Runs a program to its end opcode; an unknown opcode or the end of the bytes also ends it.
void TKsMiniVecDraw::Execute(unsigned char const* program, std::size_t size)
{
    ResetGlyph();
    Pen pen{0, 0};
    std::size_t i = 0;
    // Keeps operand reads inside the program; an opcode whose operands are cut off falls through
    // to the final branch and ends it.
    auto has = [&](std::size_t n) { return size - i >= n; };
    while (i < size) {
        uint8_t op = program[i++];
        if (op == 1) {
            // Starts a layer above those before it. Fill numbers now count from the colours
            // defined so far: after two colours, fill 1 means colour 3, while 0 still means no
            // fill.
            mColourBase = mColourCount;
            ++mGroup;
            mFill[0] = mFill[1] = 0;
        } else if ((op == 2 || op == 3) && has(1)) {
            uint8_t n = program[i++];
            mFill[op - 2] = n == 0 ? 0 : uint8_t(mColourBase + n);
        } else if (op == 4 && has(4)) {
            pen = Pen{ReadCoordinate(program + i), ReadCoordinate(program + i + 2)};
            i += 4;
        } else if (op == 5 && has(4)) {
            Pen to{ReadCoordinate(program + i), ReadCoordinate(program + i + 2)};
            Segment(pen, to);
            pen = to;
            i += 4;
        } else if (op == 6 && has(8)) {
            Pen q{ReadCoordinate(program + i), ReadCoordinate(program + i + 2)};
            Pen p{ReadCoordinate(program + i + 4), ReadCoordinate(program + i + 6)};
            // The curve is a*t*t + b*t + pen. From (0,0) through control point (3,6) to (6,0), a
            // is (0,-12) and b is (6,12), so the points at 1/3 and 2/3 are about (2,2.67) and
            // (4,2.67).
            Pen a{pen.x - 2 * q.x + p.x, pen.y - 2 * q.y + p.y};
            Pen b{2 * (q.x - pen.x), 2 * (q.y - pen.y)};
            Pen from = pen;
            for (float t : {1.0f / 3, 2.0f / 3}) {
                Pen at{a.x * t * t + b.x * t + pen.x, a.y * t * t + b.y * t + pen.y};
                Segment(from, at);
                from = at;
            }
            // Ends on the stored point itself, not a computed one, so the next segment joins
            // without a gap.
            Segment(from, p);
            pen = p;
            i += 8;
        } else if (op == 7 && has(3)) {
            ++mColourCount;
            SetColor(mColourCount, TColor(program[i] / 255.0f, program[i + 1] / 255.0f, program[i + 2] / 255.0f, 1),
                     1.0f);
            i += 3;
        } else {
            break;
        }
    }
    // Edges gathered before an early stop are still drawn.
    ScanConvert();
}

void TKsMiniVecDraw::Segment(Pen from, Pen to)
{
    // The first zero width ends the loop, so the second outline needs the first.
    for (int i = 0; i < 2 && mOutlineWidth[i] != 0; ++i)
        SetEdgeOutline(from.x, from.y, to.x, to.y, i);
    SetEdge(from.x, from.y, to.x, to.y, mFill[0], mFill[1], mGroup);
}

void TKsMiniVecDraw::SetEdge(float x0, float y0, float x1, float y1, uint8_t fill0, uint8_t fill1, uint8_t group)
{
    if (mItalic) {
        // Slants before scaling by a third of the height: a point at y = -3 moves right by 1.
        x0 -= y0 / 3;
        x1 -= y1 / 3;
    }
    x0 *= mScaleX;
    x1 *= mScaleX;
    y0 *= mScaleY;
    y1 *= mScaleY;
    if (mRotSin != 0) {
        float rx0 = x0 * mRotCos - y0 * mRotSin, ry0 = y0 * mRotCos + x0 * mRotSin;
        float rx1 = x1 * mRotCos - y1 * mRotSin, ry1 = y1 * mRotCos + x1 * mRotSin;
        x0 = rx0, y0 = ry0, x1 = rx1, y1 = ry1;
    }
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    // Edges are stored top to bottom, as ScanRow steps downwards; the original direction matters
    // only to the outline groups.
    bool upward = y0 > y1;
    if (upward) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    uint8_t colour = fill0 != 0 ? fill0 : fill1;
    // For outlines the colour carries only the direction: nonzero upward, 0 downward. ScanRow
    // counts these as +1 and -1.
    if (group < 2 && !upward)
        colour = 0;

    int half = int(mRowTable.size() / 2);
    float first = float(-half) + 0.5f, last = float(half) - 1.0f;
    if (y1 < first || y0 >= last)
        return;
    if (y0 < first) {
        // Clipped at the table's top: the edge keeps its slope, so rows inside still fill correctly.
        x0 += (first - y0) * (x1 - x0) / (y1 - y0);
        y0 = first;
    }
    int top = RowOf(y0), bottom = std::min(RowOf(y1), half - 1);
    // An edge from 2.2 to 2.9 crosses no row line and adds nothing. Dropping such edges, flat ones
    // included, also keeps the slope division in ScanRow away from zero.
    if (top == RowOf(y1))
        return;
    // Becomes the head of its row's list and links to the previous head. The links are indices
    // because mEdges may move as it grows.
    mEdges.push_back(Edge{x0, y0, x1, y1, mRowTable[std::size_t(top + half)], 0, 0, colour, group});
    mRowTable[std::size_t(top + half)] = int32_t(mEdges.size() - 1);
    mLowRow = std::min(mLowRow, top);
    mHighRow = std::max(mHighRow, bottom);
    mMaxGroup = std::max<int>(mMaxGroup, group);
}

void TKsMiniVecDraw::SetEdgeOutline(float x0, float y0, float x1, float y1, int i)
{
    float dx = x1 - x0, dy = y1 - y0;
    float length = std::sqrt(dx * dx + dy * dy);
    // Without a length there is no direction, and a zero scale cannot be divided by; the negated
    // test catches NaN too.
    if (!(length > 0) || mScaleX == 0 || mScaleY == 0)
        return;
    float w = 4 * mOutlineWidth[i];
    // The width is in pixels, hence the 4 for quarters; dividing by the scale cancels the one
    // SetEdge applies.
    float ox = w / mScaleX * (dx / length), oy = w / mScaleY * (dy / length);
    // At scale 1 and width 1, the segment (0,0) to (10,0) gets corners (0,-4), (-4,0), (0,4),
    // (10,4), (14,0) and (10,-4). The pointed ends reach past the segment, so neighbouring
    // hexagons overlap at joints and the winding count merges them.
    Pen const hexagon[6] = {{x0 + oy, y0 - ox}, {x0 - ox, y0 - oy}, {x0 - oy, y0 + ox},
                            {x1 - oy, y1 + ox}, {x1 + ox, y1 + oy}, {x1 + oy, y1 - ox}};
    for (int k = 0; k < 6; ++k) {
        Pen const& a = hexagon[k];
        Pen const& b = hexagon[(k + 1) % 6];
        SetEdge(a.x, a.y, b.x, b.y, 1, 0, uint8_t(i));
    }
}

void TKsMiniVecDraw::ScanConvert()
{
    mActiveList.clear();
    int half = int(mRowTable.size() / 2);
    for (int row = mLowRow; row <= mHighRow; ++row)
        ScanRow(row);
    if (mLowRow <= mHighRow) {
        // The last pixel row may have had fewer than four quarter rows and would otherwise stay
        // unflushed.
        HLineBatchFlush();
        for (int row = mLowRow; row <= mHighRow; ++row)
            mRowTable[std::size_t(row + half)] = -1;
    }
    mLowRow = 99999;
    mHighRow = -99999;
}

void TKsMiniVecDraw::ScanRow(int y)
{
    float fy = float(y);
    mActiveList.erase(std::remove_if(mActiveList.begin(), mActiveList.end(),
                                     [&](int32_t e) { return mEdges[std::size_t(e)].bottomY < fy; }),
                      mActiveList.end());
    // Must come before the new edges join, as their x is computed for this row already.
    for (int32_t e : mActiveList)
        mEdges[std::size_t(e)].x += mEdges[std::size_t(e)].step;
    auto byX = [&](int32_t a, int32_t b) { return mEdges[std::size_t(a)].x < mEdges[std::size_t(b)].x; };
    // Edges may have crossed since the last row, and both the insertion below and the sweep need
    // them in x order.
    std::stable_sort(mActiveList.begin(), mActiveList.end(), byX);

    int half = int(mRowTable.size() / 2);
    for (int32_t e = mRowTable[std::size_t(y + half)]; e >= 0; e = mEdges[std::size_t(e)].nextInRow) {
        Edge& edge = mEdges[std::size_t(e)];
        edge.step = (edge.bottomX - edge.topX) / (edge.bottomY - edge.topY);
        // The horizontal phase goes in once, here; later rows only add the slope.
        edge.x = (fy - edge.topY) * edge.step + edge.topX + float(mGlyphPhaseX);
        auto at = std::lower_bound(mActiveList.begin(), mActiveList.end(), e, byX);
        mActiveList.insert(at, e);
    }

    uint8_t groupColour[256] = {};
    int winding[2] = {0, 0};
    bool pending = false;
    int spanStart = 0, spanEnd = 0, previous = 0;
    uint8_t spanColour = 0;
    for (int32_t e : mActiveList) {
        Edge const& edge = mEdges[std::size_t(e)];
        // The edge starts on or below this row line. It waits in the list and takes part from the
        // next row.
        if (!(edge.topY < fy))
            continue;
        uint8_t colour = 0;
        // The highest group with a colour covers the others, so fills hide outlines and later
        // layers hide earlier ones.
        for (int g = mMaxGroup; g >= 0; --g) {
            if (groupColour[g] != 0) {
                colour = groupColour[g];
                break;
            }
        }
        int x = RoundQuarter(edge.x);
        // Neighbouring stretches of one colour are joined: 10 to 19 and 20 to 29 go out as a
        // single span, 10 to 29.
        if (colour == 0 || (pending && colour != spanColour)) {
            if (pending)
                EmitSpan(spanStart, spanEnd, spanColour);
            pending = false;
        }
        if (colour != 0) {
            if (!pending)
                spanStart = previous;
            // The quarter at x belongs to the next stretch, so adjacent spans never count it
            // twice.
            spanEnd = x - 1;
            spanColour = colour;
            pending = true;
        }
        previous = x;
        if (edge.group >= 2) {
            // In a fill, an edge of the current colour ends it, and an edge of another colour
            // switches to that one.
            groupColour[edge.group] = groupColour[edge.group] == edge.colour ? 0 : edge.colour;
        } else {
            winding[edge.group] += edge.colour != 0 ? 1 : -1;
            // Overlapping hexagons count as one area while the winding is nonzero; 255 and 254 are
            // the outline numbers Slot expects.
            groupColour[edge.group] = winding[edge.group] != 0 ? uint8_t(255 - edge.group) : 0;
        }
    }
    if (pending)
        EmitSpan(spanStart, spanEnd, spanColour);

    int quarterRow = mGlyphPhaseY + y;
    mPixelRow = quarterRow >> 2;
    // Four quarter rows of four quarters make a pixel's 16 samples, so coverage goes out after the
    // last of them. With phase 1, row -2 is quarter row -1, which completes pixel row -1.
    if ((quarterRow & 3) == 3)
        HLineBatchFlush();
}

// Adds the samples of quarters a to b (inclusive) to the slot's difference-encoded coverage row.
void TKsMiniVecDraw::EmitSpan(int a, int b, uint8_t colour)
{
    int s = a + kQuarterBias, e = b + kQuarterBias + 1;
    if (e <= s || e < 0 || s >= kLastQuarter)
        return;
    s = std::max(s, 0);
    e = std::min(e, kLastQuarter);
    int slot = Slot(colour);
    std::vector<uint8_t>& buffer = mCoverage[slot];
    int cs = s >> 2, ce = e >> 2;
    // Each cell holds the change from the column before. Quarters 1 to 9 add 3, 1, -2 and -2 to
    // four columns, whose running sums are 3, 4, 2 and 0. Negative changes wrap in the byte and
    // cancel out in the sum.
    buffer[std::size_t(cs)] += uint8_t(4 - (s & 3));
    buffer[std::size_t(cs + 1)] += uint8_t(s & 3);
    buffer[std::size_t(ce)] += uint8_t((e & 3) - 4);
    buffer[std::size_t(ce + 1)] -= uint8_t(e & 3);
    mLowColumn = std::min(mLowColumn, cs);
    mHighColumn = std::max(mHighColumn, ce + 1);
    mSlotUsed[slot] = true;
}

void TKsMiniVecDraw::HLineBatchFlush()
{
    for (int slot = 0; slot < 4; ++slot) {
        if (!mSlotUsed[slot])
            continue;
        std::vector<uint8_t>& buffer = mCoverage[slot];
        // Starting at 255 makes the level the sample count minus one: no samples leave kNoLevel,
        // and 16 samples wrap round to 15.
        uint8_t level = kNoLevel, runLevel = kNoLevel;
        int runStart = mLowColumn;
        // One column past the range closes a run that is still open.
        for (int column = mLowColumn; column <= mHighColumn + 1; ++column) {
            if (column <= mHighColumn) {
                level = uint8_t(level + buffer[std::size_t(column)]);
                // Cleared while reading, so the next pixel row starts from zero.
                buffer[std::size_t(column)] = 0;
            } else {
                level = kNoLevel;
            }
            if (level == runLevel)
                continue;
            if (runLevel != kNoLevel) {
                uint8_t shown = std::min<uint8_t>(runLevel, 31);
                int first = runStart - kColumnBias, end = column - kColumnBias;
                AddLine(first + mGlyphX + mStartOffset, end + mGlyphX + mEndOffset, mPixelRow + mGlyphY + mYOffset,
                        mSlotColours[slot][shown]);
                if (mRecording)
                    mRuns.push_back(Run{int16_t(first), int16_t(end), int16_t(mPixelRow), shown, uint8_t(slot)});
            }
            runLevel = level;
            runStart = column;
        }
        mSlotUsed[slot] = false;
    }
    // An inverted range, which the next EmitSpan replaces with its own columns.
    mLowColumn = kColumns - 1;
    mHighColumn = 0;
}

void TKsMiniVecDraw::AddLine(float x0, float x1, float y, TColor32 colour)
{
    mBatch.push_back(Line{x0, x1, y, colour});
    if (mBatch.size() >= mBatchCapacity)
        Flush();
}

void TKsMiniVecDraw::FlushToPixelBuffer()
{
    for (Line const& line : mBatch) {
        // Takes off the offsets that were added when the line was batched, giving pixel rows
        // again.
        float fy = line.y - mYOffset;
        if (!(fy > -1.0f && fy < float(mTargetHeight)))
            continue;
        float fx0 = line.x0 - mStartOffset;
        if (!(fx0 < float(mTargetWidth)))
            continue;
        int row = int(fy);
        int first = std::max(0, int(std::fmax(-1.0f, fx0)));
        // Held to the target before the conversion to int; a NaN becomes -1 and draws nothing.
        float fx1 = std::fmin(float(mTargetWidth), std::fmax(-1.0f, line.x1 - mEndOffset));
        int end = std::min(int(fx1), int(mTargetWidth));
        // The pitch counts bytes, so the row is found through a byte pointer.
        auto* pixels = reinterpret_cast<TColor32*>(reinterpret_cast<uint8_t*>(mPixels) + std::size_t(row) * mPitch);
        // Two zero alphas would make BlendPixel divide by zero in this mode.
        if (mAccumulateAlpha && line.colour.Alpha() == 0)
            continue;
        for (int x = first; x < end; ++x)
            BlendPixel(&pixels[x], line.colour);
    }
}

void TKsMiniVecDraw::BlendPixel(TColor32* pixel, TColor32 colour) const
{
    unsigned a = colour.Alpha();
    TColor32 dest = *pixel;
    if (mAccumulateAlpha) {
        unsigned da = dest.Alpha(), sum = da + a;
        // Weights both colours by their alphas: 100 over 100 gives an even mix, with alpha 200.
        auto mix = [&](unsigned d, unsigned s) { return uint8_t((d * da + s * a) / sum); };
        *pixel = TColor32(mix(dest.Red(), colour.Red()), mix(dest.Green(), colour.Green()),
                          mix(dest.Blue(), colour.Blue()), uint8_t(std::min(255u, sum)));
    } else if (mCopyPixels) {
        *pixel = colour;
    } else {
        // Ordinary blending that keeps the target's alpha: 200 over 100 at alpha 51 gives 120.
        auto mix = [&](unsigned d, unsigned s) { return uint8_t((d * (255 - a) + s * a) / 255); };
        *pixel = TColor32(mix(dest.Red(), colour.Red()), mix(dest.Green(), colour.Green()),
                          mix(dest.Blue(), colour.Blue()), dest.Alpha());
    }
}
