// The card gamble window: hotspots, the turning card, the history strip and the prize texts.
#include "Torvane/machine/ctvdouble.h"

#include <cmath>
#include <cstdio>

#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/textformat.h"
#include "windows/windowmanager.h"

namespace {

// Runs the card gamble on screen on top of the double-up model. Gamble starts a round and enables
// the window, mouse events go to the model as press and release, and the animation step runs the
// model until the window has faded out and is disabled. Draw paints from back to front:
// background, turning card, history strip, prize texts. Draw also moves the background and the
// card turn on, so their pace follows the number of draws, not the animation steps.
void SetSheet(CTVAnimation& sheet, std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    sheet.SetImage(image);
    sheet.SetPatternHeight(float(h));
    sheet.SetPatternWidth(float(w));
}

}  // namespace

void* CTVDoubleDynamicCreate() { return static_cast<TWindow*>(new CTVDouble); }

intptr_t CTVDouble::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVDoubleDynamicCreate);
    return id;
}

bool CTVDouble::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVDouble::CTVDouble()
{
    SetWindowSize(unsigned(GetScreenWidth()), unsigned(GetScreenHeight()));
}

CTVDouble::~CTVDouble() = default;

void CTVDouble::Gamble(float* stake)
{
    // The qualified name is needed: this method hides the model's, and a bare call would recurse
    // without end.
    DoubleUpModel::Gamble(stake);
    Enable();
}

void CTVDouble::SetBackgroundImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    mBackground.SetImage(image);
    mBackground.SetPatternWidth(float(w));
    mBackground.SetPatternHeight(float(h));
    // Starts over, since the old frame could lie past the end of a shorter sheet.
    mBackgroundFrame = 0;
}

void CTVDouble::SetTurnHeartsImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    // The slot is the card code less one, the same index Draw uses to find the sheet for mCard.
    SetSheet(mTurn[kHearts - 1], image, w, h);
}

void CTVDouble::SetTurnDiamondsImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    SetSheet(mTurn[kDiamonds - 1], image, w, h);
}

void CTVDouble::SetTurnClubsImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    SetSheet(mTurn[kClubs - 1], image, w, h);
}

void CTVDouble::SetTurnSpadesImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    SetSheet(mTurn[kSpades - 1], image, w, h);
}

void CTVDouble::SetHistoryImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    SetSheet(mHistoryCards, image, w, h);
}

void CTVDouble::SetNoHistoryImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h)
{
    SetSheet(mNoHistory, image, w, h);
}

void CTVDouble::SetFont(std::shared_ptr<CTVFont> font, float size)
{
    mFont = font;
    mFontSize = size;
}

bool CTVDouble::OnMouseDown(TPoint const&)
{
    // The position of the press is not used; the release passes its point on, converted to design
    // coordinates.
    Press();
    return true;
}

bool CTVDouble::OnMouseUp(TPoint const& point)
{
    Release(ToDesignX(point.x), ToDesignY(point.y));
    return true;
}

bool CTVDouble::OnTaskAnimate()
{
    // Requested before the step, so the step that ends the gamble is still followed by a redraw.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    if (!StepGamble())
        return false;
    // At zero alpha nothing is left to fade, so the window is switched off until Gamble enables it
    // again.
    if (alpha == 0) {
        Disable();
        return false;
    }
    return true;
}

void CTVDouble::DrawHistory()
{
    const int width = mHistoryRect.right - mHistoryRect.left;
    for (unsigned i = 0; i < kHistoryCells; ++i) {
        // Cells stand one pixel apart: with a first cell from 100 to 150, the next ones start at
        // 151 and 202.
        const int left = mHistoryRect.left + int(i) * (width + 1);
        const unsigned card = mHistory[i];
        // The suit codes are consecutive, so a range test is enough; other values count as an
        // empty cell.
        if (card >= kHearts && card <= kSpades) {
            mHistoryCards.Paint(left, mHistoryRect.top, left + width, mHistoryRect.bottom, int(card - 1), 0, 0, 0,
                                false, false);
        } else if (mNoHistory.GetWidth() > 0) {
            // The empty cell keeps its picture's aspect ratio, centred on the cell.
            const int d = int(float(mNoHistory.GetHeight()) * float(width) / float(mNoHistory.GetWidth())) - width;
            // d is the scaled picture height less the cell width. A 40 by 60 picture in a 50 by 50
            // cell scales to 75 high, so d is 25 and 12 pixels are added above and below.
            mNoHistory.Paint(left, mHistoryRect.top - d / 2, left + width, mHistoryRect.bottom + d / 2, 0, 0, 0, 0,
                             false, false);
        }
    }
}

void CTVDouble::DrawPrize(float factor, TPoint const& at)
{
    char text[64];
    // The stake is read through its pointer on each draw, so a changed stake shows at once, and a
    // null one prints as zero. A stake of 2.50 gives 5.00 for a colour and 10.00 for a suit,
    // before formatting.
    std::snprintf(text, sizeof text, "%.2f", double(factor * (mStake ? *mStake : 0)));
    FormatString(text, sizeof text);
    // Full opacity here means the prize texts do not fade with the window.
    const TColor32 colour(TColor(mGlow[0], mGlow[1], mGlow[2], 1));
    const TRect bounds(at.x, at.y, int(GetWindowWidth()), at.y + int(2 * mFontSize));
    mFont->DrawStringFromLeft((unsigned short)mFontSize, text, bounds, colour);
}

void CTVDouble::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
    const float backgrounds = float(mBackground.GetPatternCount());
    mBackground.SetColor(red, green, blue, alpha);
    mBackground.Paint(0, 0, int(GetWindowWidth()), int(GetWindowHeight()), mBackgroundFrame, 0, 0, 0, false,
                      false);
    if (backgrounds > 0) {
        mBackgroundFrame += 0.5f;
        // Wraps the frame below the pattern count: with 8 patterns, 7.5 plus 0.5 gives 8 and
        // returns to 0. The test above keeps an empty sheet from dividing by zero.
        mBackgroundFrame -= backgrounds * std::trunc(mBackgroundFrame / backgrounds);
    }
    if (mCard >= kHearts && mCard <= kSpades) {
        CTVAnimation& turn = mTurn[mCard - 1];
        // The turn advances by drawing, and takes the sheet's own pattern count because the four
        // suits may have sheets of different length.
        const float frame = AdvanceTurn(turn.GetPatternCount());
        turn.Paint(mTurnRect.left, mTurnRect.top, mTurnRect.right, mTurnRect.bottom, frame, 0, 0, 0, false, false);
    }
    DrawHistory();
    if (mFont) {
        DrawPrize(2, mColourWinPosition);
        DrawPrize(4, mSuitWinPosition);
    }
}
