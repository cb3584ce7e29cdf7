// The options panel, the shell dialogs (the quit card, the rules screen, the plain dialog card and
// their two-frame buttons), the high scores and the tutorial card.
#include <cmath>
#include <string>

#include "paintkit.h"
#include "pictures.h"

using namespace manifest;


// Paints the options panel, the dialog cards and their small controls. Each function makes one
// canvas and returns it, drawing from back to front, so the order of the calls decides what covers
// what. Controls with several states hold their frames in one sheet: side by side for the check
// box and the monkey, one above the other for the buttons and arrows. Much of the layout comes
// from the manifest's rectangles, while picture sizes and many positions are typed in place.
TCanvas PaintOptionsBackground()
{
    // The captions are the string table's; the panel gives them their groups and the sliders their tracks.
    TCanvas card = CardPicture(600, 450, "");
    // The groups go down first because the slider tracks and the timer box are painted over them.
    for (Rect const& group : kOptionsGroups)
        PaintPanel(card, group, 12, Rgb(0x0A2A16, 0.6f), Rgb(0x04180C, 0.6f), palette::kDeepGold, 1.5f, 0);
    for (Rect const& track : kOptionsSliders) {
        // The track is a bar 8 pixels high on the middle of its rectangle, whatever the
        // rectangle's height: from 100 to 120 the middle is 110 and the bar runs from 106 to 114.
        const int middle = (track.top + track.bottom) / 2;
        PaintPanel(card, {track.left, middle - 4, track.right, middle + 4}, 4, Rgb(0x04100A), Rgb(0x1A3A22),
                   palette::kDeepGold, 1.5f, 0);
    }
    PaintPanel(card, kOptionsTimer, 8, Rgb(0x04180C, 0.8f), Rgb(0x04180C, 0.8f), palette::kDeepGold, 1.5f, 0);
    return card;
}

// Two 14 x 14 frames, the empty box on the left and the ticked one on the right.
TCanvas PaintCheckBox()
{
    TCanvas sheet(28, 14);
    for (int frame = 0; frame < 2; ++frame) {
        const float cx = frame * 14 + 7.0f;
        sheet.Fill(frame * 14, 0, frame * 14 + 14, 14, [=](float x, float y) { return RoundedBoxDistance(x, y, cx, 7, 6.5f, 6.5f, 3); },
                   [=](float x, float y) {
                       const float d = RoundedBoxDistance(x, y, cx, 7, 6.5f, 6.5f, 3);
                       // Distances are negative inside the shape, so the outer 1.5 pixels become
                       // the gold rim and the rest gets the dark gradient.
                       return d > -1.5f ? palette::kGold : Mix(Rgb(0x02100A), Rgb(0x1A3A22), y / 14);
                   });
        // The tick goes over the finished box of the second frame. The smaller of the two segment
        // distances joins the strokes into one shape, and taking off 1.3 makes them 2.6 pixels
        // thick with round ends.
        if (frame == 1)
            sheet.Fill(14, 0, 28, 14,
                       [](float x, float y) { return std::min(SegmentDistance(x, y, 17.5f, 7, 20, 10), SegmentDistance(x, y, 20, 10, 25, 3.5f)) - 1.3f; },
                       [](float, float) { return Rgb(0xB8FF6A); });
    }
    return sheet;
}

TCanvas PaintSliderKnob()
{
    TCanvas knob(20, 29);
    PaintPanel(knob, {2, 1, 18, 28}, 7, Rgb(0xFFF3B0), palette::kDeepGold, Rgb(0x3A2408), 1.5f, 0);
    // A faint groove down the middle of the knob, 2 pixels wide.
    knob.FillRect(9, 8, 11, 21, Rgb(0x3A2408, 0.6f));
    return knob;
}

// Paints the normal and the pressed frame of one dialog button, one above the other. The index
// picks the entry of kDialogButtons that gives both the label and the sheet.
TCanvas PaintDialogButton(int index)
{
    Picture const* spec = nullptr;
    // The sheet's size is taken from the picture of the same name in kPictures, so each dialog
    // button's sheet must be listed there.
    for (Picture const& picture : kPictures)
        if (std::string(picture.name) == kDialogButtons[index].sheet)
            spec = &picture;
    TCanvas sheet(spec->width, spec->height);
    for (int frame = 0; frame < 2; ++frame) {
        const int top = frame * spec->frameHeight;
        // The first four buttons are blue and the later ones orange, so the order of
        // kDialogButtons decides the colour. The lettering is sized from the frame: a frame 50
        // pixels high gives 18.
        PaintPill(sheet, {4, top + 4, spec->width - 5, top + spec->frameHeight - 6}, kDialogButtons[index].label,
                  index < 4 ? Rgb(0x2F6FA0) : Rgb(0xE0641C), frame ? EButtonState::kPressed : EButtonState::kNormal,
                  spec->frameHeight * 0.36f);
    }
    return sheet;
}

