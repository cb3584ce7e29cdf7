// The roulette: the table (printed from the same layout as the mask), the American wheel and
// its spin sheet, the result and history backgrounds, the chip and the ball marker.
#include <cmath>
#include <string>

#include "paintkit.h"
#include "pictures.h"

using namespace manifest;

namespace {

// Paints the roulette pictures from geometry, mostly by giving Fill a distance function for the
// outline and a colour function for the inside. WheelFace draws the still wheel, which
// PaintRouletteTable places on the table and PaintWheelSheet turns into blurred spin frames with a
// ball running the other way. Table cells, grid lines and diamonds are laid out from the
// manifest's edge tables. The smaller pictures share the palette and the order red, black, green
// for result backgrounds.
constexpr float kPi = 3.14159265f;
// PaintWheelSheet's canvas is sized for 3 by 12 cells of this size, so the numbers have to change
// together.
constexpr int kWheelW = 295, kWheelH = 275;
// Radii in pixels from the hub, from the outside in. WheelFace tests them in this order, so they
// must keep descending, and kRim must stay below half of kWheelH, which is 137.5.
constexpr float kRim = 134, kTrack = 119, kPockets = 103, kNumbers = 86, kCone = 66;

TColour PocketColour(int number)
{
    // Zero and the negative double zero are settled first, so IsRedNumber is asked only about
    // positive numbers.
    if (number <= 0)
        return palette::kGreen;
    return IsRedNumber(number) ? palette::kRed : palette::kBlack;
}

std::string PocketLabel(int number)
{
    return number < 0 ? "00" : std::to_string(number);
}

// The wheel at rest, pocket 0 at the top, numbers clockwise.
TCanvas WheelFace()
{
    TCanvas wheel(kWheelW, kWheelH);
    const float cx = kWheelW / 2.0f, cy = kWheelH / 2.0f;
    const float step = 2 * kPi / 38;
    wheel.Fill(0, 0, kWheelW, kWheelH, [&](float x, float y) { return CircleDistance(x, y, cx, cy, kRim); },
               [&](float x, float y) {
                   const float r = std::hypot(x - cx, y - cy);
                   // Swapping the usual atan2 arguments measures from the top instead of the
                   // right. The left half comes out negative and is shifted by a full turn, giving
                   // a range from 0 to 2 pi.
                   float angle = std::atan2(x - cx, -(y - cy));  // 0 at the top, clockwise
                   if (angle < 0)
                       angle += 2 * kPi;
                   if (r > kRim - 3)
                       return palette::kGold;
                   if (r > kTrack) {
                       // The sine varies with angle and radius and changes the wood's brightness
                       // by at most 8 percent either way.
                       const float grain = 0.08f * std::sin(angle * 60 + r * 0.7f);
                       return Scale(Mix(Rgb(0x8A4A1E), Rgb(0x4A2208), (r - kTrack) / (kRim - kTrack)), 1 + grain);
                   }
                   if (r > kPockets)
                       return Mix(Rgb(0x2A1A10), Rgb(0x5A3A22), (r - kPockets) / (kTrack - kPockets));
                   if (r > kCone) {
                       // Half a step is added so that a pocket is centred on its angle rather than
                       // starting there. Just left of the top the sector passes 38, and the
                       // remainder brings it back to pocket 0.
                       const float sector = (angle + step / 2) / step;
                       const int pocket = static_cast<int>(std::floor(sector)) % 38;
                       // The middle of a pocket gives 0 and its borders 1. At a fraction of 0.98
                       // the value is 0.96, past the 0.93 limit, so the point is gold.
                       const float edge = std::fabs(sector - std::floor(sector) - 0.5f) * 2;  // 1 at a fret
                       // Besides the frets, this draws the gold edge at radius 103 and a thin ring
                       // at 74; pocket colour inside that ring is darkened below.
                       if (edge > 0.93f || std::fabs(r - kPockets) < 1.5f || std::fabs(r - kNumbers + 12) < 1.0f)
                           return palette::kGold;
                       const TColour base = PocketColour(kWheelPockets[pocket]);
                       return r < kNumbers - 12 ? Scale(base, 0.7f) : base;
                   }
                   // The cone: polished wood with four gold spokes and a turret.
                   if (r < 14)
                       return Mix(Rgb(0xFFF0A0), palette::kDeepGold, r / 14);
                   // The sine of the doubled angle is zero at four directions a quarter turn
                   // apart, which gives the four spokes. They stop 6 pixels short of the cone's
                   // edge.
                   const float spoke = std::fabs(std::sin(angle * 2));
                   if (spoke < 0.06f && r < kCone - 6)
                       return palette::kGold;
                   return Mix(Rgb(0xB07030), Rgb(0x5A3014), (r - 14) / (kCone - 14) * 0.8f + 0.2f * std::sin(angle * 3));
               });
    // Each label is drawn upright on its own small canvas, then turned by its pocket's angle so
    // that its top faces outwards. The angle uses the same step and zero as the pocket colours,
    // which keeps numbers on their pockets.
    for (int pocket = 0; pocket < 38; ++pocket) {
        const float angle = pocket * step;
        const std::string label = PocketLabel(kWheelPockets[pocket]);
        TTextStyle style = PlainStyle(11);
        style.outline = 0;
        TCanvas text(30, 16);
        PaintText(text, label, style, 15, 8);
        // Works out as 90.5, between the gold ring at 74 and the pocket edge at 103.
        const float radius = (kPockets + kNumbers) / 2 - 4;
        wheel.DrawRotated(text, cx + radius * std::sin(angle), cy - radius * std::cos(angle), 1.0f, angle);
    }
    return wheel;
}

TCanvas Average(std::vector<TCanvas> const& layers)
{
    // There must be at least one layer, and all need the size of the first, whose width and height
    // drive the loops.
    TCanvas out(layers[0].Width(), layers[0].Height());
    const float k = 1.0f / layers.size();
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            TColour sum{0, 0, 0, 0};
            for (TCanvas const& layer : layers) {
                TColour const& p = layer.At(x, y);
                // Alpha is averaged with the colours, so edges that move between layers turn soft.
                sum.r += p.r * k, sum.g += p.g * k, sum.b += p.b * k, sum.a += p.a * k;
            }
            out.At(x, y) = sum;
        }
    return out;
}

