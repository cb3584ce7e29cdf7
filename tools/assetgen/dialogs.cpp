// The options panel and the shell dialogs: the quit card, the rules screen, the plain dialog card
// and their two-frame buttons.
#include <cmath>
#include <string>

#include "paintkit.h"
#include "pictures.h"

using namespace manifest;

namespace {

// A card with a jungle-green face, a gold rim and a title.
TCanvas Card(int width, int height, std::string const& title)
{
    TCanvas card(width, height);
    PaintPanel(card, {4, 4, width - 4, height - 4}, 26, Rgb(0x1C5E34), Rgb(0x0A2A16), palette::kGold, 5, 0);
    card.Shade(8, 8, width - 8, height - 8, [&](float x, float y) {
        const float d = RoundedBoxDistance(x, y, width / 2.0f, height / 2.0f, width / 2.0f - 9, height / 2.0f - 9, 22);
        if (d > 0)
            return TColour{0, 0, 0, 0};
        return TColour{1, 1, 1, 0.05f * (0.5f + 0.5f * std::sin((x - y) * 0.05f))};
    });
    if (!title.empty())
        PaintText(card, title, GoldStyle(30), width / 2.0f, 34);
    return card;
}

}  // namespace

TCanvas PaintOptionsBackground()
{
    TCanvas card = Card(600, 450, "");
    PaintText(card, "OPTIONS", GoldStyle(28), 160, 34);
    TTextStyle heading = GoldStyle(15);
    PaintText(card, "SOUND", heading, 63, 160, EAlign::kLeft);
    PaintText(card, "BANK", heading, 343, 18, EAlign::kLeft);
    PaintText(card, "BONUS AUTOPLAY", heading, 380, 345, EAlign::kRight);
    return card;
}

TCanvas PaintDialogButton(int index)
{
    Picture const* spec = nullptr;
    for (Picture const& picture : kPictures)
        if (std::string(picture.name) == kDialogButtons[index].sheet)
            spec = &picture;
    TCanvas sheet(spec->width, spec->height);
    for (int frame = 0; frame < 2; ++frame) {
        const int top = frame * spec->frameHeight;
        PaintPill(sheet, {4, top + 4, spec->width - 5, top + spec->frameHeight - 6}, kDialogButtons[index].label,
                  index < 4 ? Rgb(0x2F6FA0) : Rgb(0xE0641C), frame ? EButtonState::kPressed : EButtonState::kNormal,
                  spec->frameHeight * 0.36f);
    }
    return sheet;
}

TCanvas PaintArrow(bool up)
{
    TCanvas sheet(28, 38);
    for (int frame = 0; frame < 2; ++frame) {
        const float top = frame * 19.0f;
        PaintPanel(sheet, {1, static_cast<int>(top) + 1, 27, static_cast<int>(top) + 18}, 5,
                   frame ? Rgb(0x1A4A6A) : Rgb(0x4A8AC0), frame ? Rgb(0x0A2A40) : Rgb(0x1A4A6A), palette::kGold, 1.5f, 0);
        const float cy = top + 9.5f, tip = up ? -4.5f : 4.5f;
        sheet.Fill(0, static_cast<int>(top), 28, static_cast<int>(top) + 19,
                   [=](float x, float y) { return PolygonDistance(x, y, {14, cy + tip, 20, cy - tip, 8, cy - tip}); },
                   [](float, float) { return Rgb(0xFFF3B0); });
    }
    return sheet;
}

TCanvas PaintQuitScreen()
{
    TCanvas card = Card(350, 350, "");
    TCanvas monkey = TTextPainter::ForThisThread().Emoji(kFeatureWildGlyph, 40);
    card.Draw(monkey, 155, 8);
    return card;
}

TCanvas PaintRules()
{
    TCanvas canvas(800, 600);
    PaintJungle(canvas, 53, true);
    canvas.FillRect(0, 0, 800, 600, Rgb(0x02140A, 0.5f));
    canvas.Draw(Card(760, 570, "HOW TO PLAY"), 20, 12);
    const char* lines[] = {
        "Choose a bet per line with the five bet buttons, then press SPIN.",
        "Matching symbols on a payline from the left pay the amount in the paytable.",
        "The wild monkey stands in for every symbol except bananas and butterflies.",
        "Three or more bananas anywhere win free games: every pay is doubled,",
        "and a monkey walks round the reels while the free spins play themselves.",
        "Two or more butterflies open the butterfly bonus, with prizes to pick.",
        "After a win, GAMBLE it on the colour or suit of the next card,",
        "or bet it on the ROULETTE wheel: a single number pays 35 to 1.",
        "Run short of credits? The BANK lends you more.",
        "Keys: Space spins, A toggles autoplay, 1 to 4 change the look of the reels.",
    };
    float y = 110;
    for (const char* line : lines) {
        PaintText(canvas, line, FitText(line, PlainStyle(17, Rgb(0xFFF7E0)), 700), 400, y);
        y += 38;
    }
    PaintPill(canvas, kRulesTutorials, "TUTORIALS", Rgb(0x2F6FA0), EButtonState::kNormal, 15);
    PaintPill(canvas, kRulesClose, "BACK", Rgb(0xE0641C), EButtonState::kNormal, 15);
    return canvas;
}

TCanvas PaintDialog()
{
    return Card(605, 511, "");
}
