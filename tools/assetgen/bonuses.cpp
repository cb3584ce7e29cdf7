// The bonus screens: the butterfly pick-a-pair cards and prizes, the coconut climb and the
// jackpot chase down the mountain, with their help, result and prize cards.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "paintkit.h"
#include "pictures.h"
#include "synth.h"

using namespace manifest;

namespace {

constexpr float kPi = 3.14159265f;
const TColour kSlot = Rgb(0x0B3A22);  // the flat felt under the butterfly cards

// Jobs run on several worker threads at once, so the painter is the calling thread's own.
TCanvas Emoji(char const* glyph, int size)
{
    return TTextPainter::ForThisThread().Emoji(glyph, size);
}

// A small card face (99 x 101) on the slot colour, scaled across by `open` (the turn).
TCanvas SmallCard(float open, std::function<void(TCanvas&)> const& face)
{
    // The face is 93 x 95, which leaves a 3 pixel margin of slot colour around it. Turning narrows
    // it about the centre line at 49.5: with open at 0.5 it is 46.5 wide, from 26.25 to 72.75.
    TCanvas card(99, 101, kSlot);
    TCanvas front(93, 95);
    face(front);
    // An edge-on card keeps 3 percent of its width, about 2.8 pixels, so it never vanishes and the
    // stretch never gets a zero width.
    const float w = std::max(0.03f, open) * front.Width();
    card.DrawStretched(front, 49.5f - w / 2, 3, 49.5f + w / 2, 98);
    return card;
}

// Both functions measure the same rounded box, where distances are negative inside.
void CardFace(TCanvas& front, TColour top, TColour bottom)
{
    front.Fill(0, 0, front.Width(), front.Height(),
               [&](float x, float y) { return RoundedBoxDistance(x, y, front.Width() / 2.0f, front.Height() / 2.0f,
                                                                 front.Width() / 2.0f - 1, front.Height() / 2.0f - 1, 12); },
               [&](float x, float y) {
                   // The outer 3.5 pixels become the gold rim; further in, the colour runs from
                   // top to bottom with y.
                   const float d = RoundedBoxDistance(x, y, front.Width() / 2.0f, front.Height() / 2.0f,
                                                      front.Width() / 2.0f - 1, front.Height() / 2.0f - 1, 12);
                   return d > -3.5f ? palette::kGold : Mix(top, bottom, y / front.Height());
               });
}

// A result card: title, picture and lines of text on the green card.
TCanvas ResultCard(int w, int h, std::string const& title, char const* glyph, std::vector<std::string> const& lines,
                   std::string const& button, Rect buttonRect)
{
    // The card is made without a title, because the title is painted here in a size shrunk to fit:
    // at most 460 pixels on a card 500 wide.
    TCanvas card = CardPicture(w, h, "");
    PaintText(card, title, FitText(title, GoldStyle(44), w - 40.0f), w / 2.0f, 56);
    TCanvas picture = Emoji(glyph, 130);
    // The shadow goes down first and 4 pixels lower than the picture. 65 is half the glyph size,
    // which centres it.
    card.DrawShadow(picture, w / 2.0f - 65, 96, 1.0f, 6, Rgb(0x000000, 0.6f));
    card.Draw(picture, w / 2.0f - 65, 92);
    // Text rows sit at 262, 292, 322 and so on. An empty string still uses up its row, which
    // callers can use to push text down.
    float y = 262;
    for (std::string const& line : lines) {
        PaintText(card, line, FitText(line, PlainStyle(20, Rgb(0xFFF7E0)), w - 50.0f), w / 2.0f, y);
        y += 30;
    }
    // Without a button text the rectangle is not used, so such callers pass an empty one.
    if (!button.empty())
        PaintPill(card, buttonRect, button, Rgb(0xE0641C), EButtonState::kNormal, 24);
    return card;
}

}  // namespace

