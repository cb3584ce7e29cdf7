// Reel symbols on their tiles, the animated specials, the whole-reel wild, the reel mask, the
// walking monkey, particle sprites and the cursor.
#include <cmath>
#include <string>

#include "paintkit.h"
#include "pictures.h"

using namespace manifest;

namespace {

// Builds picture sheets in code, combining emoji glyphs and captions from the text painter with
// gradients and shapes computed per pixel. SymbolCell is the shared step for symbols: the single
// face, the still sheet and the animated sheets call it, either at rest (pulse 0, frame 0) or with
// values derived from the frame number. Motion depends on the frame index alone and nothing is
// kept between calls, so the painters can run in any order. Inside a picture, layers go on back to
// front, so the order of draw calls matters.
constexpr float kPi = 3.14159265f;

// Colours are packed as 0xRRGGBB and go through Rgb when SymbolCell uses them.
struct TTileColours {
    int light, dark, rim;
};
// Per symbol id: the tile's gradient and rim.
const TTileColours kTileColours[13] = {
    {0xFFE6E6, 0xE2707A, 0xB02838}, {0xFFFBD8, 0xE8D050, 0xB09010}, {0xFFEBD0, 0xF0A050, 0xC06010},
    {0xE6FFE0, 0x78D068, 0x2E8A2A}, {0xFFF6D0, 0xE8B840, 0x9A7010}, {0xFFF8B0, 0xFFC820, 0xC07800},
    {0xF0E6DA, 0xB08A68, 0x6A4A2A}, {0xE0F4FF, 0x58A8E8, 0x1A5A9A}, {0xF6E0FF, 0xB04AD8, 0x6A1A8A},
    {0xE2FFE8, 0x50C878, 0x1A7A3A}, {0xFFEAD8, 0xF08A3A, 0xA84A10}, {0xE8E8F0, 0x8A8AA8, 0x3A3A5A},
    {0xDFFFF8, 0x3AC8C0, 0x0A7A80},
};

// One symbol cell: tile, glyph, caption; `pulse` 0..1 animates the specials.
TCanvas SymbolCell(int symbol, float pulse, int frame)
{
    TCanvas cell(kSymbolWidth, kSymbolHeight);
    // The same id indexes both tables, so symbol must lie in 0..12.
    TTileColours const& c = kTileColours[symbol];
    Symbol const& s = kSymbols[symbol];
    // A non-empty caption is what marks a symbol as special; there is no separate flag.
    const bool special = s.caption[0] != 0;
    if (special)
        PaintGlow(cell, kSymbolWidth / 2.0f, kSymbolHeight / 2.0f, 70 + 10 * pulse, Mix(Rgb(c.rim), Rgb(0xFFFFFF), 0.4f));
    PaintTile(cell, 6, 5, kSymbolWidth - 12, kSymbolHeight - 12, Rgb(c.light), Rgb(c.dark), Rgb(c.rim));
    // A special glyph grows from 78 to 85.8 pixels over the pulse. Emoji gets the size cut to a
    // whole number (85), while the placement below keeps the fraction.
    const float size = (special ? 78 : 88) * (1 + 0.1f * pulse);
    TCanvas glyph = TTextPainter::ForThisThread().Emoji(s.glyph, static_cast<int>(size));
    // Plain glyphs are centred, then raised 3 pixels. Special ones start at y 10 and climb to 6
    // with the pulse, leaving the lower part of the tile for the caption.
    const float gx = (kSymbolWidth - size) / 2, gy = special ? 10 - 4 * pulse : (kSymbolHeight - size) / 2 - 3;
    cell.DrawShadow(glyph, gx + 2, gy + 4, 1.0f, 3, Rgb(0x000000, 0.45f));
    // Symbol 8 also rocks by up to 0.12 radians, one full swing every 12 frames.
    if (special && symbol == 8)
        cell.DrawRotated(glyph, gx + size / 2, gy + size / 2, 1.0f, 0.12f * std::sin(frame * kPi / 6));
    else
        cell.Draw(glyph, gx, gy);
    if (special) {
        TTextStyle style = GoldStyle(symbol == 5 ? 17 : 21);
        if (symbol == 8) {
            style.top = Rgb(0xFFFFFF);
            style.bottom = Rgb(0xFFB0FF);
        }
        // FitText runs first, so a long caption shrinks towards the tile width less 20 pixels
        // instead of running over the rim.
        PaintText(cell, s.caption, FitText(s.caption, style, kSymbolWidth - 20), kSymbolWidth / 2.0f, 102);
        // Sparkles travel round the tile.
        for (int k = 0; k < 3; ++k) {
            // The three sparkles sit a third of a turn apart and go round once in 12 frames. At
            // frame 3, sparkle 0 has made a quarter turn, which puts it at (67, 112), the bottom
            // of the ellipse, because y grows downwards.
            const float a = (frame / 12.0f + k / 3.0f) * 2 * kPi;
            PaintSparkle(cell, 67 + 54 * std::cos(a), 62 + 50 * std::sin(a), 9 + 4 * pulse, Rgb(0xFFFFFF, 0.95f));
        }
    }
    return cell;
}

TCanvas Flasher()
{
    TCanvas cell(kSymbolWidth, kSymbolHeight);
    const float cx = kSymbolWidth / 2.0f, cy = kSymbolHeight / 2.0f - 1;
    cell.Shade(0, 0, kSymbolWidth, kSymbolHeight, [&](float x, float y) {
        // Taking the absolute distance makes the glow fall off equally inside and outside the
        // outline. On the line the sum is 1.35 and is capped at 1; 6 pixels away it is about 0.26.
        const float d = std::fabs(RoundedBoxDistance(x, y, cx, cy, kSymbolWidth / 2.0f - 7, kSymbolHeight / 2.0f - 7, 18));
        const float a = std::exp(-d * d / 18.0f) + 0.35f * std::exp(-d / 6.0f);
        return Rgb(0xFFF2A0, std::min(1.0f, a));
    });
    return cell;
}

}  // namespace

