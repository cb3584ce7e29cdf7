// The engine's slider: the mouse's share of the width becomes the position.
#include "Torvane/runtime/ctvslider.h"

#include <algorithm>
#include <cstdint>

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/screen.h"

// Turns mouse presses and drags into a position and paints a knob at that share of the width.
// Mouse points go through MoveTo into SetPosition, which stores the value and calls the click
// callback. Dragging lasts from the press until release, leaving the window or a cancelled press.
void* CTVSliderDynamicCreate() { return static_cast<TWindow*>(new CTVSlider); }

intptr_t CTVSlider::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVSliderDynamicCreate);
    return id;
}

bool CTVSlider::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVSlider::CTVSlider() : mKnob(new CTVAnimation) {}

CTVSlider::~CTVSlider() { mKnob.reset(); }

void CTVSlider::SetSliderImage(std::shared_ptr<CTVTexture> texture) { mKnob->SetImage(std::move(texture)); }

void CTVSlider::SetPosition(int value)
{
    if (value == mPosition || !mOnClick)
        return;
    // Stored before the call, so the callback reads the new position.
    mPosition = value;
    mOnClick();
}

// Without a width or a maximum there is no share to take; a point outside counts as the nearest
// one inside, so only SetPosition reaches the maximum.
void CTVSlider::MoveTo(TPoint const& point)
{
    const int64_t w = GetWindowWidth();
    if (w <= 0 || mMaximum <= 0)
        return;
    const int64_t x = std::min<int64_t>(std::max(ToDesignX(point.x), 0), w - 1);
    // The 64-bit product cannot overflow. In a width of 200 with maximum 100, x = 50 gives 25 and
    // the last point, 199, gives 99.
    SetPosition(int(int64_t(mMaximum) * x / w));
}

bool CTVSlider::OnMouseDown(TPoint const& point)
{
    MoveTo(point);
    mDragging = true;
    TakePress(this);
    return true;
}

bool CTVSlider::OnMouseMove(TPoint const& point)
{
    if (mDragging)
        MoveTo(point);
    return true;
}

bool CTVSlider::OnMouseUp(TPoint const&)
{
    mDragging = false;
    EndPress(this);
    return true;
}

bool CTVSlider::OnMouseLeave()
{
    mDragging = false;
    EndPress(this);
    return true;
}

void CTVSlider::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
    UpdateBounds();
    std::shared_ptr<CTVTexture> knob = mKnob->GetImage();
    if (mMaximum <= 0 || !knob)
        return;
    mKnob->SetColor(red, green, blue, alpha);
    const int64_t w = mBounds.right - mBounds.left;
    // SetPosition takes values outside the range, so the knob is held inside here; the check above
    // keeps the maximum over 0 for the clamp and the division. Position 25 of 100 in a width of
    // 200 centres the knob at 50.
    const int centre = int(w * std::clamp(mPosition, 0, mMaximum) / mMaximum);
    const float k = float(knob->GetWidth());
    const int left = int(float(centre) - k * 0.5f);
    mKnob->PaintAlpha(alpha, left, 0, left + int(k), int(GetWindowHeight()), 0, 0, 0, 0.0f, false, false);
}