// The lower panel must line up with the card positions in the manifest, as the cards are drawn
// over it later.
TCanvas PaintButterflyBackdrop()
{
    TCanvas canvas(800, 600);
    PaintJungle(canvas, 71, false);
    // The screen zooms out of this butterfly.
    TCanvas butterfly = Emoji(kSymbols[12].glyph, 60);
    // Half of the 60 pixel glyph is taken off, so its centre lies exactly on the zoom point.
    canvas.Draw(butterfly, kButterflyZoomPoint.x - 30.0f, kButterflyZoomPoint.y - 30.0f);
    PaintText(canvas, "BUTTERFLY BONUS", GoldStyle(44), 400, 70);
    PaintText(canvas, "Turn the cards: the first prize you find twice is yours", PlainStyle(17, Rgb(0xFFF7E0)), 400, 115);
    // Spans five columns and three rows: from the first card's corner to the last card's corner
    // plus its 99 x 101 size, with a border of 22 across and 18 down. It is filled with kSlot so
    // that the margins of the cards blend in.
    PaintPanel(canvas, {kCardColumnsX[0] - 22, kCardRowsY[0] - 18, kCardColumnsX[4] + 99 + 22, kCardRowsY[2] + 101 + 18}, 20,
               kSlot, kSlot, palette::kGold, 4, 8);
    return canvas;
}

TCanvas PaintButterflyCards()
{
    // Frame 0 is the closed card; the last is the card turned away, ready for the prize.
    TCanvas sheet(792, 101);
    TCanvas butterfly = Emoji(kSymbols[12].glyph, 58);
    for (int frame = 0; frame < 8; ++frame) {
        // Runs from 1 in frame 0 to about 0 in frame 7, so the closed card narrows to a sliver.
        // The cosine makes it look like a turn at even speed.
        const float open = std::cos(frame / 7.0f * kPi / 2);
        sheet.Draw(SmallCard(open, [&](TCanvas& front) {
                       CardFace(front, Rgb(0x3AC8C0), Rgb(0x0A6A70));
                       // Centres the 58 pixel glyph on the 93 x 95 face: (93 - 58) / 2 = 17.5 and
                       // (95 - 58) / 2 = 18.5.
                       front.Draw(butterfly, 17.5f, 18.5f);
                   }),
                   frame * 99.0f, 0);
    }
    return sheet;
}

// Picks up where the closed card's turn ends: the prize face opens from a sliver to full width.
// The index must be a valid position in kButterflyPrizes.
TCanvas PaintButterflyPrize(int index)
{
    Prize const& prize = kButterflyPrizes[index];
    TCanvas sheet(594, 101);
    TCanvas picture = Emoji(prize.glyph, 44);
    for (int frame = 0; frame < 6; ++frame) {
        // The opening is 0, 0.38, 0.71, 0.92 and then 1 for frames 4 and 5. The last two differ
        // only in the glow, which turns the top of the face white.
        const float open = std::sin(std::min(1.0f, frame / 4.0f) * kPi / 2);
        const float glow = frame == 5 ? 1.0f : 0.0f;
        sheet.Draw(SmallCard(open, [&](TCanvas& front) {
                       CardFace(front, Mix(Rgb(0xFFF6C8), Rgb(0xFFFFFF), glow), Rgb(0xF0B030));
                       front.Draw(picture, 24.5f, 6);
                       TTextStyle style = PlainStyle(15, Rgb(0x5A1A00));
                       // The outline is switched off for this small dark text; FitText then keeps
                       // each line within 84 of the 93 pixels.
                       style.outline = 0;
                       PaintText(front, prize.line1, FitText(prize.line1, style, 84), 46.5f, 63);
                       PaintText(front, prize.line2, FitText(prize.line2, style, 84), 46.5f, 80);
                   }),
                   frame * 99.0f, 0);
    }
    return sheet;
}