// Pulse 0 and frame 0 give the resting pose, the same one PaintReelItems draws.
TCanvas PaintSymbolFace(int symbol) { return SymbolCell(symbol, 0, 0); }

TCanvas PaintReelItems()
{
    TCanvas sheet(405, 512);
    // Symbols that the manifest places on another sheet are skipped, so the manifest alone decides
    // what appears here and where.
    for (int symbol = 0; symbol < 13; ++symbol)
        if (std::string(kSymbols[symbol].sheet) == "graphics/reelitems.jpg")
            sheet.Draw(SymbolCell(symbol, 0, 0), static_cast<float>(kSymbols[symbol].cell.x),
                       static_cast<float>(kSymbols[symbol].cell.y));
    sheet.Draw(Flasher(), static_cast<float>(kFlasherCell.x), static_cast<float>(kFlasherCell.y));
    return sheet;
}

TCanvas PaintSpecialSymbol(int symbol)
{
    TCanvas sheet(405, 512);
    for (int frame = 0; frame < kSymbolSheetFrames; ++frame) {
        // A raised cosine: 0 at frame 0, 1 halfway through, then back down, so the last frame
        // leads into the first without a jump.
        const float pulse = 0.5f - 0.5f * std::cos(frame * 2 * kPi / kSymbolSheetFrames);
        // Frames fill rows of three from the left; frame 4 lands in column 1 of row 1.
        sheet.Draw(SymbolCell(symbol, pulse, frame), static_cast<float>((frame % 3) * kSymbolWidth),
                   static_cast<float>((frame / 3) * kSymbolHeight));
    }
    return sheet;
}

