// The double-up: its table, the turning cards of the four suits and the history cards.
#include <cmath>
#include <string>

#include "paintkit.h"
#include "pictures.h"

using namespace manifest;

namespace {

// Card backs and faces are painted once on transparent canvases, and PaintFlip then squeezes one
// of them and sets it over its shadow. The table and the turning frames share that path, the card
// size and the same felt gradient, so an animation frame can cover the table's card area without a
// visible seam. A change to the felt or the card placement has to be made in both. Suits are
// numbered from 1 throughout.
constexpr float kPi = 3.14159265f;

TColour SuitColour(int suit)
{
    // Hearts and diamonds are 1 and 2, clubs and spades 3 and 4, matching the order of the suit
    // array in PaintGambleBackdrop.
    return suit <= 2 ? palette::kRed : palette::kBlack;
}

void PaintCardBack(TCanvas& card)
{
    const float w = card.Width(), h = card.Height();
    card.Fill(0, 0, card.Width(), card.Height(),
              [&](float x, float y) { return RoundedBoxDistance(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 14); },
              [&](float x, float y) {
                  const float d = RoundedBoxDistance(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 14);
                  // The distance is negative inside, so this keeps a plain border 8 pixels wide
                  // and leaves the pattern to the interior.
                  if (d > -8)
                      return Rgb(0xFFF8EA);
                  // Two sines along the diagonals multiply to between -1 and 1, which the next
                  // step maps to a mix of 0 to 1.
                  const float lattice = std::sin((x + y) * 0.25f) * std::sin((x - y) * 0.25f);
                  return Mix(Rgb(0x1E7A3C), Rgb(0x0C4A22), 0.5f + 0.5f * lattice);
              });
    TCanvas leaf = TTextPainter::ForThisThread().Emoji("\xF0\x9F\x8C\xB4", 80);
    card.Draw(leaf, w / 2 - 40, h / 2 - 40);
}

void PaintCardFace(TCanvas& card, int suit)
{
    const float w = card.Width(), h = card.Height();
    card.Fill(0, 0, card.Width(), card.Height(),
              [&](float x, float y) { return RoundedBoxDistance(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 14); },
              [&](float, float y) { return Mix(Rgb(0xFFFFFF), Rgb(0xF2EAD8), y / h); });
    const TColour colour = SuitColour(suit);
    TTextStyle index = PlainStyle(30, colour);
    index.outline = 0;
    PaintText(card, "A", index, 22, 26);
    PaintSuit(card, suit, 22, 56, 24, colour);
    // The second corner mirrors the first through the card's centre by position only; the marks
    // are not turned upside down.
    PaintText(card, "A", index, w - 22, h - 26);
    PaintSuit(card, suit, w - 22, h - 56, 24, colour);
    PaintSuit(card, suit, w / 2, h / 2, 110, colour);
}

// The card drawn at a horizontal scale of |k| (the flip), face up when k < 0, on the table.
void PaintFlip(TCanvas& frame, TCanvas const& back, TCanvas const& face, float k)
{
    // k follows a cosine from 1 to -1, so its sign picks the side and its size the width. An
    // edge-on k of 0 still counts as the back.
    TCanvas const& side = k >= 0 ? back : face;
    // The floor keeps a thin sliver visible at the middle of the turn; DrawStretched draws nothing
    // for a box of zero width.
    const float scale = std::max(0.02f, std::fabs(k));
    const float w = side.Width() * scale;
    const float lift = 10 * (1 - scale);
    // The squeezed card gets its own full-size canvas so that the shadow is cast from its narrowed
    // outline.
    TCanvas shape(side.Width(), side.Height());
    shape.DrawStretched(side, (side.Width() - w) / 2, 0, (side.Width() + w) / 2, static_cast<float>(side.Height()));
    // The shadow goes first, under the card. As the card rises by lift the shadow drops by as
    // much, widening the gap: from (8,8) against (6,6) when flat to almost 20 pixels more when
    // edge-on. The 6 centres a card painted 12 pixels smaller than its area.
    frame.DrawShadow(shape, 8, 8 + lift, 1.0f, 5, Rgb(0x000000, 0.5f));
    frame.Draw(shape, 6 - lift * 0.2f, 6 - lift);
}

}  // namespace

