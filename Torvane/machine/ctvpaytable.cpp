// The paytable window: pictures of the reel set's symbols and their pays asked at drawing time.
#include "Torvane/machine/ctvpaytable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/screen.h"

// Shows what the symbols of a reel set pay, with an optional moving picture beside each list.
// SetReelSet sizes the table of symbols, SetSymbol then places entries in it, and the animation
// step moves the picture frames. Draw borrows the pictures from the reel set and asks the pay
// callbacks afresh through PaytableLines, so the amounts follow whatever the callbacks answer at
// that moment. A mouse press closes the window unless a click handler is set.
std::vector<std::string> PaytableLines(ReelPayCallback pay, unsigned reelCount)
{
    std::vector<std::string> lines;
    if (!pay)
        return lines;
    // Stops when n reaches 0, so the unsigned counter does not wrap, and a reel count of 0 gives
    // no lines. Pays of 100, 20 and 5 for five, four and three symbols give three lines in that
    // order.
    for (unsigned n = reelCount; n >= 1; --n) {
        // Cleared for each count, so a callback that writes nothing leaves no line instead of
        // repeating the last amount.
        float amount = 0;
        pay(n, amount);
        if (amount <= 0)
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "%ux = $%.2f", n, double(amount));
        lines.push_back(text);
    }
    return lines;
}

void* CTVPaytableDynamicCreate() { return static_cast<TWindow*>(new CTVPaytable); }

intptr_t CTVPaytable::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVPaytableDynamicCreate);
    return id;
}

bool CTVPaytable::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVPaytable::CTVPaytable() : mHotspot(0, 0, int(GetScreenWidth()), int(GetScreenHeight())) {}

CTVPaytable::~CTVPaytable() = default;

void CTVPaytable::SetReelSet(CTVReelSet* reelSet)
{
    mReelSet = reelSet;
    // Earlier placements are dropped, so SetSymbol has to come after this call. Symbols added to
    // the reel set later have no entry until it is called again.
    mSymbols.assign(reelSet ? reelSet->GetSymbolCount() : 0, Placed());
}

void CTVPaytable::SetSymbol(unsigned id, int x, int y, bool shown, TextAlignment side)
{
    if (id >= mSymbols.size())
        return;
    mSymbols[id].position = TPoint(x, y);
    mSymbols[id].placed = true;
    mSymbols[id].shown = shown;
    mSymbols[id].side = side;
}

void CTVPaytable::SetSymbolSize(int w, int h)
{
    mSymbolWidth = w;
    mSymbolHeight = h;
}

void CTVPaytable::SetFont(std::shared_ptr<CTVFont> font, float size, TColor32 colour)
{
    mFont = font;
    mFontSize = size;
    mFontColour = colour;
}

void CTVPaytable::SetBackgroundImage(std::shared_ptr<CTVTexture> image)
{
    mBackground.SetImage(image);
}

void CTVPaytable::SetHotspot(float left, float top, float right, float bottom)
{
    mHotspot = TRect(int(left), int(top), int(right), int(bottom));
}

bool CTVPaytable::OnTaskAnimate()
{
    if (!mReelSet)
        return true;
    for (unsigned id = 0; id < mSymbols.size(); ++id) {
        CTVAnimation* animation = mReelSet->GetSymbolAnimation(id);
        const float frames = animation ? float(animation->GetPatternCount()) : 0;
        if (!mSymbols[id].shown || frames <= 0)
            continue;
        float& frame = mSymbols[id].frame;
        frame += 0.25f;
        // With 12 patterns, 11.75 plus 0.25 wraps to 0. Skipping zero frames above protects this
        // division.
        frame -= frames * std::trunc(frame / frames);
    }
    return true;
}

void CTVPaytable::DrawTexts(unsigned id, Placed const& symbol)
{
    // The text box is 200 wide with a gap of 2. For a symbol at x 300 and 50 wide, it runs from
    // 352 to 552 on the right or from 98 to 298 on the left.
    const int left = symbol.side == kTextRightOfSymbol ? symbol.position.x + mSymbolWidth + 2 : symbol.position.x - 202;
    float top = float(symbol.position.y);
    for (std::string const& line : PaytableLines(mReelSet->GetSymbolCallback(id), mReelSet->GetReelCount())) {
        mFont->SetText(nullptr);
        mFont->SetColor(mFontColour);
        // Held at zero because converting a negative float to unsigned is undefined.
        mFont->SetFontSize(unsigned(std::max(std::trunc(mFontSize), 0.0f)));
        // Text on the left is aligned right, so that it ends next to the picture.
        mFont->SetAlignment(symbol.side == kTextRightOfSymbol ? 0u : unsigned(CTVFont::kRight));
        mFont->SetBounds(TRect(left, int(top), left + 200, int(top + 1.2f * mFontSize)));
        mFont->SetText(line.c_str());
        mFont->Draw();
        // Lines are one font size apart although each box is 1.2 sizes high, so neighbouring boxes
        // overlap slightly. Keeping top as a float stops fractions from being lost line by line.
        top += mFontSize;
    }
}

void CTVPaytable::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
    mBackground.SetColor(red, green, blue, alpha);
    mBackground.Paint(0, 0, int(GetWindowWidth()), int(GetWindowHeight()), 0, 0, 0, 0, false, false);
    if (!mReelSet)
        return;
    for (unsigned id = 0; id < mSymbols.size(); ++id) {
        Placed const& symbol = mSymbols[id];
        CTVAnimation* animation = mReelSet->GetSymbolAnimation(id);
        if (symbol.shown && animation) {
            // This is the reel set's own animation object, so the colour set here stays on it; the
            // frame comes from this window's entry.
            animation->SetColor(red, green, blue, alpha);
            animation->Paint(symbol.position.x, symbol.position.y, symbol.position.x + mSymbolWidth,
                             symbol.position.y + mSymbolHeight, symbol.frame, 0, 0, 0, false, false);
        }
        // Separate from the shown flag: a placed symbol can have its pays listed without a
        // picture.
        if (symbol.placed && mFont)
            DrawTexts(id, symbol);
    }
}

bool CTVPaytable::OnMouseDown(TPoint const&)
{
    // A handler replaces the default closing, so it must disable the window itself if that is
    // wanted. The hotspot plays no part here.
    if (mOnClick)
        mOnClick();
    else
        Disable();
    return true;
}

bool CTVPaytable::OnMouseMove(TPoint const& point)
{
    const TPoint at(ToDesignX(point.x), ToDesignY(point.y));
    // The right and bottom edges are outside, and the callback runs for each move within the area,
    // not just on entry.
    const bool inside = mHotspot.left <= at.x && at.x < mHotspot.right && mHotspot.top <= at.y && at.y < mHotspot.bottom;
    if (inside && mOnMouseOver)
        mOnMouseOver(at);
    return true;
}
