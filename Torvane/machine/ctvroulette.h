// The roulette window: the table to bet on, the turning wheel, the result and the last spins.
#pragma once

#include <memory>

#include "Torvane/machine/roulettemodel.h"
#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvwindow.h"

// Joins a window and the roulette model in one object by inheriting both, so the drawing,
// animation and mouse overrides can work on the model's state without a link between two objects.
// The inline setters store images, fonts and positions, or pass the mask's name and size on to
// LoadMask. Images live inside CTVAnimation members held by value, while fonts are shared with
// whoever supplied them and are null until set.
class CTVFont;
class CTVTexture;

class CTVRoulette : public CTVWindow, public RouletteModel {
public:
    CTVRoulette();
    ~CTVRoulette() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVRoulette"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;

    void Gamble(float* stake, RouletteOption option);
    void StopWheel();
    void SetTableMask(char const* name, unsigned w, unsigned h) { LoadMask(name, w, h); }
    void SetTableImage(std::shared_ptr<CTVTexture> image) { mTable.SetImage(image); }
    void SetChipImage(std::shared_ptr<CTVTexture> image) { mChip.SetImage(image); }
    void SetMarker(std::shared_ptr<CTVTexture> image) { mMarker.SetImage(image); }
    void SetRouletteAnimation(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h);
    void SetWinningNumberBackground(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h);
    void SetSelectionBackground(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h);
    void SetRoulettePosition(float x, float y) { mWheelPosition = TVec2(x, y); }
    void SetRouletteSize(float w, float h) { mWheelSize = TVec2(w, h); }
    void SetLastResultsPosition(float x, float y) { mLastResultsPosition = TVec2(x, y); }
    void SetLastChoicesPosition(float x, float y) { mLastChoicesPosition = TVec2(x, y); }
    void SetStakePosition(float x, float y) { mStakePosition = TVec2(x, y); }
    void SetFont(std::shared_ptr<CTVFont> font) { mFont = font; }
    void SetSmallFont(std::shared_ptr<CTVFont> font) { mSmallFont = font; }

private:
    // Read from the wheel's animation at each call instead of being cached, so it cannot go stale
    // when the animation is replaced.
    unsigned WheelPatterns() const { return mWheel.GetPatternCount(); }
    void PaintCentred(CTVAnimation& image, TVec2 const& at);
    void PaintPocket(CTVAnimation& background, CTVFont* font, unsigned size, unsigned result, TRect const& cell);
    void DrawHistoryRows();

    CTVAnimation mWheel;
    CTVAnimation mWinningBackground;
    CTVAnimation mSelectionBackground;
    CTVAnimation mTable;
    CTVAnimation mChip;
    CTVAnimation mMarker;
    std::shared_ptr<CTVFont> mFont;
    std::shared_ptr<CTVFont> mSmallFont;
    TVec2 mWheelPosition, mWheelSize;
    // The two history rows share x = 180 and lie 45 units apart in y by default, so moving one
    // with its setter leaves the other where it was.
    TVec2 mLastResultsPosition = TVec2(180, 530);
    TVec2 mLastChoicesPosition = TVec2(180, 575);
    TVec2 mStakePosition;
};

void* CTVRouletteDynamicCreate();