TCanvas Ball()
{
    TCanvas ball(14, 14);
    // The radius of 5.5 leaves a margin inside the 14 pixel canvas. The highlight sits at (5, 5),
    // up and left of the centre at (7, 7).
    ball.Fill(0, 0, 14, 14, [](float x, float y) { return CircleDistance(x, y, 7, 7, 5.5f); },
              [](float x, float y) { return Mix(Rgb(0xFFFFFF), Rgb(0x9AA0A8), std::hypot(x - 5, y - 5) / 8); });
    return ball;
}

void PaintCell(TCanvas& canvas, Rect r, TColour fill, std::string const& label, float size)
{
    // A fill with zero alpha leaves the felt visible, which the outside bets rely on.
    canvas.FillRect(r.left, r.top, r.right, r.bottom, fill);
    TTextStyle style = PlainStyle(size);
    style.outline = 0;  // the pocket colour stays clear round the numerals
    style.shadow = 1;
    if (!label.empty())
        PaintText(canvas, label, FitText(label, style, r.Width() - 4.0f), (r.left + r.right) / 2.0f,
                  (r.top + r.bottom) / 2.0f);
}

void PaintGridLines(TCanvas& canvas, Rect r)
{
    // Each line is 2 pixels thick and straddles the cell's edge, so neighbouring cells draw their
    // common line in the same place.
    const TColour line = Rgb(0xFFF4D8, 0.9f);
    canvas.FillRect(r.left - 1, r.top - 1, r.right + 1, r.top + 1, line);
    canvas.FillRect(r.left - 1, r.bottom - 1, r.right + 1, r.bottom + 1, line);
    canvas.FillRect(r.left - 1, r.top - 1, r.left + 1, r.bottom + 1, line);
    canvas.FillRect(r.right - 1, r.top - 1, r.right + 1, r.bottom + 1, line);
}

void PaintDiamond(TCanvas& canvas, Rect r, TColour colour)
{
    const float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
    // The fill is limited to the cell, so a cell smaller than the 38 by 26 diamond would cut it
    // off.
    canvas.Fill(r.left, r.top, r.right, r.bottom,
                [=](float x, float y) { return PolygonDistance(x, y, {cx, cy - 13, cx + 19, cy, cx, cy + 13, cx - 19, cy}); },
                [=](float, float) { return colour; });
}

}  // namespace

