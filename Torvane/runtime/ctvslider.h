// The engine's horizontal slider: a knob dragged across the window, its position 0 to a maximum.
#pragma once

#include <memory>

#include "Torvane/runtime/ctvwindow.h"

class CTVAnimation;
class CTVTexture;

class CTVSlider : public CTVWindow {
public:
    CTVSlider();
    ~CTVSlider() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVSlider"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseLeave() override;
    void CancelPress() override { mDragging = false; }

    void SetSliderImage(std::shared_ptr<CTVTexture> texture);
    CTVAnimation* GetSliderImage() const { return mKnob.get(); }
    void SetMaxPosition(int maximum) { mMaximum = maximum; }
    void SetOnClick(void (*callback)()) { mOnClick = callback; }
    // Changes the position only when it differs and a click callback is set, then calls it.
    void SetPosition(int value);
    int GetPosition() const { return mPosition; }
    bool IsDragging() const { return mDragging; }

private:
    void MoveTo(TPoint const& point);

    std::unique_ptr<CTVAnimation> mKnob;
    int mPosition = 0;
    int mMaximum = 100;
    void (*mOnClick)() = nullptr;
    bool mDragging = false;
};

void* CTVSliderDynamicCreate();
