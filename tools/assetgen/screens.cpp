// The screens: loading, the maker's logo, the game backdrops, the control strip, the paytable
// and the free-games card.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "paintkit.h"
#include "pictures.h"

using namespace manifest;

namespace {

// Draws the surround only: the panel reaches 6 pixels past the rect at the sides and 3 above and
// below, and the caption is set around the rect's middle, 13 pixels above its top. The value
// itself is not painted.
void PaintReadout(TCanvas& canvas, Readout const& readout)
{
    Rect box = readout.rect;
    PaintPanel(canvas, {box.left - 6, box.top - 3, box.right + 6, box.bottom + 3}, 8, Rgb(0x0A1F10), Rgb(0x173D22),
               palette::kDeepGold, 2.0f, 3.0f);
    TTextStyle style = GoldStyle(13);
    PaintText(canvas, readout.caption, style, (box.left + box.right) / 2.0f, box.top - 13.0f);
}

// Position and payline number come from two tables read with the same index, so entry i of
// kPaylineButtons and of kPaylineOfButton must describe the same tab, and both need 26 entries.
void PaintPaylineTabs(TCanvas& canvas)
{
    for (int i = 0; i < 26; ++i) {
        const Point p = kPaylineButtons[i];
        const Rect r{p.x, p.y, p.x + kPaylineButtonWidth, p.y + kPaylineButtonHeight};
        // The colour follows the payline, not the place on screen. Payline 0 takes the first
        // colour unmixed and payline 25 the second.
        const float hue = kPaylineOfButton[i] / 25.0f;
        const TColour base = Mix(Rgb(0xE2A21B), Rgb(0x2A9D5A), hue);
        PaintPanel(canvas, r, 7, Mix(base, Rgb(0xFFFFFF), 0.3f), Scale(base, 0.7f), Rgb(0x3A2408), 1.5f, 2.0f);
        // Paylines count from 0 in the table and from 1 on the tab. The text offset is written as
        // plain numbers, so a new button size needs a new offset here too.
        PaintText(canvas, std::to_string(kPaylineOfButton[i] + 1), PlainStyle(13), r.left + 17.5f, r.top + 12.5f);
    }
}

}  // namespace

// Painted from back to front on one canvas, so a step moved earlier can be covered by those after
// it.
TCanvas PaintLoadingScreen()
{
    TCanvas canvas(800, 600);
    PaintJungle(canvas, 7, false);
    PaintGlow(canvas, 400, 250, 300, Rgb(0xFFF3C0, 0.5f));
    PaintTitle(canvas, 400, 230, 70);
    TTextStyle sub = PlainStyle(22, Rgb(0xFFF7E0));
    sub.shadow = 2;
    PaintText(canvas, "Fortune grows on the jungle canopy", sub, 400, 310);
    TCanvas monkey = TTextPainter::ForThisThread().Emoji(kFeatureWildGlyph, 120);
    // The shadow goes down first and 5 pixels lower than the picture. The left edge, 340, is 400
    // less half the glyph size of 120, which puts the monkey on the middle line of the screen.
    canvas.DrawShadow(monkey, 340, 340, 1.0f, 6, Rgb(0x000000, 0.5f));
    canvas.Draw(monkey, 340, 335);
    // The trough the loading bar grows in: (163, 478), 500 x 28.
    PaintPanel(canvas, {157, 472, 669, 512}, 14, Rgb(0x1A1206), Rgb(0x3A2A10), palette::kDeepGold, 3, 5);
    PaintText(canvas, "LOADING", GoldStyle(16), 400, 530);
    return canvas;
}

