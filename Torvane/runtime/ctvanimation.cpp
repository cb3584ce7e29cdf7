// Sprite sheets: grid upkeep from the picture, pattern size and used area, and frame painting.
#include "Torvane/runtime/ctvanimation.h"

#include <algorithm>
#include <cstdint>

#include "Torvane/runtime/ctvtexture.h"

namespace {

// Keeps rows times columns within 32 bits for frames smaller than a design unit.
constexpr float kMostFrames = 65535;

// Brings a colour component into 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// How many patterns of size fit into span; none when the pattern has no size.
unsigned Fit(unsigned span, float size)
{
    // The negated test also turns away a NaN size, which `size <= 0` would let through to the
    // division.
    if (!(size > 0))
        return 0;
    // Truncation drops a partial pattern at the end: a span of 100 with size 30 gives 3. The
    // limits come before the conversion because a float outside the range of unsigned has no
    // defined result.
    return unsigned(std::min(std::max(float(span) / size, 0.0f), kMostFrames));
}

}  // namespace

// Works out one side of the pattern for both SetPatternWidth and SetPatternHeight. The requested
// value remembers what was asked, the effective one is what the grid and the painting use. A
// request of 0 stays 0, so it follows the used area whenever that changes.
void CTVAnimation::SetPatternSide(float want, unsigned used, unsigned pictureSide, float& requested,
                                  float& effective) const
{
    // Without a used side the pattern is measured against the whole picture.
    const float whole = float(used != 0 ? used : pictureSide);
    requested = want;
    if (want == 0) {
        effective = mImage ? whole : 0.0f;
        return;
    }
    // The request itself is cut, not just the effective size: asking for 100 on a used side of 64
    // stores 64 in both, and a wider area set later still gives 64.
    if (mImage)
        requested = std::min(want, whole);
    effective = requested;
}

// Fits the remembered sizes and area to a new picture. A null image clears the pattern sizes and
// the count but leaves the requested area, which is applied again to the next picture.
void CTVAnimation::SetImage(std::shared_ptr<CTVTexture> image)
{
    mImage = std::move(image);
    if (mImage) {
        const float w = float(mImage->GetWidth()), h = float(mImage->GetHeight());
        mRequestedWidth = std::min(mRequestedWidth, w);
        mRequestedHeight = std::min(mRequestedHeight, h);
        mPatternWidth = mRequestedWidth != 0 ? mRequestedWidth : w;
        mPatternHeight = mRequestedHeight != 0 ? mRequestedHeight : h;
        // Passes the requested area, not the used one, because the used values already include the
        // old picture's offset and limits. The call also recomputes the pattern sizes set just
        // above against the new area.
        SetUsedArea(mRequestedLeft, mRequestedTop, mRequestedAreaWidth, mRequestedAreaHeight);
    } else {
        mRequestedWidth = mRequestedHeight = 0;
        mPatternWidth = mPatternHeight = 0;
    }
    CalculatePatternCount();
}

void CTVAnimation::SetPatternWidth(float w)
{
    SetPatternSide(w, mUsedWidth, mImage ? mImage->GetWidth() : 0, mRequestedWidth, mPatternWidth);
    CalculatePatternCount();
}

void CTVAnimation::SetPatternHeight(float h)
{
    SetPatternSide(h, mUsedHeight, mImage ? mImage->GetHeight() : 0, mRequestedHeight, mPatternHeight);
    CalculatePatternCount();
}

// Turns an area relative to the picture into texture coordinates. With a picture spanning 10 to
// 110, a left of 20 and a width of 200 give a used left of 30 and a used width of 80. The request
// is stored first, so SetImage can repeat this for another picture.
void CTVAnimation::SetUsedArea(unsigned left, unsigned top, unsigned width, unsigned height)
{
    mRequestedLeft = left;
    mRequestedTop = top;
    mRequestedAreaWidth = width;
    mRequestedAreaHeight = height;
    if (!mImage) {
        mUsedLeft = left;
        mUsedTop = top;
        mUsedWidth = width;
        mUsedHeight = height;
        return;
    }
    // The sums are made in 64 bits so that a large left or top cannot wrap round before it is
    // limited to the picture's edge. That limit in turn keeps the subtractions below from going
    // under zero.
    const uint64_t right = mImage->GetRight(), bottom = mImage->GetBottom();
    mUsedLeft = unsigned(std::min(uint64_t(left) + mImage->GetLeft(), right));
    mUsedTop = unsigned(std::min(uint64_t(top) + mImage->GetTop(), bottom));
    // A zero size takes the whole picture's, wherever the area starts.
    mUsedWidth = width != 0 ? std::min(width, unsigned(right - mUsedLeft)) : mImage->GetWidth();
    mUsedHeight = height != 0 ? std::min(height, unsigned(bottom - mUsedTop)) : mImage->GetHeight();
    // Both sizes depend on the used area, either through a 0 request or through the cut, so they
    // are set again from the requests. Each setter recounts the grid, and the count is final after
    // the second.
    SetPatternHeight(mRequestedHeight);
    SetPatternWidth(mRequestedWidth);
}

