// Sliced dialogs: effect dialogs whose pictures move in or out as strips, one after another,
// entering strips overshooting their place and bouncing back.
#include "sliceddialog.h"

#include <algorithm>

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/screen.h"

// Shows a dialog and its background as strips that slide in or out. PopIn and PopOut set the
// options and place the strips a screen or more away, UpdateEffect moves them one step, and OnDraw
// asks for the spans of each strip and paints them. OnPostDrawInit cuts the pictures into the
// patterns that OnDraw paints by number. Slice sizes follow from the window size and the strip
// count, which can change only while resting.
void* CTVSlicedDialogDynamicCreate() { return static_cast<TWindow*>(new CTVSlicedDialog); }

intptr_t CTVSlicedDialog::ClassId()
{
    // The static registers the factory once, on the first call.
    static intptr_t const id = RegisterFactory(&CTVSlicedDialogDynamicCreate);
    return id;
}

bool CTVSlicedDialog::IsKindOf(intptr_t id) const { return id == ClassId() || CTVEffectDialog::IsKindOf(id); }

CTVSlicedDialog::CTVSlicedDialog()
{
    SizeSlices(unsigned(GetScreenWidth()), unsigned(GetScreenHeight()));
    // The base version is called directly, past the resting check in this class's own override.
    CTVWindow::SetWindowSize(unsigned(GetScreenWidth()), unsigned(GetScreenHeight()));
}

void CTVSlicedDialog::SizeSlices(unsigned w, unsigned h)
{
    // The count is the divisor, so it must be above 0; 800 by 600 with five strips gives 160 and
    // 120.
    float const n = float(mStrips.GetCount());
    mSliceWidth = float(w) / n;
    mSliceHeight = float(h) / n;
}

void CTVSlicedDialog::SetWindowSize(unsigned w, unsigned h)
{
    if (mState != kResting)
        return;
    CTVWindow::SetWindowSize(w, h);
    SizeSlices(w, h);
}

void CTVSlicedDialog::SetNumberOfSlices(unsigned n)
{
    // SetCount zeroes the offsets, so a change during a transition would make the strips jump.
    if (mState != kResting)
        return;
    mStrips.SetCount(n);
    SizeSlices(GetWindowWidth(), GetWindowHeight());
}

void CTVSlicedDialog::Start(EState s, float delay, bool push, bool fade)
{
    StartTransition(s);
    mStrips.mPush = push;
    mStrips.mFade = fade;
    // The distance is the screen's size along the motion, so even the first strip begins a full
    // screen from its place.
    mStrips.Start(delay, CTVSliceStrips::Horizontal(mStrips.mDirection) ? GetScreenWidth() : GetScreenHeight());
}

void CTVSlicedDialog::PopIn(float delay, bool push, bool fade)
{
    Enable();
    Start(kEntering, delay, push, fade);
}

void CTVSlicedDialog::PopOut(float delay, bool push, bool fade) { Start(kLeaving, delay, push, fade); }

bool CTVSlicedDialog::UpdateEffect() { return mStrips.Step(mState == kEntering); }

void CTVSlicedDialog::UpdateStatic() { mBackground.Step(); }

void CTVSlicedDialog::TimerExpired()
{
    // The callback runs before the leaving transition starts. In that transition each strip trails
    // the one before by a third of a screen: about 266 units at 800, or some 13 steps at speed 20.
    if (mOnTimerExpire)
        mOnTimerExpire();
    PopOut(0.333f, false, true);
}

// Strip k of each picture is the band k of rows (horizontal strips) or columns (vertical ones);
// the background's band spans the whole screen along the motion.
void CTVSlicedDialog::OnPostDrawInit()
{
    UpdateBounds();
    TRect const& r = GetBounds();
    unsigned const width = unsigned(r.right - r.left), height = unsigned(r.bottom - r.top);
    unsigned const screenWidth = unsigned(GetScreenWidth()), screenHeight = unsigned(GetScreenHeight());
    bool const horizontal = CTVSliceStrips::Horizontal(mStrips.mDirection);
    mDialogPicture->SetUsedArea(unsigned(r.left), unsigned(r.top), width, height);
    if (horizontal)
        mBackgroundPicture->SetUsedArea(0, unsigned(r.top), screenWidth, height);
    else
        mBackgroundPicture->SetUsedArea(unsigned(r.left), 0, width, screenHeight);
    for (CTVAnimation* picture : {mDialogPicture.get(), mBackgroundPicture.get()}) {
        // Only the axis across the motion is cut into slices.
        picture->SetPatternWidth(horizontal ? 0 : mSliceWidth);
        picture->SetPatternHeight(horizontal ? mSliceHeight : 0);
    }
}

void CTVSlicedDialog::PaintStrip(CTVAnimation& picture, unsigned pattern, float from, float to, float alpha,
                                 float band)
{
    // Both edges are truncated from the same product, so one band's far edge is the next one's
    // near edge: a band of 33.5 gives 0 to 33, 33 to 67 and 67 to 100, without gaps.
    int const near = int(band * float(pattern)), far = int(band * float(pattern + 1));
    int const a = int(from), b = int(to);
    if (CTVSliceStrips::Horizontal(mStrips.mDirection))
        picture.PaintAlpha(alpha, a, near, b, far, int(pattern), 0, 0, 0, false, false);
    else
        picture.PaintAlpha(alpha, near, a, far, b, int(pattern), 0, 0, 0, false, false);
}

void CTVSlicedDialog::OnDraw()
{
    if (mState == kResting)
        return;
    SetDrawPosition();
    bool const horizontal = CTVSliceStrips::Horizontal(mStrips.mDirection);
    float const dialogSize = float(horizontal ? GetWindowWidth() : GetWindowHeight());
    float const screen = horizontal ? GetScreenWidth() : GetScreenHeight();
    float const band = horizontal ? mSliceHeight : mSliceWidth;
    for (unsigned i = 0; i < mStrips.GetCount(); ++i) {
        unsigned const pattern = mStrips.Pattern(i);
        CTVStripSpans const s = mStrips.Spans(i, mState == kEntering, dialogSize, screen);
        // The background goes first so that the dialog strip covers it where they overlap.
        if (s.background)
            PaintStrip(*mBackgroundPicture, pattern, s.backgroundFrom, s.backgroundTo, 1, band);
        if (s.dialog)
            PaintStrip(*mDialogPicture, pattern, s.dialogFrom, s.dialogTo, s.dialogAlpha, band);
    }
}