TCanvas PaintCoconutBackdrop()
{
    TCanvas canvas(800, 600);
    PaintJungle(canvas, 81, false);
    // Each trunk widens downwards: its half width is 14 at the crown, y 150, and 14 + 450 * 0.02 =
    // 23 at y 600.
    for (int tree = 0; tree < 3; ++tree) {
        // 60 is half of a 120 pixel frame of the climbing monkey, so the trunk runs up the middle
        // of the sprite.
        const float cx = kMonkeyClimbX[tree] + 60.0f;
        // The trunk, slightly bent, from the ground to the crown.
        canvas.Fill(static_cast<int>(cx) - 40, 150, static_cast<int>(cx) + 40, 600,
                    [&](float x, float y) { return std::fabs(x - cx - 6 * std::sin(y * 0.012f)) - (14 + (y - 150) * 0.02f); },
                    [&](float x, float y) {
                        // Darkens and lightens the bark by up to 12 percent in bands down the
                        // trunk.
                        const float ring = 0.12f * std::sin(y * 0.35f);
                        return Scale(Mix(Rgb(0xA07040), Rgb(0x5A3A1A), std::fabs(x - cx) / 22), 1 + ring);
                    });
        // The crown of fronds round the coconuts.
        for (int frond = 0; frond < 9; ++frond) {
            // Nine fronds cover the half circle from pi to 2 pi, which is the upper half as y
            // grows downwards.
            const float a = kPi + frond * kPi / 8;
            // The extra 40 makes the fronds droop: the outermost tips end at y 190, below the
            // crown at 150, and the middle one at 120.
            const float ex = cx + 120 * std::cos(a), ey = 150 + 70 * std::sin(a) + 40;
            // A tip can lie on either side of the crown, so the box is built from the smaller and
            // larger ends. Its margins are wider than the frond's 9 pixel half thickness, which
            // would otherwise be cut off.
            canvas.Fill(static_cast<int>(std::min(cx, ex)) - 20, static_cast<int>(std::min(150.0f, ey)) - 30,
                        static_cast<int>(std::max(cx, ex)) + 20, static_cast<int>(std::max(150.0f, ey)) + 30,
                        [&](float x, float y) { return SegmentDistance(x, y, cx, 150, ex, ey) - 9; },
                        [](float, float) { return Rgb(0x2A8A30); });
        }
    }
    // Painted after the trees so that the grass covers the feet of the trunks.
    canvas.FillRect(0, 560, 800, 600, Rgb(0x3A6A20));
    PaintText(canvas, "COCONUT CLIMB", GoldStyle(36), 400, 34);
    return canvas;
}

TCanvas PaintClimbButtons()
{
    TCanvas strip(720, 90);
    // A brown gradient with a 5 percent ripple along x, which gives the look of a plank. The
    // button rectangles used below are relative to this strip, not to the screen.
    strip.Shade(0, 0, 720, 90, [](float x, float y) { return Scale(Mix(Rgb(0x5A3A1A), Rgb(0x2A1808), y / 90), 1 + 0.05f * std::sin(x * 0.1f)); });
    PaintText(strip, "Back a monkey: the first to the top wins the most free games", PlainStyle(13, Rgb(0xFFF3C8)), 360, 12);
    const char* labels[3] = {"MONKEY 1", "MONKEY 2", "MONKEY 3"};
    for (int i = 0; i < 3; ++i)
        PaintPill(strip, kClimbButtons[i], labels[i], Rgb(0x2E8B3E), EButtonState::kNormal, 20);
    return strip;
}

// Six frames of 120 pixels make one full cycle, so the last leads back into the first without a
// jump.
TCanvas PaintMonkeyClimbs()
{
    TCanvas sheet(720, 135);
    TCanvas monkey = Emoji(kFeatureWildGlyph, 96);
    for (int frame = 0; frame < 6; ++frame) {
        const float phase = frame * 2 * kPi / 6;
        // The sideways sway and the tilt follow the sine and so go left and right once per cycle.
        // The lift uses the absolute cosine and comes twice, once for each pull: frame 0 sits at y
        // 64, 6 above the base line.
        sheet.DrawRotated(monkey, frame * 120 + 60 + 6 * std::sin(phase), 70 - 6 * std::fabs(std::cos(phase)), 1.0f,
                          0.2f * std::sin(phase));
    }
    return sheet;
}

// Each of the four frames turns the coconut by a further quarter, so the strip loops as a steady
// spin.
TCanvas PaintCoconuts()
{
    TCanvas sheet(180, 45);
    TCanvas coconut = Emoji(kSymbols[6].glyph, 40);
    for (int frame = 0; frame < 4; ++frame)
        sheet.DrawRotated(coconut, frame * 45 + 22.5f, 22.5f, 1.0f, frame * kPi / 2);
    return sheet;
}