// Must run after any change to the used area or the pattern size. A count of 0 makes Drawable
// refuse every frame, which also keeps Source from dividing by zero columns.
void CTVAnimation::CalculatePatternCount()
{
    if (!mImage) {
        mRows = mColumns = mCount = 0;
        return;
    }
    mColumns = Fit(mUsedWidth, mPatternWidth);
    mRows = Fit(mUsedHeight, mPatternHeight);
    mCount = mRows * mColumns;
}

unsigned CTVAnimation::GetWidth() const
{
    if (!mImage)
        return 0;
    return mCount < 2 ? mImage->GetWidth() : unsigned(mPatternWidth);
}

unsigned CTVAnimation::GetHeight() const
{
    if (!mImage)
        return 0;
    return mCount < 2 ? mImage->GetHeight() : unsigned(mPatternHeight);
}

void CTVAnimation::SetColor(float red, float green, float blue, float alpha)
{
    mRed = Clamp01(red);
    mGreen = Clamp01(green);
    mBlue = Clamp01(blue);
    mAlpha = Clamp01(alpha);
}

// Frames run left to right, then down: with 4 columns, frame 6 is column 2 of row 1. With 32-unit
// patterns, a used left of 10 and fl 0.5, its left edge is 64 + 10 + 16 = 90. Callers check
// Drawable first, since the column count must not be 0 here.
TRect CTVAnimation::Source(unsigned frame, float fl, float ft, float fr, float fb, int xOff, int yOff) const
{
    const unsigned column = frame % mColumns, row = frame / mColumns;
    // The frame's origin is cut to whole units before the area's offset and the fraction are
    // added. At a pattern width of 32.5, column 1 starts at 32 and ends at 64, column 2 runs from
    // 65 to 97, so both are 32 wide.
    const float left =
        float(int(float(int(float(column) * mPatternWidth + float(xOff))) + float(mUsedLeft) + fl * mPatternWidth));
    const float top =
        float(int(float(int(float(row) * mPatternHeight + float(yOff))) + float(mUsedTop) + ft * mPatternHeight));
    const float right = std::min(left + (fr - fl) * mPatternWidth, float(mUsedLeft) + float(mUsedWidth));
    const float bottom = std::min(top + (fb - ft) * mPatternHeight, float(mUsedTop) + float(mUsedHeight));
    return TRect(int(left), int(top), int(right), int(bottom));
}

// Shared by the overloads with a float frame. In a sheet of 4 with blending on, frame 2.25 at
// alpha 0.8 paints frame 2 at 0.8 and then frame 3 at 0.2.
template <class PaintFrame>
void CTVAnimation::PaintBlended(float frame, float a, PaintFrame paint)
{
    // Values between -1 and 0 pass because truncation makes them frame 0; their negative fraction
    // then skips the blend. NaN fails the comparisons and paints nothing.
    if (!mImage || !(frame > -1.0f) || !(frame < float(mCount)))
        return;
    const int whole = int(frame);
    paint(whole, a);
    const float part = frame - float(whole);
    if (mFrameBlending && part > 0)
        paint(int((unsigned(whole) + 1) % mCount), a * part);
}

// The painters with an int frame read mAlpha when they build their colour, so a blended alpha
// reaches them by way of the member. It is put back afterwards, so the next paint starts from the
// sheet's own value.
template <class PaintFrame>
void CTVAnimation::WithAlpha(float a, PaintFrame paint)
{
    const float own = mAlpha;
    mAlpha = a;
    paint();
    mAlpha = own;
}

