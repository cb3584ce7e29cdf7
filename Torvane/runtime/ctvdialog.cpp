// Sliding dialogs: panels that slide in from an edge (with an optional bounce), fade, darken the
// screen behind them and may close themselves after a set time.
#include "ctvdialog.h"

#include <algorithm>
#include <climits>

#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/screen.h"
#include "windows/windowmanager.h"

namespace {

// Step by which RunAutoExpire lowers a running countdown on each call.
constexpr int32_t kTick = 16;

} // namespace

// The pointer leaves as a TWindow*, so whoever takes the void* must cast it back to TWindow* and
// not to CTVDialog*.
void* CTVDialogDynamicCreate() { return static_cast<TWindow*>(new CTVDialog(false)); }

intptr_t CTVDialog::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVDialogDynamicCreate);
    return id;
}

bool CTVDialog::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVDialog::CTVDialog(bool bounce) : mSlide(bounce) {}

void CTVDialog::PopIn()
{
    Enable();
    mSlide.PopIn(TVec2(float(GetWindowWidth()), float(GetWindowHeight())));
}

void CTVDialog::PopOut() { mSlide.PopOut(); }

void CTVDialog::FadeIn(float target)
{
    mFadingIn = true;
    mFadingOut = false;
    mFadeTarget = target;
    SetAlpha(0.01f);
}

// Falls from the current alpha. A target above it is reached in one jump: at alpha 0.3,
// FadeOut(0.5) gives 0.5 on the next step.
void CTVDialog::FadeOut(float target)
{
    mFadingOut = true;
    mFadingIn = false;
    mFadeTarget = target;
}

void CTVDialog::FadeBackground(float level, float target, float step)
{
    mBackgroundLevel = level;
    mBackgroundTarget = target;
    mBackgroundStep = step;
}

void CTVDialog::SetAutoExpireInterval(unsigned ms)
{
    mAutoExpireInterval = ms;
    // 0 means not armed. A resting dialog arms itself again on its next tick, and a call from
    // within the expiry callback keeps the dialog from leaving.
    mCountdown = 0;
}

// A resting dialog counts down; when it has run out it leaves, unless the callback re-armed it.
void CTVDialog::RunAutoExpire()
{
    if (mAutoExpireInterval != 0) {
        if (mCountdown == 0) {
            // Arming falls through to the subtraction below, so an interval of 40 leaves 24, then
            // 8, then -8, and the fourth call expires. The clamp keeps intervals above INT32_MAX
            // from turning negative and expiring at once.
            mCountdown = int32_t(std::min<unsigned>(mAutoExpireInterval, INT32_MAX));
        } else if (mCountdown < 0) {
            if (mOnTimerExpire)
                mOnTimerExpire();
            // Still negative unless the callback called SetAutoExpireInterval, which sets it to 0.
            if (mCountdown != 0) {
                mSlide.PopOut();
                FadeOut(0);
                if (mBackgroundLevel < 1) {
                    mBackgroundTarget = 1;
                    mBackgroundStep = 0.025f;
                }
            }
            mCountdown = 0;
        }
    }
    // Never onto 0, which would arm it again.
    if (mCountdown > 0)
        mCountdown = mCountdown == kTick ? -1 : mCountdown - kTick;
}

bool CTVDialog::Slide()
{
    TPoint const p = GetWindowPos();
    TVec2 pos(float(p.x), float(p.y));
    CTVDialogSlide::EStep const step = mSlide.Step(pos, TVec2(float(GetWindowWidth()), float(GetWindowHeight())),
                                                   TVec2(GetScreenWidth(), GetScreenHeight()));
    SetWindowPos(int(pos.x), int(pos.y));
    if (step == CTVDialogSlide::kGone) {
        // Disabled before the callback runs, so a callback that calls PopIn leaves the dialog
        // enabled.
        Disable();
        if (mOnTransitionEnd)
            mOnTransitionEnd();
        return false;
    }
    if (step == CTVDialogSlide::kArrived && mOnTransitionEnd)
        mOnTransitionEnd();
    return true;
}

void CTVDialog::StepBackground()
{
    // Clamping to the target stops the level exactly on it, so the second test does not undo the
    // first: 0.5 with target 0.52 and step 0.025 ends at 0.52.
    if (mBackgroundTarget > mBackgroundLevel)
        mBackgroundLevel = std::min(mBackgroundLevel + mBackgroundStep, mBackgroundTarget);
    if (mBackgroundLevel > mBackgroundTarget)
        mBackgroundLevel = std::max(mBackgroundLevel - mBackgroundStep, mBackgroundTarget);
}

void CTVDialog::StepFade()
{
    // The clamp makes the equality test below come true. From 0.01 at speed 0.04, a target of 1 is
    // reached on the 25th step.
    if (mFadingIn)
        SetAlpha(std::min(alpha + mFadeSpeed, mFadeTarget));
    else if (mFadingOut)
        SetAlpha(std::max(alpha - mFadeSpeed, mFadeTarget));
    if (alpha == mFadeTarget) {
        if (mOnFadeEnd)
            mOnFadeEnd();
        mFadingIn = mFadingOut = false;
    }
}

bool CTVDialog::OnTaskAnimate()
{
    // A dialog either slides or counts down in one tick, so the time spent sliding does not use up
    // the interval.
    if (!mSlide.IsMoving())
        RunAutoExpire();
    else if (!Slide())
        return false;
    // A callback run above may have disabled the dialog.
    if (!IsEnabled())
        return false;
    StepBackground();
    StepFade();
    if (alpha == 0) {
        Disable();
        return false;
    }
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void CTVDialog::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    if (mBackgroundLevel >= 1)
        return;
    // The shade covers the whole screen, not just the window, so the offset is cleared. A level of
    // 0.4 draws black at alpha 0.6.
    SetDrawingOffset(0, 0);
    DrawSprite(TRect(0, 0, int32_t(GetScreenWidth()), int32_t(GetScreenHeight())),
               TColor(0, 0, 0, 1 - mBackgroundLevel));
}
