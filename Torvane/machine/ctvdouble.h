// The card gamble window: guess a colour or a suit, the card turns, the win doubles or is lost.
#pragma once

#include <memory>

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvwindow.h"

// Puts the double-up model behind a window, adding the pictures, the font and the mouse and
// animation hooks. The model keeps the stake, card and history; this class reads them when it
// draws, and keeps only what drawing needs.
class CTVFont;
class CTVTexture;

class CTVDouble : public CTVWindow, public DoubleUpModel {
public:
    CTVDouble();
    ~CTVDouble() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVDouble"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    void SetWindowSize(unsigned w, unsigned h) override { CTVWindow::SetWindowSize(w, h); }

    void Gamble(float* stake);
    void SetBackgroundImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h);
    void SetTurnHeartsImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h);
    void SetTurnDiamondsImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h);
    void SetTurnClubsImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h);
    void SetTurnSpadesImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h);
    void SetHistoryImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h);
    void SetNoHistoryImage(std::shared_ptr<CTVTexture> image, unsigned w, unsigned h);
    void SetFont(std::shared_ptr<CTVFont> font, float size);

private:
    void DrawHistory();
    // Uses mFont without a test, so the caller must have checked that a font is set.
    void DrawPrize(float factor, TPoint const& at);

    CTVAnimation mBackground;
    CTVAnimation mTurn[4];  // by card code - 1
    CTVAnimation mHistoryCards;
    CTVAnimation mNoHistory;
    // Fractional because it moves half a pattern per draw, so each background picture stays for
    // two draws.
    float mBackgroundFrame = 0;
    std::shared_ptr<CTVFont> mFont;
    // Cut to a whole number when text is drawn, while the height of the prize box is worked out
    // from the full value.
    float mFontSize = 28;
};

void* CTVDoubleDynamicCreate();