void CTVAnimation::Paint(int l, int t, int r, int b, int frame, int xOff, int yOff, float angle, bool flipX,
                         bool flipY)
{
    if (!Drawable(frame))
        return;
    DrawSprite(mImage, Source(unsigned(frame), 0, 0, 1, 1, xOff, yOff), TRect(l, t, r, b), Colour(mAlpha), angle,
               flipX, flipY);
}

void CTVAnimation::Paint(int l, int t, int r, int b, float frame, int xOff, int yOff, float angle, bool flipX,
                         bool flipY)
{
    // The frame arrives here as an int, which selects the int overload; passing a float would call
    // this same method again.
    PaintBlended(frame, mAlpha, [&](int f, float a) {
        WithAlpha(a, [&] { Paint(l, t, r, b, f, xOff, yOff, angle, flipX, flipY); });
    });
}

void CTVAnimation::PaintAlpha(float a, int l, int t, int r, int b, int frame, int xOff, int yOff, float angle,
                              bool flipX, bool flipY)
{
    if (!Drawable(frame))
        return;
    // Only the upper limit is applied here, because this alpha comes straight from the caller and
    // not through SetColor.
    DrawSprite(mImage, Source(unsigned(frame), 0, 0, 1, 1, xOff, yOff), TRect(l, t, r, b),
               Colour(std::min(a, 1.0f)), angle, flipX, flipY);
}

void CTVAnimation::PaintAlpha(float a, int l, int t, int r, int b, float frame, int xOff, int yOff, float angle,
                              bool flipX, bool flipY)
{
    // The alpha travels as an argument, so mAlpha needs no swapping: frame 1.5 at 0.6 paints 0.6
    // and then 0.3.
    PaintBlended(frame, a, [&](int f, float alpha) {
        PaintAlpha(alpha, l, t, r, b, f, xOff, yOff, angle, flipX, flipY);
    });
}

// The fractions narrow only the source. The destination is passed on uncut, so the caller has to
// size it for the part.
void CTVAnimation::PaintPatternSub(int l, int t, int r, int b, int frame, float fl, float ft, float fr, float fb,
                                   int xOff, int yOff, float angle, bool flipX, bool flipY)
{
    if (!Drawable(frame))
        return;
    DrawSprite(mImage, Source(unsigned(frame), fl, ft, fr, fb, xOff, yOff), TRect(l, t, r, b), Colour(mAlpha),
               angle, flipX, flipY);
}

void CTVAnimation::PaintPatternSub(int l, int t, int r, int b, float frame, float fl, float ft, float fr,
                                   float fb, int xOff, int yOff, float angle, bool flipX, bool flipY)
{
    PaintBlended(frame, mAlpha, [&](int f, float a) {
        WithAlpha(a, [&] { PaintPatternSub(l, t, r, b, f, fl, ft, fr, fb, xOff, yOff, angle, flipX, flipY); });
    });
}

void CTVAnimation::Paint(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, float ft,
                         float fl, float fb, float fr, int frame, UV_Spin spin, int xOff, int yOff, bool flipX,
                         bool flipY)
{
    if (!Drawable(frame))
        return;
    // The fractions come in as top, left, bottom, right, but Source takes left, top, right,
    // bottom.
    TRect src = Source(unsigned(frame), fl, ft, fr, fb, xOff, yOff);
    // DrawQuad has no flip arguments, so mirroring is done by exchanging the source's edges.
    if (flipX)
        std::swap(src.left, src.right);
    if (flipY)
        std::swap(src.top, src.bottom);
    DrawQuad(src, TVec2(x0, y0), TVec2(x1, y1), TVec2(x2, y2), TVec2(x3, y3), Colour(mAlpha), mImage, spin);
}

void CTVAnimation::Paint(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, float ft,
                         float fl, float fb, float fr, float frame, UV_Spin spin, int xOff, int yOff, bool flipX,
                         bool flipY)
{
    PaintBlended(frame, mAlpha, [&](int f, float a) {
        WithAlpha(a, [&] {
            Paint(x0, y0, x1, y1, x2, y2, x3, y3, ft, fl, fb, fr, f, spin, xOff, yOff, flipX, flipY);
        });
    });
}