// Two frames of 28 x 19, the normal one above the darker pressed one.
TCanvas PaintArrow(bool up)
{
    TCanvas sheet(28, 38);
    for (int frame = 0; frame < 2; ++frame) {
        const float top = frame * 19.0f;
        PaintPanel(sheet, {1, static_cast<int>(top) + 1, 27, static_cast<int>(top) + 18}, 5,
                   frame ? Rgb(0x1A4A6A) : Rgb(0x4A8AC0), frame ? Rgb(0x0A2A40) : Rgb(0x1A4A6A), palette::kGold, 1.5f, 0);
        // The sign of tip turns the triangle over, as y grows downwards. In the first frame cy is
        // 9.5, so an up arrow has its point at 5 and its base at 14, and a down arrow the reverse.
        const float cy = top + 9.5f, tip = up ? -4.5f : 4.5f;
        sheet.Fill(0, static_cast<int>(top), 28, static_cast<int>(top) + 19,
                   [=](float x, float y) { return PolygonDistance(x, y, {14, cy + tip, 20, cy - tip, 8, cy - tip}); },
                   [](float, float) { return Rgb(0xFFF3B0); });
    }
    return sheet;
}

TCanvas PaintQuitScreen()
{
    TCanvas card = CardPicture(350, 350, "");
    TCanvas monkey = TTextPainter::ForThisThread().Emoji(kFeatureWildGlyph, 40);
    card.Draw(monkey, 155, 8);
    return card;
}

TCanvas PaintRules()
{
    TCanvas canvas(800, 600);
    PaintJungle(canvas, 53, true);
    // Dims the jungle so that the card laid on it next stands out.
    canvas.FillRect(0, 0, 800, 600, Rgb(0x02140A, 0.5f));
    canvas.Draw(CardPicture(760, 570, "HOW TO PLAY"), 20, 12);
    const char* lines[] = {
        "Choose a bet per line with the five bet buttons, then press SPIN.",
        "Matching symbols on a payline from the left pay the amount in the paytable.",
        "The wild monkey stands in for every symbol except bananas and butterflies.",
        "Three or more bananas anywhere win free games: every pay is doubled,",
        "and a monkey walks round the reels while the free spins play themselves.",
        "Three or more butterflies open the butterfly bonus, with prizes to pick.",
        "After a win, GAMBLE it on the colour or suit of the next card,",
        "or bet it on the ROULETTE wheel: a single number pays 35 to 1.",
        "Run short of credits? The BANK lends you more.",
        "In the game: Space spins, A autoplay, U ultra-fast spins, F4 back to the menu;",
        "1 to 4 change the look of the reels, 5, 6 and 0 pick five, six or six-by-four reels.",
        "Anywhere: Esc quits, P pauses, H shows the high scores, E sets off fireworks,",
        "F1 shows these rules, F2 every shortcut, F3 or Alt+Return switches full screen.",
    };
    // Thirteen lines, 33 apart, put the last one at 96 + 12 x 33 = 492. Another line would come at
    // 525, so check it against the two buttons. Each line is fitted to 700 pixels on its own,
    // which keeps it inside the 760-pixel card.
    float y = 96;
    for (const char* line : lines) {
        PaintText(canvas, line, FitText(line, PlainStyle(17, Rgb(0xFFF7E0)), 700), 400, y);
        y += 33;
    }
    PaintPill(canvas, kRulesTutorials, "TUTORIALS", Rgb(0x2F6FA0), EButtonState::kNormal, 15);
    PaintPill(canvas, kRulesClose, "BACK", Rgb(0xE0641C), EButtonState::kNormal, 15);
    return canvas;
}

TCanvas PaintDialog()
{
    return CardPicture(605, 511, "");
}