TCanvas PaintRouletteTable()
{
    TCanvas canvas(kRouletteScreenWidth, kRouletteScreenHeight);
    canvas.Shade(0, 0, 800, 600, [](float x, float y) {
        return Mix(Rgb(0x1A7A44), Rgb(0x062A14), std::hypot(x - 480, y - 300) / 600);
    });
    // Both gradient colours are fully transparent, so only the rim is added over the felt.
    PaintPanel(canvas, {4, 4, 796, 596}, 28, Rgb(0x000000, 0), Rgb(0x000000, 0), palette::kDeepGold, 6, 0);
    PaintText(canvas, "ROULETTE", GoldStyle(42), 230, 52);
    PaintText(canvas, "STAKE", GoldStyle(18), kRouletteStake.x - 12.0f, kRouletteStake.y + 18.0f, EAlign::kRight);
    PaintPanel(canvas, {kRouletteStake.x - 6, kRouletteStake.y - 4, 760, kRouletteStake.y + 40}, 10,
               Rgb(0x04180C, 0.85f), Rgb(0x04180C, 0.85f), palette::kDeepGold, 2, 3);
    // The wheel at rest in its well.
    const float wx = kRouletteWheelCentre.x - kRouletteWheelSize.x / 2.0f;
    const float wy = kRouletteWheelCentre.y - kRouletteWheelSize.y / 2.0f;
    PaintGlow(canvas, static_cast<float>(kRouletteWheelCentre.x), static_cast<float>(kRouletteWheelCentre.y), 170,
              Rgb(0x000000, 0.5f));
    canvas.Draw(WheelFace(), wx, wy);
    // The layout: every cell painted from the same edges that the mask is made from.
    const int top = kTableRowEdges[0], bottom = kTableRowEdges[3];
    const int left = kTableColumnEdges[0], right = kTableColumnEdges[12];
    // The two zeros split the column left of the numbers: 00 has the upper half and 0 the lower.
    PaintCell(canvas, {kTableZeroLeft, top, left, (top + bottom) / 2}, palette::kGreen, "00", 16);
    PaintCell(canvas, {kTableZeroLeft, (top + bottom) / 2, left, bottom}, palette::kGreen, "0", 16);
    for (int c = 0; c < 12; ++c)
        for (int row = 0; row < 3; ++row) {
            // Numbers rise from the bottom row to the top: column 0 reads 3, 2, 1 downwards, and
            // column 5 has 17 in its middle row.
            const int n = 3 * c + (3 - row);
            PaintCell(canvas, {kTableColumnEdges[c], kTableRowEdges[row], kTableColumnEdges[c + 1], kTableRowEdges[row + 1]},
                      PocketColour(n), std::to_string(n), 15);
        }
    for (int row = 0; row < 3; ++row)
        PaintCell(canvas, {right, kTableRowEdges[row], kTableColumnBetRight, kTableRowEdges[row + 1]}, Rgb(0x000000, 0), "2:1", 12);
    const char* dozens[3] = {"1st 12", "2nd 12", "3rd 12"};
    // A dozen spans four number columns, so the second runs from edge 4 to edge 8.
    for (int d = 0; d < 3; ++d)
        PaintCell(canvas, {kTableColumnEdges[4 * d], bottom, kTableColumnEdges[4 * d + 4], kTableDozenBottom},
                  Rgb(0x000000, 0), dozens[d], 15);
    // The two blank labels are the colour bets, which get a diamond instead of text.
    const char* outside[6] = {"1-18", "EVEN", "", "", "ODD", "19-36"};
    for (int i = 0; i < 6; ++i) {
        const Rect r{kTableColumnEdges[2 * i], kTableDozenBottom, kTableColumnEdges[2 * i + 2], kTableOutsideBottom};
        PaintCell(canvas, r, Rgb(0x000000, 0), outside[i], 14);
        if (i == 2)
            PaintDiamond(canvas, r, palette::kRed);
        if (i == 3)
            PaintDiamond(canvas, r, palette::kBlack);
    }
    // Lines come after all the cells, as a later fill would cover the half of a line that lies
    // inside it. The second rectangle's bottom edge is the divider between 00 and 0.
    PaintGridLines(canvas, {kTableZeroLeft, top, left, bottom});
    PaintGridLines(canvas, {kTableZeroLeft, top, left, (top + bottom) / 2});
    for (int c = 0; c < 12; ++c)
        for (int row = 0; row < 3; ++row)
            PaintGridLines(canvas, {kTableColumnEdges[c], kTableRowEdges[row], kTableColumnEdges[c + 1], kTableRowEdges[row + 1]});
    for (int row = 0; row < 3; ++row)
        PaintGridLines(canvas, {right, kTableRowEdges[row], kTableColumnBetRight, kTableRowEdges[row + 1]});
    for (int d = 0; d < 3; ++d)
        PaintGridLines(canvas, {kTableColumnEdges[4 * d], bottom, kTableColumnEdges[4 * d + 4], kTableDozenBottom});
    for (int i = 0; i < 6; ++i)
        PaintGridLines(canvas, {kTableColumnEdges[2 * i], kTableDozenBottom, kTableColumnEdges[2 * i + 2], kTableOutsideBottom});
    PaintText(canvas, "Click the table to place your bet", PlainStyle(15, Rgb(0xE8F5D8)), 532, 450);
    TTextStyle payout = GoldStyle(14);
    PaintText(canvas, "A NUMBER PAYS x35", payout, 532, 150);
    PaintText(canvas, "DOZENS x3  -  COLUMNS, COLOURS, ODD, EVEN, HALVES x2", FitText("DOZENS x3  -  COLUMNS, COLOURS, ODD, EVEN, HALVES x2", GoldStyle(12), 400), 532, 176);
    TCanvas leaf = TTextPainter::ForThisThread().Emoji("\xF0\x9F\x8C\xBF", 64);
    canvas.Draw(leaf, 10, 10);
    canvas.DrawRotated(leaf, 765, 470, 1.0f, 3.14159f / 2);
    // The history rows and the close button.
    PaintText(canvas, "RESULTS", GoldStyle(13), kRouletteResultsRow.x - 8.0f, kRouletteResultsRow.y + 10.0f, EAlign::kRight);
    PaintText(canvas, "YOUR BETS", GoldStyle(13), kRouletteChoicesRow.x - 8.0f, kRouletteChoicesRow.y + 10.0f, EAlign::kRight);
    // One panel spans both rows and is wide enough for 20 squares at a pitch of 22. The row titles
    // end 8 pixels left of the squares, clear of the panel, which starts at 4.
    PaintPanel(canvas, {kRouletteResultsRow.x - 4, kRouletteResultsRow.y - 4, kRouletteResultsRow.x + 20 * 22 + 2,
                        kRouletteChoicesRow.y + 24}, 8, Rgb(0x04180C, 0.7f), Rgb(0x04180C, 0.7f), palette::kDeepGold, 2, 2);
    PaintPill(canvas, kRouletteClose, "CLOSE", Rgb(0xE0641C), EButtonState::kNormal, 18);
    return canvas;
}

