// The engine's check box: one flip per press and release, the caption right of the box.
#include "Torvane/runtime/ctvcheckbox.h"

#include <algorithm>

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/engine.h"

namespace {

// Flips a checked state on each completed press and paints a box with a caption beside it. A press
// sets a flag and claims the release, and the release flips the state only if that flag is still
// set, then calls the click callback. Drawing picks pattern 0 or 1 from the state and needs a font
// only for the caption. Float area values are brought into the range of unsigned before they reach
// the sprite sheet.
unsigned UsedAreaValue(float v) { return v > 0 ? unsigned(std::min(v, 4.0e9f)) : 0u; }

}  // namespace

void* CTVCheckBoxDynamicCreate() { return static_cast<TWindow*>(new CTVCheckBox); }

intptr_t CTVCheckBox::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVCheckBoxDynamicCreate);
    return id;
}

bool CTVCheckBox::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVCheckBox::CTVCheckBox() : mBoxImage(new CTVAnimation) {}

CTVCheckBox::~CTVCheckBox()
{
    mBoxImage.reset();
    mFont.reset();
}

void CTVCheckBox::SetCheckBoxImage(std::shared_ptr<CTVTexture> texture, unsigned patternWidth,
                                   unsigned patternHeight, float x, float y, float width, float height)
{
    mBoxImage->SetImage(std::move(texture));
    mBoxImage->SetPatternWidth(float(patternWidth));
    mBoxImage->SetPatternHeight(float(patternHeight));
    // Comes last because it fits both pattern sizes to the new area and recounts the grid. A width
    // of 12.7 is passed as 12; a negative one becomes 0, which takes the whole picture's width.
    mBoxImage->SetUsedArea(UsedAreaValue(x), UsedAreaValue(y), UsedAreaValue(width), UsedAreaValue(height));
}

void CTVCheckBox::SetTextOffset(float x, float y)
{
    mTextOffsetX = x;
    mTextOffsetY = y;
}

void CTVCheckBox::SetCaption(char const* text)
{
    mCaption = text ? std::string(text).substr(0, kCaptionCharacters) : std::string();
}

bool CTVCheckBox::OnMouseDown(TPoint const&)
{
    mPressed = true;
    TakePress(this);
    return true;
}

bool CTVCheckBox::OnMouseUp(TPoint const&)
{
    // A release whose press was cancelled or began elsewhere leaves the state alone.
    if (!mPressed)
        return true;
    mPressed = false;
    EndPress(this);
    // Flipped before the callback, so GetChecked returns the new state inside it.
    mChecked = !mChecked;
    if (mOnClick)
        mOnClick();
    return true;
}

void CTVCheckBox::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
    UpdateBounds();
    const int width = int(GetWindowWidth()), height = int(GetWindowHeight());
    // PaintAlpha takes only the window's alpha and leaves the sheet's own colour in place, so red,
    // green and blue tint just the caption.
    mBoxImage->PaintAlpha(alpha, 0, 0, width, height, mChecked ? 1 : 0, 0, 0, 0.0f, false, false);
    if (!mFont)
        return;
    // The box fills the window's width, so the caption starts beyond it: a width of 24 and an
    // offset of 6 put it at 30.
    const TRect rect(int(float(width) + mTextOffsetX), int(mTextOffsetY), 1, height);
    mFont->DrawString(mFontSize, mCaption.c_str(), rect, TColor32(TColor(red, green, blue, alpha)), CTVFont::kCentreY);
}