// The full-length bar, exactly as large as the trough inside the loading screen's panel. A change
// of size has to be made in both.
TCanvas PaintLoadingBar()
{
    TCanvas canvas(500, 28);
    canvas.Shade(0, 0, 500, 28, [](float x, float y) {
        TColour c = Mix(Rgb(0xFFE27A), Rgb(0xE07A10), y / 28);
        // The green share swings between 0 and 0.5 and repeats about every 52 pixels, which gives
        // soft bands along the bar.
        c = Mix(c, Rgb(0x7BD93A), 0.25f + 0.25f * std::sin(x * 0.12f));
        // The gloss starts at a 0.35 share of white on the top edge and reaches 0 at row 11, so it
        // ends without a visible line.
        if (y < 11)
            c = Mix(c, Rgb(0xFFFFFF), 0.35f * (1 - y / 11));
        return c;
    });
    return canvas;
}

TCanvas PaintLogoScreen()
{
    TCanvas canvas(800, 600);
    canvas.Shade(0, 0, 800, 600, [](float x, float y) {
        // The farthest corners, the two at the bottom, lie about 512 pixels from (400, 280).
        // Divided by 520 that stays just under 1, so the darkest colour is nearly reached there.
        const float d = std::hypot(x - 400, y - 280) / 520;
        return Mix(Rgb(0x174D2C), Rgb(0x03130A), d);
    });
    // The maker's emblem: a gold ring round a leaf.
    canvas.Fill(250, 90, 550, 390, [](float x, float y) { return std::fabs(CircleDistance(x, y, 400, 230, 120)) - 9; },
                [](float, float y) { return Mix(palette::kGold, palette::kDeepGold, (y - 110) / 240); });
    TCanvas leaf = TTextPainter::ForThisThread().Emoji("\xF0\x9F\x8C\xBF", 150);
    canvas.DrawShadow(leaf, 325, 158, 1.0f, 8, Rgb(0x000000, 0.6f));
    canvas.Draw(leaf, 325, 155);
    TTextStyle name = GoldStyle(64);
    PaintText(canvas, "VANTOREL", name, 400, 430);
    TTextStyle tag = PlainStyle(20, Rgb(0xCFE8C0));
    PaintText(canvas, "G  A  M  E  S", tag, 400, 485);
    return canvas;
}

// Both backdrops share one layout and differ in colours. The feature version alone adds the
// jackpot box and the glow, so a shift in the common parts moves them in both pictures.
TCanvas PaintGameBackdrop(bool feature)
{
    TCanvas canvas(800, 600);
    PaintJungle(canvas, feature ? 31 : 17, feature);
    // The top bar with the read-outs.
    PaintPanel(canvas, {96, 8, 600, 88}, 16, feature ? Rgb(0x082A24, 0.85f) : Rgb(0x2A1A08, 0.82f),
               feature ? Rgb(0x04160F, 0.9f) : Rgb(0x160D04, 0.9f), palette::kDeepGold, 3, 6);
    // The read-outs go on after the top bar, since the bar's panel would otherwise cover their
    // boxes.
    for (Readout const& readout : kReadouts)
        PaintReadout(canvas, readout);
    // No slot for the power-bet badge: it brings its own frame and shows only while a power bet runs.
    PaintTitle(canvas, 700, 24, 19);
    if (feature) {
        PaintPanel(canvas, {kJackpotRect.left - 6, kJackpotRect.top - 4, kJackpotRect.right + 6, kJackpotRect.bottom + 4},
                   10, Rgb(0x3A0C4A), Rgb(0x14021C), Rgb(0xFF7AF0), 2.5f, 5);
        PaintText(canvas, "JACKPOT", GoldStyle(12), (kJackpotRect.left + kJackpotRect.right) / 2.0f, kJackpotRect.top + 2.0f);
        PaintGlow(canvas, 400, 116, 260, Rgb(0x6AFFD0, 0.25f));
    }
    // The reel window: a dark frame with a light drum inside.
    const Rect frame{kReelArea.left - 7, kReelArea.top - 7, kReelArea.right + 7, kReelArea.bottom + 7};
    // The panel fills the whole frame, and the drum shading then covers its inside, leaving a rim
    // 7 pixels wide around the reel area.
    PaintPanel(canvas, frame, 14, Rgb(0x3B2410), Rgb(0x1E1206), feature ? Rgb(0x4AE0B0) : palette::kGold, 5, 10);
    const TColour drumTop = feature ? Rgb(0x0E2C2A) : Rgb(0xFFF6DE);
    const TColour drumMiddle = feature ? Rgb(0x1C4A44) : Rgb(0xFFFFFF);
    canvas.Shade(kReelArea.left, kReelArea.top, kReelArea.right, kReelArea.bottom, [&](float, float y) {
        const float t = (y - kReelArea.top) / kReelArea.Height();
        // The shading is the same above and below the middle. At t = 0 or 1 the result is drumTop
        // at 75 percent brightness; at t = 0.5 it is an even mix of drumTop and drumMiddle, so the
        // drum looks rounded.
        return Mix(Mix(drumTop, Scale(drumTop, 0.75f), std::fabs(t - 0.5f) * 2), drumMiddle, 0.5f - std::fabs(t - 0.5f));
    });
    PaintPaylineTabs(canvas);
    return canvas;
}