TCanvas PaintHighScores()
{
    TCanvas canvas(800, 600);
    PaintJungle(canvas, 61, true);
    canvas.FillRect(0, 0, 800, 600, Rgb(0x02140A, 0.45f));
    canvas.Draw(CardPicture(620, 580, "HIGH SCORES"), 90, 10);
    for (int i = 0; i < 10; ++i) {
        // A row's score is written from the top of its label at 117 + 39.5 i; its line centres 16 below.
        const float y = 117 + 39.5f * i + 16;
        // Each row is 34 pixels high on a pitch of 39.5, which leaves a gap of 5 or 6 pixels. The
        // first runs from 116 to 150 and the tenth, with y at 488.5 cut to 488, from 471 to 505.
        PaintPanel(canvas, {120, static_cast<int>(y) - 17, 680, static_cast<int>(y) + 17}, 12,
                   Rgb(0x0A2A16, 0.7f), Rgb(0x04180C, 0.7f), palette::kDeepGold, 1.5f, 0);
        PaintText(canvas, std::to_string(i + 1) + ".", GoldStyle(22), 150, y, EAlign::kRight);
    }
    PaintPill(canvas, kHighScoresExit, "BACK", Rgb(0xE0641C), EButtonState::kNormal, 22);
    return canvas;
}

TCanvas PaintNewHighScore()
{
    TCanvas card = CardPicture(572, 500, "");
    for (int i = 0; i < 12; ++i) {
        // 0.5236 is a twelfth of a full turn in radians, so the twelve sparkles go once round an
        // ellipse about the card's centre. The fourth, at a quarter turn, lands at the bottom,
        // near (286, 450).
        const float a = i * 0.5236f;
        PaintSparkle(card, 286 + 230 * std::cos(a), 250 + 200 * std::sin(a), 12, Rgb(0xFFF0A0, 0.9f));
    }
    PaintText(card, "NEW", GoldStyle(64), 286, 95);
    PaintText(card, "HIGH SCORE!", GoldStyle(56), 286, 170);
    const Rect box = kNewHighScoreAmount;
    // The box is left empty; no amount is painted into the picture.
    PaintPanel(card, box, 20, Rgb(0x04180C, 0.85f), Rgb(0x04180C, 0.85f), palette::kGold, 3, 4);
    return card;
}

TCanvas PaintHighScoreMonkey()
{
    TCanvas sheet(900, 360);
    TCanvas monkey = TTextPainter::ForThisThread().Emoji(kFeatureWildGlyph, 240);
    TCanvas trophy = TTextPainter::ForThisThread().Emoji("\xF0\x9F\x8F\x86", 110);
    for (int frame = 0; frame < 3; ++frame) {
        // The monkey rises 14 pixels a frame and the trophy 28, while the tilt goes from -0.12
        // through 0 to 0.12.
        const float lift = 14.0f * frame;
        // The shadow is placed by its top left corner and the rotated monkey by its centre. For a
        // glyph 240 pixels square, 30 + 120 = 150 and 100 + 120 = 220, so the two line up.
        sheet.DrawShadow(monkey, frame * 300 + 30.0f, 100 - lift, 1.0f, 8, Rgb(0x000000, 0.5f));
        sheet.DrawRotated(monkey, frame * 300 + 150.0f, 220 - lift, 1.0f, 0.12f * (frame - 1));
        sheet.Draw(trophy, frame * 300 + 170.0f, 40 - 2 * lift);
    }
    return sheet;
}

// The card carries its heading, a parrot and the three buttons, but no page text, so one picture
// serves for the whole tour.
TCanvas PaintTutorialCard()
{
    TCanvas card = CardPicture(370, 258, "");
    TCanvas parrot = TTextPainter::ForThisThread().Emoji(kSymbols[7].glyph, 40);
    card.Draw(parrot, 308, 14);
    PaintText(card, "TUTORIAL", GoldStyle(24), 185, 34);
    PaintPill(card, kTutorialPrevious, "BACK", Rgb(0x2F6FA0), EButtonState::kNormal, 13);
    PaintPill(card, kTutorialNext, "NEXT", Rgb(0x2F6FA0), EButtonState::kNormal, 13);
    PaintPill(card, kTutorialClose, "CLOSE", Rgb(0xE0641C), EButtonState::kNormal, 13);
    return card;
}

TCanvas PaintMask()
{
    return TCanvas(16, 16, Rgb(0xFFFFFF));
}