TCanvas PaintMonkeyArrow()
{
    TCanvas sheet(360, 60);
    for (int frame = 0; frame < 6; ++frame) {
        // The sampled bob stays within about 5.2 pixels either way. At the lowest the tip is at 8
        // + 5.2 + 44 = 57.2, and with the 2 pixel outline it still fits the 60 pixel frame.
        const float bob = 6 * std::sin(frame * 2 * kPi / 6);
        const float cx = frame * 60 + 30.0f, top = 8 + bob;
        // Seven corners given as x, y pairs: a shaft 20 wide, then a head 40 wide that ends in a
        // point at the bottom.
        const std::vector<float> arrow = {cx - 10, top, cx + 10, top, cx + 10, top + 22, cx + 20, top + 22, cx, top + 44,
                                          cx - 20, top + 22, cx - 10, top + 22};
        // Subtracting 2 from the distance grows the shape by 2 pixels. This dark copy goes first,
        // and the bright arrow on top leaves its rim showing.
        sheet.Fill(frame * 60, 0, frame * 60 + 60, 60, [&](float x, float y) { return PolygonDistance(x, y, arrow) - 2; },
                   [](float, float) { return Rgb(0x3A1E04); });
        sheet.Fill(frame * 60, 0, frame * 60 + 60, 60, [&](float x, float y) { return PolygonDistance(x, y, arrow); },
                   [&](float, float y) { return Mix(Rgb(0xFFF3B0), palette::kSunset, (y - top) / 44); });
    }
    return sheet;
}

TCanvas PaintCoconutHelp()
{
    return ResultCard(450, 500, "COCONUT CLIMB", kSymbols[6].glyph,
                      {"Pick the monkey you think", "will reach the coconuts first.", "Falling coconuts knock them back!",
                       "First place wins 10 free games", "for every coconut left on its tree."},
                      "START", kHelpCardClose);
}

// Places 1 and 2 have their own cards; any other value gets the third place card. The winner's
// card starts with two blank rows, which moves its text down to y 322 and 352.
TCanvas PaintCoconutResult(int place)
{
    if (place == 1)
        return ResultCard(500, 450, "YOUR MONKEY WON!", "\xF0\x9F\x8F\x86", {"", "", "10 free games for every", "coconut left on the tree"},
                          "", {});
    if (place == 2)
        return ResultCard(500, 450, "SECOND PLACE", "\xF0\x9F\xA5\x88", {"Your monkey came second:", "10 FREE GAMES"}, "", {});
    return ResultCard(500, 450, "THIRD PLACE", "\xF0\x9F\xA5\x89", {"Your monkey came third:", "5 FREE GAMES"}, "", {});
}

TCanvas PaintCoconutCount()
{
    TCanvas sheet(1024, 150);
    TCanvas coconut = Emoji(kSymbols[6].glyph, 56);
    // Cell n starts at (n - 1) * 128 because there is no cell for zero: 3 coconuts are found at x
    // 256 and read "30 GAMES".
    for (int n = 1; n <= 8; ++n) {
        const float left = (n - 1) * 128.0f;
        PaintPanel(sheet, {static_cast<int>(left) + 4, 4, static_cast<int>(left) + 124, 146}, 16, Rgb(0x1C5E34),
                   Rgb(0x0A2A16), palette::kGold, 3, 0);
        sheet.Draw(coconut, left + 36, 12);
        PaintText(sheet, std::to_string(n), GoldStyle(44), left + 64, 98);
        PaintText(sheet, std::to_string(10 * n) + " GAMES", PlainStyle(13), left + 64, 130);
    }
    return sheet;
}

TCanvas PaintJackpotStart()
{
    return ResultCard(500, 450, "JACKPOT CHASE!", "\xF0\x9F\x8F\x94",
                      {"Steer your monkey down the mountain", "past the boulders with the arrow buttons", "before the clock runs out."},
                      "", {});
}

