// Window layout from styles: the coordinate codes for centred, far-edge and to-the-edge placement.
#include <algorithm>
#include <limits>

#include "windows/stylevalue.h"
#include "windows/window.h"
#include "windows/windowmanager.h"
#include "windows/windowstyle.h"

namespace {

// Position codes above this are centred or from the far edge; sizes above kCenter reach the far edge.
constexpr int64_t kPlain = 40000;
// Position codes from 40001 through 106666 are offsets from the centre; larger ones are distances
// from the far edge.
constexpr int64_t kCentred = 106666;

// Layout sums are done in 64 bits so that they cannot wrap, and are cut to the 32-bit range only
// here.
int32_t Clamp(int64_t value)
{
    return int32_t(std::max<int64_t>(std::numeric_limits<int32_t>::min(),
                                     std::min<int64_t>(std::numeric_limits<int32_t>::max(), value)));
}

// A position code for a window of plain size s inside an extent d.
int64_t ResolvePlain(int64_t p, int64_t s, int64_t d, bool literalNegative)
{
    // The largest codes must be tested first, since they also exceed kPlain. With d = 800, kMax -
    // 10 gives 790; kCenter + 5 with s = 200 gives 400 - 100 + 5 = 305; a plain -10 gives 790
    // unless negatives are literal.
    if (p > kCentred)
        return d - (TWindow::kMax - p);
    if (p > kPlain)
        return d / 2 - s / 2 + (p - TWindow::kCenter);
    if (p < 0 && !literalNegative)
        return d + p;
    return p;
}

// A centred or far-edge position with a to-the-edge size: the largest span inside 0 ... W
// centred on W/2 + d.
void ResolveCentredSpan(int64_t* p, int64_t* s, int64_t d)
{
    int64_t offset = *p <= kCentred ? *p - TWindow::kCenter : d - (TWindow::kMax - *p);
    int64_t span = d - (TWindow::kMax - *s);
    // The span loses twice the offset so that it stays centred without leaving the parent. With d
    // = 800 and size kMax, offset 30 gives position 60 and size 740, and offset -30 gives position
    // 0 and size 740.
    if (offset < 0) {
        *p = 0;
        *s = span + 2 * offset;
    } else {
        *p = 2 * offset;
        *s = span - 2 * offset;
    }
}

}  // namespace

// Resolves one axis in place; extent picks the parent's width or height. Alignment shifts the
// position first, and the codes are resolved against the parent after that.
void TWindow::FixSize(int* pos, int* size, Extent extent, bool centre, bool far, bool literalNegative) const
{
    int64_t p = *pos;
    int64_t s = *size;
    // Centred codes already allow for half the size, so alignment leaves them alone. For others,
    // position 400 with size 100 becomes 350 when centred and 300 when far-aligned. A zero size
    // gives nothing to shift by, so both values stay as they were.
    if (p <= kPlain || p > kCentred) {
        if ((centre || far) && s == 0)
            return;
        if (centre)
            p -= s / 2;
        else if (far)
            p -= s;
    }
    if (!mParent) {
        *pos = Clamp(p);
        return;
    }
    int64_t d = (mParent->*extent)();
    if (s >= 0 && s <= kCenter) {
        p = ResolvePlain(p, s, d, literalNegative);
    } else if (s > kCenter) {
        // The size runs from the position to the far edge: with d = 800, position 100 and size
        // kMax - 20, it is 800 - 20 - 100 = 680.
        if (p <= kPlain) {
            if (p < 0 && !literalNegative)
                p += d;
            s = d - (kMax - s) - p;
        } else {
            ResolveCentredSpan(&p, &s, d);
        }
    } else if (s >= -kCenter) {
        // A negative size extends backwards from the position: position 200 with size -50 becomes
        // position 150 with size 50.
        s = -s;
        p = ResolvePlain(p, s, d, literalNegative) - s;
    } else if (p > kPlain) {
        s = -s;
        ResolveCentredSpan(&p, &s, d);
    }
    *pos = Clamp(p);
    *size = Clamp(s);
}

// Runs from both Init and PostChildrenInit, so it only fills in what is still zero: a nonzero
// left, top, width or height survives a later call.
void TWindow::SizeAndPositionFromStyle(TWindowStyle& style)
{
    int x = StyleInt(style, "x", 0);
    int y = StyleInt(style, "y", 0);
    int w = StyleInt(style, "w", GetWindowWidth());
    int h = StyleInt(style, "h", GetWindowHeight());
    // Values that depend on the parent's extent cannot be resolved while that extent is 0. The
    // whole layout is then left undone, both axes, for a later call.
    if (mParent) {
        bool horizontal = x < 0 || w < 0 || w > kCenter || x > kPlain;
        bool vertical = y < 0 || h < 0 || h > kCenter || y > kPlain;
        if ((horizontal && mParent->GetWindowWidth() == 0) || (vertical && mParent->GetWindowHeight() == 0))
            return;
    }
    if ((w == 0 && (x < 0 || x > kPlain)) || (h == 0 && (y < 0 || y > kPlain)))
        return;
    // Any align value also makes negative positions literal: x = -10 in a parent 800 wide means
    // 790 without align, and -10, less any alignment shift, with it.
    int align = StyleInt(style, "align", -1);
    bool aligned = align != -1;
    unsigned bits = aligned ? unsigned(align) : 0;
    FixSize(&x, &w, &TWindow::GetWindowWidth, bits & kHAlignCenter, bits & kHAlignRight, aligned);
    FixSize(&y, &h, &TWindow::GetWindowHeight, bits & kVAlignCenter, bits & kVAlignBottom, aligned);
    // Read before the rectangle moves, because the new right and bottom are worked out from the
    // old size.
    unsigned int width = GetWindowWidth();
    unsigned int height = GetWindowHeight();
    if (mRect.left == 0) {
        mRect.left = x;
        mRect.right = Clamp(int64_t(x) + width);
    }
    if (mRect.top == 0) {
        mRect.top = y;
        mRect.bottom = Clamp(int64_t(y) + height);
    }
    InvalidateWindowScreen();
    SetWindowSize(width ? width : unsigned(std::max(w, 0)), height ? height : unsigned(std::max(h, 0)));
}

void TWindow::Init(TWindowStyle& style)
{
    mName = style.GetString("name", "");
    SizeAndPositionFromStyle(style);
}

void TWindow::PostChildrenInit(TWindowStyle& style)
{
    // Fitting comes first so that the layout sees the fitted size. A centred window with no "w"
    // has width 0 in Init and is skipped there; here it can be placed.
    if (style.GetBool("fit", false))
        FitToChildren();
    SizeAndPositionFromStyle(style);
}