TCanvas PaintFeatureWild()
{
    // Eight cells of 135 by 384 in two rows of four fill this sheet exactly.
    TCanvas sheet(540, 768);
    for (int frame = 0; frame < 8; ++frame) {
        const float pulse = 0.5f - 0.5f * std::cos(frame * 2 * kPi / 8);
        TCanvas cell(135, 384);
        cell.Shade(0, 0, 135, 384, [&](float x, float y) {
            // The phase shifts by an eighth of a turn per frame, so the bands drift down by about
            // 20 pixels each time and are back in place after eight frames.
            const float shimmer = 0.5f + 0.5f * std::sin((y * 0.04f) - frame * kPi / 4);
            // The gold tint is strongest in the middle column, at most 0.2, and fades to nothing
            // at the sides.
            return Mix(Mix(Rgb(0x4A1070), Rgb(0x8A2AB8), shimmer * 0.6f), Rgb(0xFFD040), 0.2f * pulse * (1 - std::fabs(x - 67) / 67));
        });
        PaintPanel(cell, {3, 3, 132, 381}, 16, Rgb(0x000000, 0), Rgb(0x000000, 0), palette::kGold, 5, 0);
        // Multiples reduced by a remainder scatter the sparkles without random numbers, so each
        // build gives the same picture. For k 3 and frame 2, x is 20 + 133 % 95 = 58 and y is 30 +
        // 229 = 259.
        for (int k = 0; k < 6; ++k)
            PaintSparkle(cell, 20 + (k * 37 + frame * 11) % 95, 30 + (k * 61 + frame * 23) % 330, 8 + 3 * pulse,
                         Rgb(0xFFFFFF, 0.9f));
        TCanvas monkey = TTextPainter::ForThisThread().Emoji(kFeatureWildGlyph, 110);
        cell.DrawShadow(monkey, 14, 124, 1.0f, 5, Rgb(0x000000, 0.6f));
        cell.DrawRotated(monkey, 67, 180, 1.0f + 0.06f * pulse, 0.15f * std::sin(frame * kPi / 4));
        TTextStyle style = GoldStyle(34);
        // The two captions move apart by up to 4 pixels each as the monkey swells.
        PaintText(cell, "WILD", style, 67, 60 - 4 * pulse);
        PaintText(cell, "WILD", style, 67, 322 + 4 * pulse);
        sheet.Draw(cell, static_cast<float>((frame % 4) * 135), static_cast<float>((frame / 4) * 384));
    }
    return sheet;
}

TCanvas PaintReelMask()
{
    TCanvas mask(140, 512);
    mask.Shade(0, 0, 140, 512, [](float x, float y) {
        // Drum shading: dark beyond the window's edges, fading towards the middle rows.
        const float edge = std::min(y, 512 - y);
        // The outer 64 rows at top and bottom are a flat 0.9. Inside them the shade starts at 0.55
        // and decays, reaching about 0.2 after 40 more rows and almost nothing at the centre.
        const float vertical = edge < 64 ? 0.9f : std::max(0.0f, 0.55f * std::exp(-(edge - 64) / 40.0f));
        const float side = std::min(x, 140 - x);
        const float horizontal = side < 4 ? 0.45f * (1 - side / 4) : 0.0f;
        // The two shades add up to 1.35 in a corner, so the cap keeps the mask from becoming fully
        // opaque.
        return Rgb(0x081004, std::min(0.92f, vertical + horizontal));
    });
    return mask;
}

TCanvas PaintMonkey(int sheet)
{
    // The sheet's width follows from this count: 440 pixels for sheet 1, 330 for the others.
    const int frames = sheet == 1 ? 8 : 6;
    TCanvas out(55 * frames, 65);
    TCanvas monkey = TTextPainter::ForThisThread().Emoji(kFeatureWildGlyph, 50);
    for (int frame = 0; frame < frames; ++frame) {
        const float t = frame / float(frames);
        float lift = 0, tilt = 0, squash = 1;
        if (sheet == 1) {  // walking: a bob and a rock on every step
            // The absolute value gives two hops per cycle while the tilt keeps its sign, so the
            // monkey leans one way on the first hop (frame 2) and the other way on the second
            // (frame 6).
            lift = 4 * std::fabs(std::sin(t * 2 * kPi));
            tilt = 0.18f * std::sin(t * 2 * kPi);
        } else {           // starting or stopping: a crouch
            // Sheet 0 rises out of the crouch and other sheets sink into it. Since t stops at 5/6,
            // the squash ranges between 0.88 and 0.98 and does not reach full height.
            const float k = sheet == 0 ? t : 1 - t;
            squash = 0.88f + 0.12f * k;
            tilt = 0.1f * k;
        }
        const float cx = frame * 55 + 27.5f, cy = 37 - lift;
        // The ground shadow goes on before the monkey and stays at y 60 during a hop; only its
        // half-width shrinks, from 16 to 12.
        out.Fill(frame * 55, 54, frame * 55 + 55, 65,
                 [&](float x, float y) { return RoundedBoxDistance(x, y, cx, 60, 16 - lift, 3, 3); },
                 [](float, float) { return Rgb(0x000000, 0.35f); });
        // Scaling happens about the centre, so the centre drops by half the lost height to keep
        // the feet still. At 0.88 it drops 3 and the half-height is 22, which again makes 25.
        out.DrawRotated(monkey, cx, cy + 25 * (1 - squash), squash, tilt);
    }
    return out;
}

