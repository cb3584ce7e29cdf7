// The roulette window: bets by the mask, the wheel's steps, the result and the two history rows.
#include "Torvane/machine/ctvroulette.h"

#include <algorithm>
#include <cstdio>

#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/textformat.h"
#include "windows/windowmanager.h"

// Runs a roulette round in a window on top of the roulette model. A mouse press places a bet,
// Gamble starts the round and enables the window, and the animation step drives the wheel until
// the model is done or the window has faded out. The model is given the wheel's pattern count with
// each call that needs it, since the picture belongs to the window. Draw paints the table first,
// then chip and marker, the wheel, the winning number, the history rows and the stake.
void* CTVRouletteDynamicCreate() { return static_cast<TWindow*>(new CTVRoulette); }

intptr_t CTVRoulette::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVRouletteDynamicCreate);
    return id;
}

bool CTVRoulette::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVRoulette::CTVRoulette() = default;

CTVRoulette::~CTVRoulette() = default;

void CTVRoulette::Gamble(float* stake, RouletteOption option)
{
    // The qualified call reaches the model's method, which this one hides; without it the call
    // would recurse.
    RouletteModel::Gamble(stake, option, WheelPatterns());
    Enable();
}

void CTVRoulette::StopWheel()
{
    RouletteModel::StopWheel(WheelPatterns());
}

void CTVRoulette::SetRouletteAnimation(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    mWheel.SetImage(image);
    mWheel.SetPatternWidth(float(w));
    mWheel.SetPatternHeight(float(h));
    // A frame equal to the pattern count means the wheel is not drawn, so a newly set picture
    // stays hidden until a spin moves the frame.
    mWheelFrame = float(WheelPatterns());
}

void CTVRoulette::SetWinningNumberBackground(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    mWinningBackground.SetImage(image);
    mWinningBackground.SetPatternHeight(float(h));
    mWinningBackground.SetPatternWidth(float(w));
}

void CTVRoulette::SetSelectionBackground(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    mSelectionBackground.SetImage(image);
    mSelectionBackground.SetPatternHeight(float(h));
    mSelectionBackground.SetPatternWidth(float(w));
}

bool CTVRoulette::OnMouseDown(TPoint const& point)
{
    // The bet is placed on the press itself. The point is converted to design coordinates and
    // passed with the window size, so the model can relate the two.
    PlaceBetAt(ToDesignX(point.x), ToDesignY(point.y), float(GetWindowWidth()), float(GetWindowHeight()));
    return true;
}

bool CTVRoulette::OnTaskAnimate()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    // When the model reports no further step, the alpha test is skipped and the window stays
    // enabled.
    if (!StepWheel(WheelPatterns()))
        return false;
    if (alpha == 0) {
        Disable();
        return false;
    }
    return true;
}

void CTVRoulette::PaintCentred(CTVAnimation& image, TVec2 const& at)
{
    const int w = int(image.GetWidth()), h = int(image.GetHeight());
    const int x = int(at.x), y = int(at.y);
    image.SetColor(red, green, blue, alpha);
    // Halves are whole numbers, so an odd size loses a pixel: a picture 25 wide is drawn 24 wide,
    // from 12 left of the point to 12 right.
    image.Paint(x - w / 2, y - h / 2, x + w / 2, y + h / 2, 0, 0, 0, 0, false, false);
}

void CTVRoulette::PaintPocket(CTVAnimation& background, CTVFont* font, unsigned size, unsigned result,
                              TRect const& cell)
{
    background.SetColor(red, green, blue, 1);
    // The colour code picks the pattern, so the sheet's pictures must be in the order of those
    // codes. The background stays opaque while the label fades with the window.
    background.Paint(cell.left, cell.top, cell.right, cell.bottom, int(RouletteColourOf(result)), 0, 0, 0, false,
                     false);
    if (!font)
        return;
    const std::string label = RouletteLabel(result);
    font->DrawString((unsigned short)size, label.c_str(), cell, TColor32(TColor(red, green, blue, alpha)),
                     CTVFont::kCentreX | CTVFont::kCentreY);
}

void CTVRoulette::DrawHistoryRows()
{
    // Shows the latest 20 rounds, oldest on the left: with 23 rounds it starts at index 3. The
    // test avoids wrapping below zero when there are fewer.
    const unsigned first = mHistoryCount > 20 ? mHistoryCount - 20 : 0;
    for (unsigned i = first, k = 0; i < mHistoryCount; ++i, ++k) {
        // Cells are 20 wide and 22 apart, so the twentieth starts 418 to the right of the first.
        const int dx = int(22 * k);
        const TRect resultCell(int(mLastResultsPosition.x) + dx, int(mLastResultsPosition.y),
                               int(mLastResultsPosition.x) + dx + 20, int(mLastResultsPosition.y) + 20);
        PaintPocket(mSelectionBackground, mSmallFont.get(), 16, mResults[i], resultCell);
        // Choices up to kRouletteHigh get no cell. Their column stays empty, because k still
        // advances, and so each choice keeps the same column as its result.
        if (mChoices[i] <= kRouletteHigh)
            continue;
        const TRect choiceCell(int(mLastChoicesPosition.x) + dx, int(mLastChoicesPosition.y),
                               int(mLastChoicesPosition.x) + dx + 20, int(mLastChoicesPosition.y) + 20);
        PaintPocket(mSelectionBackground, mSmallFont.get(), 16, mChoices[i], choiceCell);
    }
}

void CTVRoulette::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
    mTable.SetColor(red, green, blue, alpha);
    mTable.Paint(0, 0, int(GetWindowWidth()), int(GetWindowHeight()), 0, 0, 0, 0, false, false);
    if (mOption != kRouletteNone && mChip.GetImage())
        PaintCentred(mChip, mChipPosition);
    // A result of 0 stands for no result yet, which also holds back the winning number below.
    if (mResult != 0 && mMarker.GetImage())
        PaintCentred(mMarker, mBallPosition);
    // Centred on the wheel position and used twice: the winning number is painted into the same
    // area after the wheel, and so lies over it.
    const TRect wheelRect(int(mWheelPosition.x - mWheelSize.x / 2), int(mWheelPosition.y - mWheelSize.y / 2),
                          int(mWheelPosition.x + mWheelSize.x / 2), int(mWheelPosition.y + mWheelSize.y / 2));
    if (mWheelFrame < float(WheelPatterns())) {
        mWheel.SetColor(red, green, blue, 1);
        mWheel.Paint(wheelRect.left, wheelRect.top, wheelRect.right, wheelRect.bottom, mWheelFrame, 0, 0, 0, false,
                     false);
    }
    if (mResult != 0)
        PaintPocket(mWinningBackground, mFont.get(), 70, mResult, wheelRect);
    DrawHistoryRows();
    // The stake is read through its pointer on each draw, so the text follows a change at once;
    // without a stake or a font no text is drawn.
    if (mStake && mFont) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", double(*mStake));
        FormatString(text, sizeof text);
        const TRect bounds(int(mStakePosition.x), int(mStakePosition.y), int(GetWindowWidth()),
                           int(mStakePosition.y) + 64);
        mFont->DrawStringFromLeft(32, text, bounds, TColor32(TColor(red, green, blue, alpha)));
    }
}
