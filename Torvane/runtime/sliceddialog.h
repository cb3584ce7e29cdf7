// Sliced dialogs: effect dialogs whose pictures move in or out as strips, one after another,
// entering strips overshooting their place and bouncing back.
#pragma once

#include "Torvane/runtime/backgroundlevel.h"
#include "Torvane/runtime/effectdialog.h"
#include "Torvane/runtime/slicestrips.h"
#include "core/vec.h"

class CTVSlicedDialog : public CTVEffectDialog {
public:
    CTVSlicedDialog();

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVSlicedDialog"; }
    bool IsKindOf(intptr_t id) const override;
    // Only while resting.
    void SetWindowSize(unsigned w, unsigned h) override;
    bool UpdateEffect() override;
    void UpdateStatic() override;
    void TimerExpired() override;
    void OnPostDrawInit() override;
    void OnDraw() override;

    // Enables the dialog; strip i starts a screen and i x delay screens away.
    void PopIn(float delay, bool push, bool fade);
    void PopOut(float delay, bool push, bool fade);
    void SetSliceDirection(SliceDirection d) { mStrips.mDirection = d; }
    void SetOnSliceLand(void (*callback)(unsigned)) { mStrips.mOnSliceLand = callback; }
    void SetOnSliceBouncedBack(void (*callback)(unsigned)) { mStrips.mOnSliceBouncedBack = callback; }
    void SetOnTimerExpire(void (*callback)()) { mOnTimerExpire = callback; }
    void SetBorder(float x, float y) { mBorder = TVec2(x, y); }
    void FadeBackground(float level, float target, float step) { mBackground.Fade(level, target, step); }
    // Only while resting.
    void SetNumberOfSlices(unsigned n);

    CTVSliceStrips const& GetStrips() const { return mStrips; }
    float GetBackgroundLevel() const { return mBackground.level; }

private:
    void Start(EState s, float delay, bool push, bool fade);
    void SizeSlices(unsigned w, unsigned h);
    // Paints a strip of the picture over [from, to] along the motion, across its band.
    void PaintStrip(CTVAnimation& picture, unsigned pattern, float from, float to, float alpha, float band);

    CTVSliceStrips mStrips;
    CTVBackgroundLevel mBackground;
    void (*mOnTimerExpire)() = nullptr;
    float mSliceWidth = 0, mSliceHeight = 0;
    TVec2 mBorder;
};

void* CTVSlicedDialogDynamicCreate();