TCanvas PaintParticle(int kind)
{
    TCanvas out(32, 32);
    switch (kind) {
    case 0:
        PaintGlow(out, 16, 16, 16, Rgb(0xFFFFFF));
        PaintGlow(out, 16, 16, 7, Rgb(0xFFFFFF));
        break;
    case 1:
        out.Fill(0, 0, 32, 32, [](float x, float y) {
            std::vector<float> star;
            for (int i = 0; i < 10; ++i) {
                // Ten corners 36 degrees apart alternate between radius 15 and 6, giving five
                // points. Starting at minus a quarter turn puts the first one at the top.
                const float a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 6.0f : 15.0f;
                star.push_back(16 + r * std::cos(a));
                star.push_back(16.5f + r * std::sin(a));
            }
            return PolygonDistance(x, y, star);
        }, [](float, float y) { return Mix(Rgb(0xFFFFFF), Rgb(0xFFE070), y / 32); });
        break;
    case 2:
        PaintGlow(out, 16, 16, 15, Rgb(0xFFD080, 0.8f));
        PaintSparkle(out, 16, 16, 15, Rgb(0xFFFFFF));
        break;
    default:
        PaintGlow(out, 16, 16, 16, Rgb(0xFFF4C0, 0.9f));
        PaintSparkle(out, 16, 16, 16, Rgb(0xFFFFFF));
        PaintGlow(out, 16, 16, 5, Rgb(0xFFFFFF));
        break;
    }
    return out;
}

TCanvas PaintCursor()
{
    TCanvas out(200, 59);
    for (int frame = 0; frame < 4; ++frame) {
        const float press = frame / 3.0f;
        // The arrow's tip sits on the hot spot in every frame and the other corners scale about
        // it, so pressing shrinks the arrow to 0.88 without moving the point that clicks.
        const float ox = frame * 50 + kCursorHotSpot.x, oy = kCursorHotSpot.y;
        const float k = 1 - 0.12f * press;
        const std::vector<float> arrow = {ox, oy, ox, oy + 40 * k, ox + 10 * k, oy + 31 * k, ox + 17 * k, oy + 46 * k,
                                          ox + 24 * k, oy + 43 * k, ox + 17 * k, oy + 28 * k, ox + 29 * k, oy + 28 * k};
        // Subtracting 2.2 from the distance grows the shape by that many pixels. The gold arrow
        // painted over it next leaves just the dark rim showing.
        out.Fill(frame * 50, 0, frame * 50 + 50, 59, [&](float x, float y) { return PolygonDistance(x, y, arrow) - 2.2f; },
                 [](float, float) { return Rgb(0x2A1404); });
        out.Fill(frame * 50, 0, frame * 50 + 50, 59, [&](float x, float y) { return PolygonDistance(x, y, arrow); },
                 [&](float, float y) { return Mix(Rgb(0xFFF3B0), Mix(palette::kDeepGold, Rgb(0xFF8A2A), press), (y - oy) / 46); });
        if (frame > 0)
            PaintSparkle(out, ox + 2, oy + 2, 5 + 4 * press, Rgb(0xFFFFFF, 0.9f));
    }
    return out;
}
