// Screen previews beside the assets: the menu, the game, free games, paytable, double-up, roulette,
// the three bonuses and loading
// screens put together from the generated pictures as the game lays them out, for review.
#include <string>

#include "jobs.h"
#include "paintkit.h"
#include "paths.h"

using namespace manifest;

namespace {

// Composes ten sample screens from finished pictures and writes them as one contact sheet.
// WritePreview fetches the picture map and passes it to one function per screen; each copies a
// background, then draws frames, symbols and sample texts over it at the manifest's positions.
// Frame and SymbolFace cut single cells out of the sheets. Drawing order is layering order
// throughout. Pictures are fetched with at(), which throws when a name is absent, so the pictures
// used here must be in the map before WritePreview runs.
TCanvas Frame(std::map<std::string, TCanvas> const& pictures, std::string const& name, int frame)
{
    // The manifest entry gives the cell size, which the canvas alone does not tell.
    for (Picture const& spec : kPictures)
        if (name == spec.name) {
            // Frames count from the left, then down: in a sheet of 3 columns, frame 5 is column 2
            // of row 1.
            const int columns = spec.width / spec.frameWidth;
            return pictures.at(name).Crop((frame % columns) * spec.frameWidth, (frame / columns) * spec.frameHeight,
                                          spec.frameWidth, spec.frameHeight);
        }
    // A name that the manifest does not list yields a default canvas instead of an error.
    return TCanvas();
}

TCanvas SymbolFace(std::map<std::string, TCanvas> const& pictures, int symbol)
{
    // The symbol number indexes kSymbols directly, so it must be a valid position; several symbols
    // can share a sheet and differ by cell.
    Symbol const& s = kSymbols[symbol];
    return pictures.at(s.sheet).Crop(s.cell.x, s.cell.y, kSymbolWidth, kSymbolHeight);
}

void PaintReels(TCanvas& screen, std::map<std::string, TCanvas> const& pictures)
{
    // Symbol numbers by row, then reel. All of 0 to 12 appear, so each symbol's face can be
    // checked in one picture.
    const int grid[3][5] = {{0, 8, 4, 7, 2}, {5, 6, 12, 10, 9}, {3, 11, 1, 5, 0}};
    // Dividing as floats spreads any remainder over the cells. Faces are inset by 2 pixels on
    // either side, which leaves 4 between reels, while rows touch.
    const float w = kReelArea.Width() / 5.0f, h = kReelArea.Height() / 3.0f;
    for (int row = 0; row < 3; ++row)
        for (int reel = 0; reel < 5; ++reel)
            screen.DrawStretched(SymbolFace(pictures, grid[row][reel]), kReelArea.left + reel * w + 2,
                                 kReelArea.top + row * h, kReelArea.left + (reel + 1) * w - 2, kReelArea.top + (row + 1) * h);
}

void PaintReadouts(TCanvas& screen)
{
    const char* values[3] = {"2.00", "$125.40", "$5,000.00"};
    for (int i = 0; i < 3; ++i)
        PaintText(screen, values[i], PlainStyle(18), kReadouts[i].rect.left + 4.0f,
                  (kReadouts[i].rect.top + kReadouts[i].rect.bottom) / 2.0f, EAlign::kLeft);
}

TCanvas GameScreen(std::map<std::string, TCanvas> const& pictures, bool feature)
{
    // The map is const, so the screen is a copy to draw on and the background stays usable for
    // other screens.
    TCanvas screen = pictures.at(feature ? "graphics/gamebg-feature.jpg" : "graphics/gamebg.jpg");
    PaintReels(screen, pictures);
    if (feature) {
        screen.Draw(Frame(pictures, "graphics/multiplierback.png", 1), kMultiplierRect.left, kMultiplierRect.top);
        screen.Draw(Frame(pictures, "graphics/monkeywalk.png", 2), 372, 57);
        PaintText(screen, "12 FREE GAMES", PlainStyle(24), 400, 117);
        PaintText(screen, "$10,000.00", PlainStyle(16), kJackpotRect.left + 52.0f, kJackpotRect.top + 26.0f);
    }
    screen.Draw(Frame(pictures, "graphics/buttons.jpg", feature ? 5 : 0), 0, kButtonStripTop);
    PaintReadouts(screen);
    // The hover trail of one button, as its path runs.
    TCanvas spark = pictures.at("graphics/image15.png");
    // These are positions in kPathShapes, so reordering that table changes which trail is shown.
    PathShape const& trail = kPathShapes[feature ? 10 : 0];
    // PathPoints took kButtonStripTop off strip shapes, so it is added back to reach screen
    // coordinates. The loop's last point repeats its first, so that spot gets the spark twice.
    for (Point p : PathPoints(trail))
        screen.Draw(spark, p.x - 8.0f, p.y + (trail.strip ? kButtonStripTop : 0) - 8.0f, 0.5f);
    return screen;
}

TCanvas PaytableScreen(std::map<std::string, TCanvas> const& pictures)
{
    TCanvas screen = pictures.at("graphics/paytable.jpg");
    for (PaytableEntry const& entry : kPaytableEntries) {
        // Entries that are not animated keep what the paytable picture itself shows at that place.
        if (entry.animated)
            screen.DrawStretched(SymbolFace(pictures, entry.symbol), entry.at.x, entry.at.y,
                                 entry.at.x + kPaytableSymbolWidth, entry.at.y + kPaytableSymbolHeight);
        TTextStyle style = PlainStyle(15, Rgb(0xFFFF00));
        // Counts down while the line moves on, giving "5x = $20.00", "4x = $16.00" and "3x =
        // $12.00" at 16 pixel steps.
        for (int n = 5, line = 0; n >= 3; --n, ++line)
            PaintText(screen, std::to_string(n) + "x = $" + std::to_string(n * 4) + ".00", style,
                      entry.at.x + kPaytableSymbolWidth + 4.0f, entry.at.y + 10.0f + 16 * line, EAlign::kLeft);
    }
    return screen;
}

TCanvas GambleScreen(std::map<std::string, TCanvas> const& pictures)
{
    TCanvas screen = pictures.at("graphics/gamblebg.jpg");
    screen.Draw(Frame(pictures, "graphics/turn_hearts.jpg", 14), kGambleCard.left, kGambleCard.top);
    // Suits count from 1 but the frames of drb.jpg from 0, hence the minus one below. Cells after
    // these five get the empty card.
    const int history[5] = {1, 3, 4, 2, 1};
    const int cell = kGambleFirstHistoryCell.Width();
    for (int i = 0; i < kGambleHistoryCells; ++i) {
        const float x = kGambleFirstHistoryCell.left + i * (cell + 1.0f);
        TCanvas picture = i < 5 ? Frame(pictures, "graphics/drb.jpg", history[i] - 1) : pictures.at("graphics/card_small.png");
        screen.DrawStretched(picture, x, kGambleFirstHistoryCell.top, x + cell, kGambleFirstHistoryCell.bottom);
    }
    PaintText(screen, "$250.80", PlainStyle(28), kGambleColourText.x, kGambleColourText.y + 16.0f, EAlign::kLeft);
    PaintText(screen, "$501.60", PlainStyle(28), kGambleSuitText.x, kGambleSuitText.y + 16.0f, EAlign::kLeft);
    return screen;
}

TCanvas RouletteScreen(std::map<std::string, TCanvas> const& pictures)
{
    TCanvas screen = pictures.at("graphics/rtbacknew.jpg");
    TCanvas chip = pictures.at("graphics/rchip.png");
    // Chip and marker are both centred on this point by taking off half their own size, so either
    // picture can change size without moving off the spot.
    const Point bet = kRouletteCenters[31];
    screen.Draw(chip, bet.x - chip.Width() / 2.0f, bet.y - chip.Height() / 2.0f);
    TCanvas marker = pictures.at("graphics/rtselector.png");
    screen.Draw(marker, bet.x - marker.Width() / 2.0f, bet.y - marker.Height() / 2.0f);
    const float left = kRouletteWheelCentre.x - kRouletteWheelSize.x / 2.0f;
    const float top = kRouletteWheelCentre.y - kRouletteWheelSize.y / 2.0f;
    screen.DrawStretched(Frame(pictures, "graphics/rtnewredblack.png", 0), left, top, left + kRouletteWheelSize.x,
                         top + kRouletteWheelSize.y);
    PaintText(screen, "17", PlainStyle(64), kRouletteWheelCentre.x, kRouletteWheelCentre.y);
    // Squares of 20 pixels at a pitch of 22, the same pitch that PaintRouletteTable uses for the
    // panel behind them. The remainder by 3 cycles through the three backgrounds.
    for (int k = 0; k < 8; ++k) {
        const float x = kRouletteResultsRow.x + 22.0f * k;
        screen.DrawStretched(Frame(pictures, "graphics/rtredblacknew.jpg", k % 3), x, kRouletteResultsRow.y, x + 20,
                             kRouletteResultsRow.y + 20);
    }
    PaintText(screen, "$350.00", PlainStyle(28), kRouletteStake.x, kRouletteStake.y + 18.0f, EAlign::kLeft);
    return screen;
}

TCanvas MenuScreen(std::map<std::string, TCanvas> const& pictures)
{
    TCanvas screen = pictures.at("graphics/menuscreen.jpg");
    // The waterfall goes down first so that the trees can overlap it, and the frame goes last to
    // cover whatever reaches the edges.
    screen.Draw(Frame(pictures, "graphics/waterfall.jpg", 3), kMenuWaterfall.left, kMenuWaterfall.top);
    screen.Draw(pictures.at("graphics/menutrees.png"), 0, 0);
    screen.Draw(pictures.at("graphics/menulogo.png"), 47, 40);
    screen.Draw(pictures.at("graphics/menubuttons.png"), kMenuButtonsAt.x, kMenuButtonsAt.y);
    // Butterflies stand at x 100, 240, 380, 520 and 660, alternating between y 360 and 310, each
    // with a different frame.
    for (int i = 0; i < 5; ++i)
        screen.Draw(Frame(pictures, "graphics/butterfly.png", i), 100.0f + 140 * i, 360.0f - 50 * (i % 2));
    screen.Draw(pictures.at("graphics/menuframe.png"), 0, 0);
    return screen;
}

TCanvas ButterflyScreen(std::map<std::string, TCanvas> const& pictures)
{
    TCanvas screen = pictures.at("graphics/butterflybg.jpg");
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) {
            // Counts the cards row by row: 6 is row 1, column 1; 9 is row 1, column 4; 12 is row
            // 2, column 2. Those three show prizes, the others the first frame of the reveal
            // sheet.
            const int index = row * 5 + column;
            TCanvas card = index == 6 || index == 12 ? Frame(pictures, kButterflyPrizes[3].sheet, 5)
                           : index == 9              ? Frame(pictures, kButterflyPrizes[7].sheet, 5)
                                                     : Frame(pictures, "graphics/butterflyreveal.jpg", 0);
            screen.Draw(card, kCardColumnsX[column], kCardRowsY[row]);
        }
    return screen;
}