TCanvas PaintWheelSheet()
{
    // The face is painted once and only rotated afterwards, 108 times in all.
    const TCanvas face = WheelFace();
    const TCanvas ball = Ball();
    const int frames = 36;
    TCanvas sheet(885, 3300);
    for (int frame = 0; frame < frames; ++frame) {
        std::vector<TCanvas> blur;
        for (int sub = 0; sub < 3; ++sub) {
            TCanvas layer(kWheelW, kWheelH);
            // A frame turns the wheel by 10 degrees, and its three layers lie a third of that
            // apart. The last layer of frame 35 is at 356.7 degrees, so frame 0 follows on without
            // a jump.
            const float turn = (frame + sub / 3.0f) * 2 * kPi / frames;
            layer.DrawRotated(face, kWheelW / 2.0f, kWheelH / 2.0f, 1.0f, turn);
            blur.push_back(std::move(layer));
        }
        TCanvas one = Average(blur);
        // The ball runs the other way round the track, trailing a fading streak.
        const float radius = (kTrack + kPockets) / 2;
        // Runs from the oldest position to the newest so that the solid ball ends on top. The last
        // factor rises from 0.12 at trail 5 to 0.6 at trail 1, then 1 for the ball.
        for (int trail = 5; trail >= 0; --trail) {
            // The ball goes back 20 degrees a frame, two whole turns in 36 frames, so its path
            // closes with the wheel's. Trail positions are 2.4 degrees apart.
            const float ballAngle = -2 * (frame - trail * 0.12f) * 2 * kPi / frames + 0.8f;
            one.Draw(ball, kWheelW / 2.0f + radius * std::sin(ballAngle) - 7, kWheelH / 2.0f - radius * std::cos(ballAngle) - 7,
                     1.0f, trail == 0 ? 1.0f : 0.12f * (6 - trail));
        }
        // Cells fill from the left, then down, as Frame in the preview reads them; frame 35 lands
        // at (590, 3025).
        sheet.Draw(one, static_cast<float>((frame % 3) * kWheelW), static_cast<float>((frame / 3) * kWheelH));
    }
    return sheet;
}