namespace {

// The four keys the monkey is steered with, each under its own button.
void PaintSteeringPad(TCanvas& canvas)
{
    const Rect up = kJackpotSteering[int(Steer::kUp)], down = kJackpotSteering[int(Steer::kDown)];
    const Rect left = kJackpotSteering[int(Steer::kLeft)], right = kJackpotSteering[int(Steer::kRight)];
    // A soft dark patch behind the whole pad, centred between the outer edges of the four keys and
    // painted before them.
    PaintGlow(canvas, (left.left + right.right) / 2.0f, (up.top + down.bottom) / 2.0f, 70, Rgb(0x000000, 0.35f));
    for (Steer key : {Steer::kUp, Steer::kDown, Steer::kLeft, Steer::kRight}) {
        // Each panel is drawn one pixel inside its key's rectangle, the same rectangle that the
        // manifest gives for that direction.
        const Rect r = kJackpotSteering[int(key)];
        PaintPanel(canvas, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 8, Rgb(0x1C5E34), Rgb(0x0A2A16), palette::kGold,
                   2.5f, 3);
        // A triangle pointing the key's way, drawn pointing up and turned.
        const float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
        // With y growing downwards a positive angle turns clockwise, so right is a quarter turn
        // and left is minus a quarter.
        const float turn = key == Steer::kUp ? 0 : key == Steer::kRight ? kPi / 2 : key == Steer::kDown ? kPi : -kPi / 2;
        constexpr float kCorners[3][2] = {{0, -10}, {10, 7}, {-10, 7}};
        std::vector<float> arrow;
        for (auto const& corner : kCorners) {
            // The usual rotation about the key's centre. For the right key the tip 0, -10 becomes
            // 10, 0 and so points right.
            arrow.push_back(cx + corner[0] * std::cos(turn) - corner[1] * std::sin(turn));
            arrow.push_back(cy + corner[0] * std::sin(turn) + corner[1] * std::cos(turn));
        }
        // The dark copy, 1.5 pixels larger, has to come before the golden arrow to serve as its
        // outline.
        canvas.Fill(r.left, r.top, r.right, r.bottom, [&](float x, float y) { return PolygonDistance(x, y, arrow) - 1.5f; },
                    [](float, float) { return Rgb(0x3A1E04); });
        canvas.Fill(r.left, r.top, r.right, r.bottom, [&](float x, float y) { return PolygonDistance(x, y, arrow); },
                    [&](float, float y) { return Mix(Rgb(0xFFF3B0), palette::kGold, (y - r.top) / r.Height()); });
    }
}

}  // namespace

TCanvas PaintJackpotBackdrop()
{
    TCanvas canvas(800, 600);
    canvas.Shade(0, 0, 800, 600, [](float x, float y) {
        // Two crossing waves vary the brightness by at most 10 percent, which breaks up the plain
        // slope.
        const float ridge = 0.06f * std::sin(x * 0.03f + y * 0.02f) + 0.04f * std::sin(x * 0.11f - y * 0.07f);
        return Scale(Mix(Rgb(0xD8B878), Rgb(0x9A7040), y / 600), 1 + ridge);
    });
    // Tracks where the boulders roll.
    for (int row : kBoulderRowsY)
        canvas.FillRect(0, row + 52, 800, row + 66, Rgb(0x6A4A28, 0.35f));
    TNoise noise(91);
    for (int i = 0; i < 40; ++i) {
        const float x = 400 + 400 * noise.Next(), y = 300 + 300 * noise.Next();
        canvas.Fill(static_cast<int>(x) - 8, static_cast<int>(y) - 6, static_cast<int>(x) + 8, static_cast<int>(y) + 6,
                    [&](float px, float py) { return RoundedBoxDistance(px, py, x, y, 6, 4, 3); },
                    [](float, float) { return Rgb(0x7A6A5A); });
    }
    // The glow lies under the word and so must be painted before it.
    PaintGlow(canvas, 400, 560, 160, Rgb(0xFFF0A0, 0.6f));
    PaintText(canvas, "FINISH", GoldStyle(22), 400, 572);
    // The frame reaches 6 pixels beyond the amount's rectangle at the sides and 4 above and below,
    // leaving the rectangle itself inside the border. The timer's panel is built the same way.
    PaintPanel(canvas, {kJackpotAmount.left - 6, kJackpotAmount.top - 4, kJackpotAmount.right + 6, kJackpotAmount.bottom + 4}, 12,
               Rgb(0x3A0C4A), Rgb(0x14021C), Rgb(0xFF7AF0), 2.5f, 5);
    PaintText(canvas, "JACKPOT", GoldStyle(12), (kJackpotAmount.left + kJackpotAmount.right) / 2.0f, kJackpotAmount.top + 2.0f);
    PaintPanel(canvas, {kJackpotTimer.left - 6, kJackpotTimer.top - 4, kJackpotTimer.right + 6, kJackpotTimer.bottom + 4}, 10,
               Rgb(0x0A1F10), Rgb(0x173D22), palette::kDeepGold, 2, 4);
    PaintSteeringPad(canvas);
    return canvas;
}