// Builds one tall sheet with a complete strip per frame, stacked downwards. Frame n starts at n
// times kButtonStripHeight, and in it the buttons whose pressFrame is n are drawn pressed.
TCanvas PaintButtonStrip()
{
    TCanvas strip(800, kButtonStripHeight);
    strip.Shade(0, 0, 800, kButtonStripHeight, [](float x, float y) {
        // The two waves add up to at most 0.10 either way, so the wood's brightness stays between
        // 0.90 and 1.10 of the plain gradient.
        const float grain = 0.06f * std::sin(x * 0.05f + std::sin(y * 0.3f) * 2) + 0.04f * std::sin(x * 0.31f);
        return Scale(Mix(Rgb(0x5A3A1A), Rgb(0x2A1808), y / 90), 1 + grain);
    });
    strip.FillRect(0, 0, 800, 3, palette::kDeepGold);
    PaintText(strip, "LINE BET", GoldStyle(9), 62, 9);
    TCanvas sheet(800, kButtonStripHeight * kStripFrames);
    for (int frame = 0; frame < kStripFrames; ++frame) {
        // Each frame starts from a fresh copy of the bare strip. Painting on the strip itself
        // would carry pressed buttons over into later frames.
        TCanvas one = strip;
        for (StripButton const& button : kStripButtons) {
            // Button rects are given in screen coordinates. Taking off kButtonStripTop moves them
            // into the strip, whose own top is 0; left and right stay as they are because the
            // strip spans the full width.
            const Rect r{button.rect.left, button.rect.top - kButtonStripTop, button.rect.right,
                         button.rect.bottom - kButtonStripTop};
            const bool pressed = button.pressFrame == frame;
            // Colours are chosen by name: a name starting with "bet" gets the first colour, spin
            // and quit have their own, and any other name falls through to blue. Renaming a button
            // in the manifest can therefore change its look.
            const bool isBet = std::string(button.name).compare(0, 3, "bet") == 0;
            const bool isSpin = std::string(button.name) == "spinButton";
            const bool isQuit = std::string(button.name) == "quitButton";
            TColour base = isBet ? Rgb(0x2E8B3E) : isSpin ? Rgb(0xE0641C) : isQuit ? Rgb(0xA8282C) : Rgb(0x2F6FA0);
            EButtonState state = pressed ? EButtonState::kPressed : EButtonState::kNormal;
            // Frame 5 shows autoplay lit. The test comes after the pressed state is chosen, so lit
            // wins if both apply to that frame.
            if (std::string(button.name) == "autoplayButton" && frame == 5)
                state = EButtonState::kLit;
            PaintPill(one, r, button.label, base, state, isSpin ? 22.0f : 0.0f);
        }
        sheet.Draw(one, 0, static_cast<float>(frame * kButtonStripHeight));
    }
    return sheet;
}