TCanvas PaintResultBackgrounds()
{
    TCanvas sheet(705, 222);
    // The position in this array is the frame number, so its order is part of the sheet's layout.
    const TColour colours[3] = {palette::kRed, palette::kBlack, palette::kGreen};
    for (int i = 0; i < 3; ++i) {
        const float cx = i * 235 + 117.5f, cy = 111;
        PaintGlow(sheet, cx, cy, 112, Rgb(0xFFE080, 0.6f));
        sheet.Fill(i * 235, 0, i * 235 + 235, 222, [=](float x, float y) { return CircleDistance(x, y, cx, cy, 96); },
                   [=](float x, float y) {
                       const float r = std::hypot(x - cx, y - cy);
                       if (r > 88)
                           return palette::kGold;
                       // The blend is measured from a point 25 left of and 30 above the centre,
                       // which makes the disc look lit from the upper left.
                       return Mix(Mix(colours[i], Rgb(0xFFFFFF), 0.3f), Scale(colours[i], 0.7f),
                                  std::hypot(x - cx + 25, y - cy + 30) / 110);
                   });
    }
    return sheet;
}

TCanvas PaintHistoryBackgrounds()
{
    TCanvas sheet(78, 26, Rgb(0x04180C));
    const TColour colours[3] = {palette::kRed, palette::kBlack, palette::kGreen};
    // Each panel is inset by 1 pixel in its 26 pixel cell, leaving 2 dark pixels between
    // neighbours.
    for (int i = 0; i < 3; ++i)
        PaintPanel(sheet, {i * 26 + 1, 1, i * 26 + 25, 25}, 5, Mix(colours[i], Rgb(0xFFFFFF), 0.2f), Scale(colours[i], 0.8f),
                   palette::kGold, 1.5f, 0);
    return sheet;
}

TCanvas PaintChip()
{
    TCanvas chip(30, 30);
    chip.Fill(0, 0, 30, 30, [](float x, float y) { return CircleDistance(x, y, 15, 15, 14); }, [](float x, float y) {
        const float r = std::hypot(x - 15, y - 15);
        const float angle = std::atan2(y - 15, x - 15);
        // Adding pi makes the angle non-negative for fmod. The pattern repeats every 60 degrees,
        // giving six white marks that each take about a third of their section. They are tested
        // first, so they break the dark edge.
        if (r > 10 && std::fmod(angle + kPi + 0.2f, kPi / 3) < 0.35f)
            return Rgb(0xFFFFFF);
        if (r > 12.5f)
            return Rgb(0x7A0A10);
        if (r > 8 && r < 9.2f)
            return palette::kGold;
        return Mix(Rgb(0xF04040), Rgb(0xA01018), r / 12);
    });
    return chip;
}

TCanvas PaintSelector()
{
    TCanvas ring(36, 36);
    PaintGlow(ring, 18, 18, 18, Rgb(0xFFF0A0, 0.7f));
    // Taking the absolute distance to a circle of radius 12 turns the disc into a band from 9.8 to
    // 14.2, leaving the middle open.
    ring.Fill(0, 0, 36, 36, [](float x, float y) { return std::fabs(CircleDistance(x, y, 18, 18, 12)) - 2.2f; },
              [](float, float) { return Rgb(0xFFFFFF); });
    return ring;
}