// The winning sheet has 6 frames and the running one 8, giving widths of 540 and 720. Code that
// plays them has to use the matching count.
TCanvas PaintJackpotMonkey(bool won)
{
    const int frames = won ? 6 : 8;
    TCanvas sheet(90 * frames, 90);
    TCanvas monkey = Emoji(kFeatureWildGlyph, 70);
    TCanvas trophy = Emoji("\xF0\x9F\x8F\x86", 34);
    for (int frame = 0; frame < frames; ++frame) {
        const float phase = frame * 2 * kPi / frames;
        const float cx = frame * 90 + 45.0f;
        // The shadow keeps its place on the ground at y 82 while the monkey above it moves.
        sheet.Fill(frame * 90, 60, frame * 90 + 90, 90, [&](float x, float y) { return RoundedBoxDistance(x, y, cx, 82, 24, 5, 5); },
                   [](float, float) { return Rgb(0x000000, 0.35f); });
        if (won) {
            // Half the phase gives a single hop per cycle: y is 12 in frame 0 and 4 at the top in
            // frame 3. The trophy is drawn second, over the monkey, and stays still.
            sheet.Draw(monkey, cx - 35, 12 - 8 * std::sin(phase / 2));
            sheet.Draw(trophy, cx + 6, 2);
        } else {
            // The absolute sine lifts the monkey twice per cycle while the tilt swings once to
            // each side, which reads as two steps.
            sheet.DrawRotated(monkey, cx, 45 - 3 * std::fabs(std::sin(phase)), 1.0f, 0.15f * std::sin(phase));
        }
    }
    return sheet;
}

TCanvas PaintCrates()
{
    // The sheet starts out in a ground colour rather than transparent, and the crate then fills
    // its whole 50 x 60 frame.
    TCanvas sheet(200, 60, Rgb(0xB08858));
    for (int frame = 0; frame < 4; ++frame) {
        const float left = frame * 50.0f;
        sheet.Shade(static_cast<int>(left), 0, static_cast<int>(left) + 50, 60, [&](float x, float y) {
            const float u = x - left;
            // Marks the darker boards: a 4 pixel border and a diagonal brace. The brace runs from
            // 4,4 to 46,56, since at y 56 the term is 52 * 42 / 52 + 4 = 46.
            const bool edge = u < 4 || u > 46 || y < 4 || y > 56 || std::fabs(u - (y - 4) * 42 / 52 - 4) < 2.5f;
            const float grain = 0.06f * std::sin(y * 0.9f + std::sin(u * 0.3f));
            return edge ? Rgb(0x6A4422) : Scale(Rgb(0xC89858), 1 + grain);
        });
        // Frame 0 is the closed crate. In frames 1 to 3 the glow grows through radius 20, 28 and
        // 36 and its alpha through 0.3, 0.6 and 0.9.
        if (frame > 0) {
            // The lid opens on a golden glow.
            PaintGlow(sheet, left + 25, 30, 12.0f + 8 * frame, Rgb(0xFFF0A0, 0.3f * frame));
            PaintSparkle(sheet, left + 25, 30, 6.0f + 4 * frame, Rgb(0xFFFFFF, 0.9f));
        }
    }
    return sheet;
}