// Three badges side by side in cells of 34 pixels. Badge 2, for instance, starts its cell at 68
// and its plate covers 69 to 101, inside the canvas width of 102.
TCanvas PaintPowerBets()
{
    TCanvas canvas(102, 35);
    const char* labels[3] = {"x5", "x10", "x20"};
    const int colours[3] = {0x22A8C8, 0xC832C8, 0xD82020};
    for (int i = 0; i < 3; ++i) {
        PaintPanel(canvas, {i * 34 + 1, 1, i * 34 + 33, 34}, 8, Mix(Rgb(colours[i]), Rgb(0xFFFFFF), 0.3f),
                   Scale(Rgb(colours[i]), 0.6f), palette::kGold, 2, 0);
        // The label is fitted to 28 pixels because the plate is 32 wide, which leaves 2 pixels at
        // either side.
        PaintText(canvas, labels[i], FitText(labels[i], PlainStyle(15), 28), i * 34 + 17.0f, 17.5f);
    }
    return canvas;
}

TCanvas PaintPaytable()
{
    TCanvas canvas(800, 600);
    PaintJungle(canvas, 23, true);
    // A dark veil over the whole jungle keeps the picture from competing with the text on top.
    canvas.FillRect(0, 0, 800, 600, Rgb(0x02140A, 0.55f));
    PaintPanel(canvas, {20, 12, 780, 592}, 24, Rgb(0x0E3A22, 0.92f), Rgb(0x06200F, 0.95f), palette::kGold, 4, 8);
    // The open middle: the game's name, the big monkey and the free-games rules.
    TCanvas monkey = TTextPainter::ForThisThread().Emoji(kFeatureWildGlyph, 120);
    canvas.DrawShadow(monkey, 340, 262, 1.0f, 6, Rgb(0x000000, 0.6f));
    canvas.Draw(monkey, 340, 258);
    PaintTitle(canvas, 410, 410, 26);
    // The rules stay in the gap between the two columns of plates.
    TTextStyle rule = PlainStyle(13, Rgb(0xFFF3C8));
    const char* rules[] = {"Free games pay every win double", "Bananas in free games add spins",
                           "Gamble any win on cards or roulette"};
    for (int i = 0; i < 3; ++i)
        PaintText(canvas, rules[i], FitText(rules[i], rule, 240), 410, 448.0f + 20 * i);
    PaintText(canvas, "PAYTABLE", GoldStyle(40), 400, 52);
    const char* note = "Line wins pay from the left, on six reels both ways. Pays shown per line at your bet.";
    PaintText(canvas, note, FitText(note, PlainStyle(14, Rgb(0xE8F5D8)), 740), 400, 84);
    for (PaytableEntry const& entry : kPaytableEntries) {
        // The pay lines are written from the picture's right edge; plates stop short of the next one.
        const Rect slot{entry.at.x - 6, entry.at.y - 6, std::min(entry.at.x + kPaytableSymbolWidth + 124, 772),
                        entry.at.y + kPaytableSymbolHeight + 6};
        // A plate's right edge lies 124 pixels past the picture but is capped at 772, which is 8
        // pixels inside the big panel's edge at 780.
        PaintPanel(canvas, slot, 12, Rgb(0x174D2C, 0.9f), Rgb(0x0A2A16, 0.9f), palette::kDeepGold, 2, 3);
        const float right = float(entry.at.x + kPaytableSymbolWidth), bottom = float(entry.at.y + kPaytableSymbolHeight);
        // An animated entry gets a dark bed and no still face; the other entries get their symbol
        // stretched to the same rectangle.
        if (entry.animated)
            canvas.FillRect(entry.at.x, entry.at.y, entry.at.x + kPaytableSymbolWidth,
                            entry.at.y + kPaytableSymbolHeight, Rgb(0x000000, 0.25f));
        else
            canvas.DrawStretched(PaintSymbolFace(entry.symbol), float(entry.at.x), float(entry.at.y), right, bottom);
    }
    // The specials' names sit over their plates (six reels add a sixth pay line in them), their
    // rules in two lines below.
    // Bananas and butterflies count anywhere on the reels; four rows need one more of them.
    const std::string more = std::to_string(kSpecialsToStart) + " or more ";
    const std::string anywhere = "anywhere (" + std::to_string(kSpecialsToStartOnFourRows) + " on four rows)";
    const struct {
        int symbol;
        std::string lines[3];
    } specials[] = {{8, {"WILD", "Stands in for every symbol", "but bananas and butterflies"}},
                    {5, {"BANANAS", more + "win free games", anywhere}},
                    {12, {"BUTTERFLY", more + "open the bonus", anywhere}}};
    // Texts are matched to plates by symbol number, not by position in the table, so moving an
    // entry takes its texts along. A special without an entry is simply not written.
    for (auto const& special : specials)
        for (PaytableEntry const& entry : kPaytableEntries) {
            if (entry.symbol != special.symbol)
                continue;
            PaintText(canvas, special.lines[0], GoldStyle(13), entry.at.x + 105.0f, entry.at.y - 13.0f);
            for (int line = 1; line <= 2; ++line)
                PaintText(canvas, special.lines[line], FitText(special.lines[line], PlainStyle(12, Rgb(0xDDEEDD)), 214),
                          entry.at.x + 105.0f, entry.at.y + 86.0f + 14 * line);
        }
    PaintPill(canvas, kPaytableExit, "BACK TO GAME", Rgb(0xE0641C), EButtonState::kNormal, 16);
    return canvas;
}

