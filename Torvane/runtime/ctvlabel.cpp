// The label: laid out on every draw, since a font's layout holds the drawing offset it was made at.
#include "Torvane/runtime/ctvlabel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/textformat.h"

// Holds one caption and has a bitmap font lay it out and paint it in the window's colour and
// bounds. With auto format on, each new caption is rewritten as money when it is set, so drawing
// just uses the stored text. Without a font the label updates its bounds and paints nothing.
void* CTVLabelDynamicCreate() { return static_cast<TWindow*>(new CTVLabel("Text")); }

intptr_t CTVLabel::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVLabelDynamicCreate);
    return id;
}

bool CTVLabel::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVLabel::CTVLabel(char const* caption)
{
    SetCaption(caption);
    SetColor(1, 1, 1, 1);
}

CTVLabel::~CTVLabel() = default;

void CTVLabel::SetFont(std::shared_ptr<CTVFont> font, unsigned size)
{
    mFont = std::move(font);
    mFontSize = size != 0 || !mFont ? size : mFont->GetNativeSize();
}

void CTVLabel::SetCaption(char const* text)
{
    std::snprintf(mCaption, sizeof mCaption, "%s", text ? text : "");
    if (mAutoFormat)
        FormatCaption();
}

void CTVLabel::SetCaptionAutoFormat(bool on)
{
    mAutoFormat = on;
    if (on)
        FormatCaption();
}

// The amount's sign is kept apart, so a negative amount is grouped like a positive one.
void CTVLabel::FormatCaption()
{
    double value = 0;
    // Text that does not begin with a finite number counts as 0; "12abc" counts as 12.
    if (std::sscanf(mCaption, "%lf", &value) != 1 || !std::isfinite(value))
        value = 0;
    const bool negative = value < 0;
    char money[sizeof mCaption];
    // Even the largest double needs under 320 characters here, so the digits fit the buffer.
    std::snprintf(money, sizeof money, "%.6f", std::fabs(value));
    FormatString(money, sizeof money);
    const std::string text = std::string(negative ? "$-" : "$") + (money + 1);
    std::snprintf(mCaption, sizeof mCaption, "%s", text.c_str());
}

void CTVLabel::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
    UpdateBounds();
    if (!mFont)
        return;
    // The font can be shared with other labels, so each draw sets colour, alignment, bounds and
    // size anew before the caption.
    mFont->SetText(nullptr);
    mFont->SetColor(TColor32(TColor(red, green, blue, alpha)));
    mFont->SetAlignment(mAlignment);
    mFont->SetBounds(TRect(0, 0, mBounds.right - mBounds.left, mBounds.bottom - mBounds.top));
    mFont->SetFontSize(mFontSize);
    mFont->SetText(mCaption);
    mFont->Draw();
}
