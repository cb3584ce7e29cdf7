// Tile dialogs: effect dialogs whose picture breaks into a grid of tiles that a wave sets
// drifting and fading onto their places on entry, and apart on exit.
#pragma once

#include "Torvane/runtime/backgroundlevel.h"
#include "Torvane/runtime/effectdialog.h"
#include "Torvane/runtime/tilewave.h"
#include "core/color.h"

class CTVTileDialog : public CTVEffectDialog {
public:
    CTVTileDialog() = default;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVTileDialog"; }
    bool IsKindOf(intptr_t id) const override;
    bool UpdateEffect() override;
    void UpdateStatic() override;
    void TimerExpired() override;
    void OnDrawInit() override;
    void OnPostDrawInit() override;
    void OnDraw() override;

    // Only while resting.
    void SetNumberOfTiles(unsigned columns, unsigned rows);
    void SetTileDirection(TileDirection d);
    // The dialog must be enabled already; tiles get random velocities up to scatter a tick.
    void PopIn(float scatter);
    void PopOut(float scatter);
    void SetOnTransitionEnd(void (*callback)()) { mOnTransitionEnd = callback; }

    // The screen behind darkens to the colour at 1 - level in the capture frame.
    void FadeBackground(float level, float target, float step) { mBackground.Fade(level, target, step); }
    float GetBackgroundLevel() const { return mBackground.level; }
    CTVTileWave const& GetWave() const { return mWave; }

private:
    TVec2 TileSize();

    CTVTileWave mWave;
    CTVBackgroundLevel mBackground;
    TColor mBackgroundColour = TColor(0, 0, 0, 1);
    void (*mOnTransitionEnd)() = nullptr;
};

void* CTVTileDialogDynamicCreate();