TCanvas PaintFeatureWon()
{
    TCanvas canvas(400, 370);
    canvas.Shade(0, 0, 400, 370, [](float x, float y) {
        return Mix(Rgb(0x1B6B3A), Rgb(0x04200E), std::hypot(x - 200, y - 150) / 260);
    });
    // Both fill colours have zero opacity, so the panel adds only its gold border and the shading
    // behind stays visible.
    PaintPanel(canvas, {6, 6, 394, 364}, 24, Rgb(0x1C5E34, 0.0f), Rgb(0x0A2A16, 0.0f), palette::kGold, 6, 0);
    for (int i = 0; i < 14; ++i) {
        // 0.449 is a full turn divided by 14, so the sparkles close the ellipse evenly. Changing
        // their number means changing this step as well.
        const float a = i * 0.449f;
        PaintSparkle(canvas, 200 + 160 * std::cos(a), 170 + 120 * std::sin(a), 10 + 4 * (i % 3), Rgb(0xFFF0A0, 0.9f));
    }
    PaintText(canvas, "FREE GAMES", GoldStyle(50), 200, 60);
    PaintText(canvas, "WON!", GoldStyle(44), 200, 112);
    TCanvas banana = TTextPainter::ForThisThread().Emoji(kSymbols[5].glyph, 130);
    canvas.DrawShadow(banana, 135, 140, 1.0f, 6, Rgb(0x000000, 0.6f));
    canvas.Draw(banana, 135, 136);
    PaintText(canvas, "Every win pays double", PlainStyle(20, Rgb(0xFFF7E0)), 200, 296);
    PaintText(canvas, "Click to start", PlainStyle(16, Rgb(0xBFF0A0)), 200, 332);
    return canvas;
}

TCanvas PaintMultipliers()
{
    TCanvas canvas(230, 190);
    for (int i = 0; i < 10; ++i) {
        // Fills two columns row by row. For i = 7 the cell is x = 115, y = 114, labelled "WIN x8";
        // ten cells fill the canvas of 230 by 190 exactly.
        const int x = (i % 2) * 115, y = (i / 2) * 38;
        const TColour base = Mix(Rgb(0x2AA860), Rgb(0xE03A1C), i / 9.0f);
        PaintPanel(canvas, {x + 3, y + 3, x + 112, y + 35}, 15, Mix(base, Rgb(0xFFFFFF), 0.3f), Scale(base, 0.6f),
                   palette::kGold, 2.5f, 0);
        char label[16];
        std::snprintf(label, sizeof label, "WIN x%d", i + 1);
        PaintText(canvas, label, FitText(label, GoldStyle(19), 100), x + 57.5f, y + 19.0f);
    }
    return canvas;
}