TCanvas PaintGambleBackdrop()
{
    TCanvas canvas(800, 600);
    canvas.Shade(0, 0, 800, 600, [](float x, float y) {
        // A radial gradient around (400, 280). The farthest corners are about 512 away, so they
        // reach 0.91 of the way to the dark colour. PaintCardTurn repeats these numbers.
        return Mix(Rgb(0x1A7A44), Rgb(0x062A14), std::hypot(x - 400, y - 280) / 560);
    });
    PaintPanel(canvas, {4, 4, 796, 596}, 28, Rgb(0x000000, 0), Rgb(0x000000, 0), palette::kDeepGold, 6, 0);
    PaintText(canvas, "DOUBLE UP", GoldStyle(44), 400, 48);
    PaintText(canvas, "COLOUR PAYS", GoldStyle(16), kGambleColourText.x + 80.0f, kGambleColourText.y - 14.0f);
    PaintText(canvas, "SUIT PAYS", GoldStyle(16), kGambleSuitText.x + 70.0f, kGambleSuitText.y - 14.0f);
    PaintPill(canvas, kGambleRed, "RED", palette::kRed, EButtonState::kNormal, 30);
    PaintPill(canvas, kGambleBlack, "BLACK", Rgb(0x303040), EButtonState::kNormal, 30);
    const Rect suits[4] = {kGambleHearts, kGambleDiamonds, kGambleClubs, kGambleSpades};
    for (int suit = 1; suit <= 4; ++suit) {
        Rect r = suits[suit - 1];
        PaintPanel(canvas, r, 16, Rgb(0xFFFFFF), Rgb(0xE8DFC8), palette::kGold, 3, 5);
        PaintSuit(canvas, suit, (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f, 56, SuitColour(suit));
    }
    PaintText(canvas, "x2", GoldStyle(20), (kGambleRed.left + kGambleRed.right) / 2.0f, kGambleRed.top - 14.0f);
    PaintText(canvas, "x2", GoldStyle(20), (kGambleBlack.left + kGambleBlack.right) / 2.0f, kGambleBlack.top - 14.0f);
    PaintText(canvas, "x4", GoldStyle(18), (kGambleHearts.left + kGambleDiamonds.right) / 2.0f, kGambleHearts.bottom + 16.0f);
    PaintText(canvas, "x4", GoldStyle(18), (kGambleClubs.left + kGambleSpades.right) / 2.0f, kGambleClubs.bottom + 16.0f);
    // The face-down card waiting in the card area.
    TCanvas back(kGambleCard.Width() - 12, kGambleCard.Height() - 12);
    PaintCardBack(back);
    TCanvas slot(kGambleCard.Width(), kGambleCard.Height());
    // A k of 1 gives a flat, full-width back, exactly the pose of frame 0 in PaintCardTurn, so the
    // turn starts without a jump.
    PaintFlip(slot, back, back, 1.0f);
    canvas.Draw(slot, static_cast<float>(kGambleCard.left), static_cast<float>(kGambleCard.top));
    // The history strip.
    const int cell = kGambleFirstHistoryCell.Width();
    // Cells are spaced one pixel apart, so the last one ends at count * (cell + 1) - 1; adding 7
    // to the product leaves the same 8 pixel margin as on the left.
    PaintPanel(canvas, {kGambleFirstHistoryCell.left - 8, kGambleFirstHistoryCell.top - 8,
                        kGambleFirstHistoryCell.left + kGambleHistoryCells * (cell + 1) + 7, kGambleFirstHistoryCell.bottom + 8},
               10, Rgb(0x04180C, 0.8f), Rgb(0x04180C, 0.8f), palette::kDeepGold, 2, 3);
    PaintText(canvas, "HISTORY", GoldStyle(14), kGambleFirstHistoryCell.left - 12.0f, kGambleFirstHistoryCell.top + 16.0f,
              EAlign::kRight);
    PaintPill(canvas, kGambleExit, "COLLECT", Rgb(0xE0641C), EButtonState::kNormal, 20);
    PaintText(canvas, "Pick a colour or a suit for the next card", PlainStyle(15, Rgb(0xE8F5D8)), 400, 448);
    return canvas;
}

TCanvas PaintCardTurn(int suit)
{
    TCanvas back(kGambleCard.Width() - 12, kGambleCard.Height() - 12), face(back.Width(), back.Height());
    PaintCardBack(back);
    PaintCardFace(face, suit);
    // Five columns of 188 and three rows of 273 hold the 15 frames.
    TCanvas sheet(940, 819);
    for (int frame = 0; frame < 15; ++frame) {
        TCanvas one(kGambleCard.Width(), kGambleCard.Height());
        // The felt under the card area, painted as the table paints it, so the frames sit seamlessly.
        one.Shade(0, 0, one.Width(), one.Height(), [&](float x, float y) {
            // Adding the card area's corner turns frame coordinates into table coordinates, so the
            // gradient continues across the frame's border.
            return Mix(Rgb(0x1A7A44), Rgb(0x062A14),
                       std::hypot(x + kGambleCard.left - 400, y + kGambleCard.top - 280) / 560);
        });
        // The turn ends at frame 11 and the last frames hold the face. The side changes between
        // frame 5, where the cosine is about 0.14, and frame 6, where it is about -0.14.
        const float t = std::min(1.0f, frame / 11.0f);
        PaintFlip(one, back, face, std::cos(t * kPi));
        // On the held frames the glow's size argument grows from 60 to 84 in steps of 8.
        if (frame >= 11)
            PaintGlow(one, one.Width() / 2.0f, one.Height() / 2.0f, 60 + 8 * (frame - 11), Rgb(0xFFF4B0, 0.12f));
        // Frames fill the sheet row by row: frame 7 lands in column 2, row 1, at (376, 273).
        sheet.Draw(one, static_cast<float>((frame % 5) * 188), static_cast<float>((frame / 5) * 273));
    }
    return sheet;
}

TCanvas PaintHistoryCards()
{
    // The opaque ground uses the same colour as the history strip on the table, so the areas
    // around the rounded cards blend in with it.
    TCanvas sheet(180, 45, Rgb(0x04180C));
    for (int suit = 1; suit <= 4; ++suit) {
        const float x = (suit - 1) * 45.0f;
        sheet.Fill(static_cast<int>(x), 0, static_cast<int>(x) + 45, 45,
                   [&](float px, float py) { return RoundedBoxDistance(px, py, x + 22.5f, 22.5f, 17, 21, 5); },
                   [](float, float py) { return Mix(Rgb(0xFFFFFF), Rgb(0xEDE4D0), py / 45); });
        PaintSuit(sheet, suit, x + 22.5f, 23, 26, SuitColour(suit));
    }
    return sheet;
}

TCanvas PaintEmptyCell()
{
    TCanvas cell(45, 45);
    // Taking the absolute distance less 1.2 turns the card outline into a ring about 2.4 pixels
    // wide. The outline matches the one in PaintHistoryCards, so a card covers its empty cell in
    // the same place.
    cell.Fill(0, 0, 45, 45, [](float x, float y) { return std::fabs(RoundedBoxDistance(x, y, 22.5f, 22.5f, 17, 21, 5)) - 1.2f; },
              [](float, float) { return Rgb(0xFFE8A0, 0.6f); });
    // One pixel smaller than the outline and painted second, so the dark tint also lies over the
    // inner part of the ring.
    cell.Fill(0, 0, 45, 45, [](float x, float y) { return RoundedBoxDistance(x, y, 22.5f, 22.5f, 16, 20, 4); },
              [](float, float) { return Rgb(0x000000, 0.25f); });
    return cell;
}