TCanvas CoconutScreen(std::map<std::string, TCanvas> const& pictures)
{
    TCanvas screen = pictures.at("graphics/coconutfeaturebg.jpg");
    screen.Draw(pictures.at("graphics/climbbuttons.jpg"), kClimbButtonsAt.x, kClimbButtonsAt.y);
    // Each monkey is drawn 60 pixels higher than the one before, so the trees show climbs of 0, 60
    // and 120 pixels.
    for (int tree = 0; tree < 3; ++tree) {
        for (int k = 0; k < 8; ++k)
            screen.Draw(Frame(pictures, "graphics/coconuts.png", k % 4), kCoconutPositions[k].x + kCoconutTreeOffsets[tree],
                        kCoconutPositions[k].y);
        screen.Draw(Frame(pictures, "graphics/monkeyclimbs.png", tree), kMonkeyClimbX[tree], kMonkeyRestY - 60.0f * tree);
    }
    screen.Draw(Frame(pictures, "graphics/arrow.png", 0), kMonkeyClimbX[1] + 30.0f, kMonkeyRestY - 120.0f);
    return screen;
}

TCanvas JackpotScreen(std::map<std::string, TCanvas> const& pictures)
{
    TCanvas screen = pictures.at("graphics/jackpotbg.jpg");
    // One crate, the third of the second row, uses frame 3 so that it differs from the rest.
    for (int row = 0; row < 2; ++row)
        for (int j = 0; j < 4; ++j)
            screen.Draw(Frame(pictures, "graphics/crate.jpg", row == 1 && j == 2 ? 3 : 0), 75.0f + 200 * j, kCrateRowsY[row]);
    // Each row starts 30 pixels further right, at 45, 75 and 105, which staggers the boulders.
    for (int row = 0; row < 3; ++row)
        for (int j = 0; j < 5; ++j)
            screen.Draw(Frame(pictures, "graphics/boulder.png", j), 45.0f + 160 * j + 30 * row, kBoulderRowsY[row]);
    screen.Draw(Frame(pictures, "graphics/walkingshadow.png", 2), 355, 200);
    // The frame covers boulders and monkey at the edges; the amount and timer texts follow it so
    // that they stay on top.
    screen.Draw(pictures.at("graphics/menuframe.png"), 0, 0);
    PaintText(screen, "$10,000.00", PlainStyle(18), (kJackpotAmount.left + kJackpotAmount.right) / 2.0f, kJackpotAmount.top + 28.0f);
    PaintText(screen, "30 seconds", PlainStyle(14), (kJackpotTimer.left + kJackpotTimer.right) / 2.0f,
              (kJackpotTimer.top + kJackpotTimer.bottom) / 2.0f);
    return screen;
}

}  // namespace

void WritePreview(TOutput& out)
{
    const std::map<std::string, TCanvas> pictures = out.Pictures();
    const TCanvas screens[10] = {MenuScreen(pictures),        GameScreen(pictures, false),
                                 GameScreen(pictures, true),  PaytableScreen(pictures),
                                 GambleScreen(pictures),      RouletteScreen(pictures),
                                 ButterflyScreen(pictures),   CoconutScreen(pictures),
                                 JackpotScreen(pictures),     pictures.at("graphics/loadingscreen.jpg")};
    // Two columns and five rows of 800 by 600 screens.
    TCanvas sheet(1600, 3000);
    // Screen 5, the roulette, lands in column 1 of row 2, at (800, 1200).
    for (int i = 0; i < 10; ++i)
        sheet.Draw(screens[i], static_cast<float>((i % 2) * 800), static_cast<float>((i / 2) * 600));
    // The suffix is joined to the root's own name, so a root of "assets" gives
    // "assets-screens.png" next to that folder, not inside it.
    const std::string path = out.Root() + "-screens.png";
    if (!WritePng(path, sheet.ToImage(), false))
        out.Error("cannot write " + path);
}
