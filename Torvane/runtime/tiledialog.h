// Tile dialogs: effect dialogs whose picture breaks into a grid of tiles that a wave sets
// drifting and fading onto their places on entry, and apart on exit.
#pragma once

#include "Torvane/runtime/effectdialog.h"
#include "Torvane/runtime/tilewave.h"

class CTVTileDialog : public CTVEffectDialog {
public:
    CTVTileDialog() = default;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVTileDialog"; }
    bool IsKindOf(intptr_t id) const override;
    bool UpdateEffect() override;
    void TimerExpired() override;
    void OnPostDrawInit() override;
    void OnDraw() override;

    // Only while resting.
    void SetNumberOfTiles(unsigned columns, unsigned rows);
    void SetTileDirection(TileDirection d);
    // The dialog must be enabled already; tiles get random velocities up to scatter a tick.
    void PopIn(float scatter);
    void PopOut(float scatter);
    void SetOnTransitionEnd(void (*callback)()) { mOnTransitionEnd = callback; }

    CTVTileWave const& GetWave() const { return mWave; }

private:
    TVec2 TileSize();

    CTVTileWave mWave;
    void (*mOnTransitionEnd)() = nullptr;
};

void* CTVTileDialogDynamicCreate();