// One rock is painted and then turned, so all frames share the same outline.
TCanvas PaintBoulders()
{
    TCanvas rock(64, 64);
    rock.Fill(0, 0, 64, 64, [](float x, float y) {
        const float a = std::atan2(y - 32, x - 32);
        // The radius is 27 with bumps of at most 2.5 + 1.5, so it never exceeds 31 and the rock
        // stays inside its 64 pixel canvas.
        return std::hypot(x - 32, y - 32) - (27 + 2.5f * std::sin(a * 3) + 1.5f * std::sin(a * 7));
    }, [](float x, float y) {
        // The shading is lightest around 22,20, up and to the left of the centre. It is part of
        // the rock picture and therefore turns with it.
        const float spot = 0.1f * std::sin(x * 0.5f) * std::sin(y * 0.4f);
        return Scale(Mix(Rgb(0xA89888), Rgb(0x4A4038), std::hypot(x - 22, y - 20) / 50), 1 + spot);
    });
    TCanvas sheet(560, 70);
    for (int frame = 0; frame < 8; ++frame) {
        // Drawn separately in each frame so that the shadow stays flat on the ground instead of
        // turning with the rock.
        sheet.Fill(frame * 70, 55, frame * 70 + 70, 70, [&](float x, float y) { return RoundedBoxDistance(x, y, frame * 70 + 35.0f, 64, 26, 4, 4); },
                   [](float, float) { return Rgb(0x000000, 0.3f); });
        // Eighths of a full turn, 45 degrees per frame, so frame 7 leads back to frame 0.
        sheet.DrawRotated(rock, frame * 70 + 35.0f, 35, 1.0f, frame * 2 * kPi / 8);
    }
    return sheet;
}

// One glow that fills the canvas and two smaller ones off its centre, so that the puff is not an
// even disc.
TCanvas PaintSandstorm()
{
    TCanvas puff(64, 64);
    PaintGlow(puff, 32, 32, 32, Rgb(0xFFFFFF, 0.8f));
    PaintGlow(puff, 24, 28, 16, Rgb(0xFFFFFF, 0.4f));
    PaintGlow(puff, 40, 36, 14, Rgb(0xFFFFFF, 0.4f));
    return puff;
}

TCanvas PaintJackpotHelp()
{
    return ResultCard(450, 500, "JACKPOT CHASE", "\xF0\x9F\x8F\x94",
                      {"Hold the arrow buttons, bottom right,", "to steer your monkey to the bottom.",
                       "Dodge the rolling boulders;", "open crates for surprises."},
                      "START", kHelpCardClose);
}

TCanvas PaintCratePrizes()
{
    TCanvas sheet(500, 90);
    const char* glyphs[4] = {"\xF0\x9F\x90\xA2", "\xE2\x8F\xB0", "\xF0\x9F\x92\xB0", "\xF0\x9F\x92\x8E"};
    const char* labels[4] = {"SLOW ROCKS", "+5 SECONDS", "JACKPOT x2", "JACKPOT x3"};
    // Glyphs and labels are matched by position, so both lists have to keep the same order.
    for (int i = 0; i < 4; ++i) {
        const int left = i * 125;
        PaintPanel(sheet, {left + 3, 3, left + 122, 87}, 14, Rgb(0xFFF6C8), Rgb(0xF0B030), palette::kDeepGold, 3, 0);
        // Centres the 46 pixel glyph in a 125 pixel cell: (125 - 46) / 2 = 39.5.
        sheet.Draw(Emoji(glyphs[i], 46), left + 39.5f, 6);
        TTextStyle style = PlainStyle(14, Rgb(0x5A1A00));
        style.outline = 0;
        PaintText(sheet, labels[i], FitText(labels[i], style, 110), left + 62.5f, 70);
    }
    return sheet;
}

// The flag picks the title, the picture and the first line together, so the card names one cause
// throughout.
TCanvas PaintJackpotLost(bool killed)
{
    return ResultCard(540, 480, killed ? "SQUASHED!" : "OUT OF TIME!", killed ? "\xF0\x9F\xAA\xA8" : "\xE2\x8C\x9B",
                      {killed ? "A boulder caught your monkey." : "The clock ran out before the finish.",
                       "Better luck next time!"},
                      "", {});
}

TCanvas PaintJackpotWon()
{
    // No text lines are passed, which keeps the middle of the card free for the amount panel. That
    // panel is painted at 0.85 alpha, so a little of the card shows through.
    TCanvas card = ResultCard(500, 450, "JACKPOT WON!", "\xF0\x9F\x92\xB0", {}, "", {});
    PaintPanel(card, kJackpotWonAmount, 18, Rgb(0x04180C, 0.85f), Rgb(0x04180C, 0.85f), palette::kGold, 3, 4);
    PaintText(card, "Click to collect", PlainStyle(18, Rgb(0xFFF7E0)), 250, 395);
    return card;
}
