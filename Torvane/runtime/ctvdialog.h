// Sliding dialogs: panels that slide in from an edge (with an optional bounce), fade, darken the
// screen behind them and may close themselves after a set time.
#pragma once

#include <cstdint>

#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/dialogslide.h"
#include "core/vec.h"

class CTVDialog : public CTVWindow {
public:
    explicit CTVDialog(bool bounce);

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVDialog"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnTaskAnimate() override;

    void SetMovingDirection(DialogDirection d) { mSlide.SetDirection(d); }
    void SetPopupSpeed(unsigned speed) { mSlide.SetSpeed(speed); }
    void SetTargetCoordinate(float target) { mSlide.SetTarget(target); }
    void SetFadeSpeed(float speed) { mFadeSpeed = speed; }
    void SetOnTransitionEnd(void (*callback)()) { mOnTransitionEnd = callback; }
    void SetOnFadeEnd(void (*callback)()) { mOnFadeEnd = callback; }
    void SetOnTimerExpire(void (*callback)()) { mOnTimerExpire = callback; }
    void SetBorder(float x, float y) { mBorder = TVec2(x, y); }

    // Enables the dialog and slides it from where it stands towards its target.
    void PopIn();
    // Slides it on in its direction until it has left the screen.
    void PopOut();
    // Starts at alpha 0.01 and rises to target.
    void FadeIn(float target);
    void FadeOut(float target);
    void FadeBackground(float level, float target, float step);
    // Stores the interval and disarms the countdown.
    void SetAutoExpireInterval(unsigned ms);

    CTVDialogSlide const& GetSlide() const { return mSlide; }
    float GetBackgroundLevel() const { return mBackgroundLevel; }
    int32_t GetCountdown() const { return mCountdown; }

private:
    void RunAutoExpire();
    // false when the slide ended with the dialog gone.
    bool Slide();
    void StepBackground();
    void StepFade();

    CTVDialogSlide mSlide;
    bool mFadingIn = false, mFadingOut = false;
    float mFadeSpeed = 0.04f;
    float mFadeTarget = 0;
    void (*mOnTransitionEnd)() = nullptr;
    void (*mOnFadeEnd)() = nullptr;
    void (*mOnTimerExpire)() = nullptr;
    TVec2 mBorder;
    float mBackgroundLevel = 1, mBackgroundTarget = 1, mBackgroundStep = 0;
    unsigned mAutoExpireInterval = 0;
    int32_t mCountdown = 0;
};

// A dialog without bounce.
void* CTVDialogDynamicCreate();
