// The main menu: the jungle with its waterfall, the fluttering butterflies, the trees and the
// vine frame laid over it, the big logo and the stone buttons.
#include <cmath>
#include <string>

#include "paintkit.h"
#include "pictures.h"
#include "synth.h"

using namespace manifest;

namespace {

// Paints the main menu's layers: the background, the moving waterfall and butterflies, the trees,
// the frame, the logo and the buttons. MenuBase makes the background without water, and both the
// still screen and the waterfall sheet build on it through WaterFrame, which is why the moving
// frames match the screen round them. Shapes are given as distance functions, negative inside,
// with a second function for the colour. The animations are periodic, so their frames can be
// played in a loop.
constexpr float kPi = 3.14159265f;

// The menu's jungle with the rock face the waterfall runs down.
TCanvas MenuBase()
{
    TCanvas canvas(800, 600);
    PaintJungle(canvas, 41, false);
    const Rect w = kMenuWaterfall;
    // The rock goes over the jungle and reaches past the waterfall on its sides, and the pool
    // below is then painted over its foot.
    canvas.Fill(w.left - 60, w.top - 40, w.right + 60, w.bottom + 40,
                [&](float x, float y) { return RoundedBoxDistance(x, y, (w.left + w.right) / 2.0f, (w.top + w.bottom) / 2.0f, 95, 120, 40); },
                [](float x, float y) {
                    const float crack = 0.1f * std::sin(x * 0.21f + std::sin(y * 0.05f) * 3) + 0.06f * std::sin(y * 0.4f);
                    return Scale(Mix(Rgb(0x8A7A66), Rgb(0x4A4036), y / 600), 1 + crack);
                });
    // The pool at its foot.
    canvas.Fill(w.left - 70, w.bottom - 10, w.right + 70, w.bottom + 40,
                [&](float x, float y) {
                    const float dx = (x - (w.left + w.right) / 2.0f) / 100, dy = (y - w.bottom - 14) / 22;
                    // The scaled distance is 1 on the rim of the ellipse; taking 1 off and
                    // multiplying by 22 turns it into something close to pixels for the soft edge.
                    return (std::sqrt(dx * dx + dy * dy) - 1) * 22;
                },
                [](float x, float y) { return Mix(Rgb(0x9AE0F0), Rgb(0x2A7AA0), 0.5f + 0.3f * std::sin(x * 0.2f + y * 0.5f)); });
    return canvas;
}

// Paints one step of the falling water over a copy of the rock behind it, so the frame is complete
// by itself and covers the spot when drawn.
TCanvas WaterFrame(TCanvas const& base, int frame, int frames)
{
    const Rect w = kMenuWaterfall;
    TCanvas out = base.Crop(w.left, w.top, w.Width(), w.Height());
    // Each frame moves the streaks down by an equal share of the height: 200 pixels in 8 frames is
    // 25 a frame, and a ninth would be the first again.
    const float shift = frame * static_cast<float>(w.Height()) / frames;
    out.Shade(0, 0, w.Width(), w.Height(), [&](float x, float y) {
        // The water runs from x = 18 to 102, which is centred in a frame 120 pixels wide. Further
        // than 2 pixels outside that, the rock is left as it is.
        const float edge = std::min(x - 18, 102 - x);
        if (edge < -2)
            return TColour{0, 0, 0, 0};
        // Streaks repeat every 200 pixels, so the last frame runs on into the first.
        const float v = (y - shift) * 2 * kPi / w.Height();
        // The height enters only through sines of whole multiples of v. A fraction of v would
        // leave a jump where the last frame meets the first.
        const float streak = 0.5f + 0.25f * std::sin(x * 0.9f + 3 * std::sin(v)) + 0.25f * std::sin(x * 0.37f + 2 * v);
        TColour c = Mix(Rgb(0x5AB0E0), Rgb(0xFFFFFF), streak);
        // Opacity is 0.4 at the water's edge and reaches its limit of 0.92 about 3 pixels further
        // in, so a little rock shows through everywhere.
        c.a = std::clamp(edge / 6 + 0.4f, 0.0f, 0.92f);
        // Foam whitens the last 24 pixels, stronger towards the bottom, and moves in step with the
        // streaks because it uses v as well.
        if (y > w.Height() - 24)
            c = Mix(c, Rgb(0xFFFFFF, 1.0f), (y - (w.Height() - 24)) / 24 * (0.6f + 0.4f * std::sin(x * 0.5f + v * 2)));
        return c;
    });
    return out;
}

// An irregular stone: a rounded box with a wobbling edge.
float StoneDistance(float x, float y, Rect r, float seed)
{
    const float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
    const float angle = std::atan2(y - cy, x - cx);
    // The angle is multiplied by whole numbers so that the outline closes where atan2 jumps from
    // pi to -pi. The wobble is at most 4 pixels and the box is drawn in by 3, so a stone passes
    // its rectangle by about 1 pixel at most.
    const float wobble = 2.5f * std::sin(angle * 3 + seed) + 1.5f * std::sin(angle * 5 + seed * 2);
    return RoundedBoxDistance(x, y, cx, cy, r.Width() / 2.0f - 3, r.Height() / 2.0f - 3, r.Height() * 0.42f) - wobble;
}

}  // namespace

TCanvas PaintMenuScreen()
{
    TCanvas canvas = MenuBase();
    // The still screen shows frame 0 of the same eight that PaintWaterfall makes, so the animation
    // can start without a jump.
    canvas.Draw(WaterFrame(canvas, 0, 8), static_cast<float>(kMenuWaterfall.left), static_cast<float>(kMenuWaterfall.top));
    return canvas;
}

TCanvas PaintWaterfall()
{
    const TCanvas base = MenuBase();
    TCanvas sheet(960, 200);
    // Each frame is cut from the untouched base, so no water from the frame before is left in it.
    for (int frame = 0; frame < 8; ++frame)
        sheet.Draw(WaterFrame(base, frame, 8), frame * 120.0f, 0);
    return sheet;
}

TCanvas PaintButterflies()
{
    TCanvas sheet(400, 50);
    TCanvas butterfly = TTextPainter::ForThisThread().Emoji(kSymbols[12].glyph, 46);
    for (int frame = 0; frame < 8; ++frame) {
        // The wings close and open once in eight frames: the width is 46 in frame 0, 11.5 in frame
        // 4, and frame 8 would be 46 again. The 0.25 keeps the butterfly from vanishing when
        // closed.
        const float open = 0.25f + 0.75f * std::fabs(std::cos(frame * kPi / 8));
        const float w = 46 * open;
        sheet.DrawStretched(butterfly, frame * 50 + 25 - w / 2, 2, frame * 50 + 25 + w / 2, 48);
    }
    return sheet;
}

TCanvas PaintMenuTrees()
{
    TCanvas canvas(800, 600);
    TNoise noise(43);
    for (int side = 0; side < 2; ++side) {
        const float cx = side ? 770.0f : 30.0f;
        // The trunk's middle sways by up to 8 pixels, and its half width grows from 34 at the top
        // to 34 + 600 x 0.03 = 52 at the bottom.
        canvas.Fill(side ? 700 : 0, 0, side ? 800 : 100, 600,
                    [&](float x, float y) { return std::fabs(x - cx - 8 * std::sin(y * 0.01f)) - (34 + y * 0.03f); },
                    [&](float x, float y) {
                        const float bark = 0.15f * std::sin(y * 0.15f + std::sin(x * 0.3f) * 2);
                        return Scale(Mix(Rgb(0x6A4426), Rgb(0x3A2412), std::fabs(x - cx) / 40), 1 + bark);
                    });
    }
    // Clumps of leaves go by turns to the left and the right tree, and each third one is the
    // darker green.
    for (int i = 0; i < 40; ++i) {
        const float x = (i % 2 ? 730 : 70) + 90 * noise.Next(), y = 60 + 70 * noise.Next() + (i % 4) * 8;
        PaintGlow(canvas, x, y, 34 + 10 * noise.Next(), Rgb(i % 3 ? 0x2A8A36 : 0x1A6A2A, 0.9f));
    }
    return canvas;
}

TCanvas PaintMenuFrame()
{
    TCanvas canvas(800, 600);
    // The minus sign turns the rounded box inside out, so the green fills the border outside it
    // and the middle stays transparent for the menu below.
    canvas.Fill(0, 0, 800, 600,
                [](float x, float y) { return -RoundedBoxDistance(x, y, 400, 300, 392, 292, 30); },
                [](float x, float y) { return Mix(Rgb(0x3E6B22), Rgb(0x1E4A12), 0.5f + 0.5f * std::sin((x + y) * 0.08f)); });
    canvas.Fill(0, 0, 800, 600,
                [](float x, float y) { return std::fabs(RoundedBoxDistance(x, y, 400, 300, 390, 290, 28)) - 1.5f; },
                [](float, float) { return palette::kGold; });
    TCanvas leaf = TTextPainter::ForThisThread().Emoji("\xF0\x9F\x8C\xBF", 70);
    // Tucked into the corners: the frame lies over the jackpot chase's steering keys at the bottom right.
    canvas.Draw(leaf, -20, -20);
    // DrawRotated takes the leaf's centre where Draw above takes its corner, hence 16 and 784 for
    // the other corners.
    canvas.DrawRotated(leaf, 784, 16, 1.0f, kPi / 2);
    canvas.DrawRotated(leaf, 16, 584, 1.0f, -kPi / 2);
    canvas.DrawRotated(leaf, 784, 584, 1.0f, kPi);
    return canvas;
}

TCanvas PaintMenuLogo()
{
    TCanvas canvas(705, 344);
    PaintGlow(canvas, 352, 150, 300, Rgb(0xFFF0B0, 0.45f));
    TTextStyle big = GoldStyle(104);
    big.outline = 8;
    big.shadow = 8;
    PaintText(canvas, "CANOPY", big, 300, 110);
    PaintText(canvas, "CASH", big, 330, 220);
    TCanvas monkey = TTextPainter::ForThisThread().Emoji(kFeatureWildGlyph, 150);
    // The shadow must come before the monkey, and both come after the words, so they lie over the
    // lettering.
    canvas.DrawShadow(monkey, 535, 150, 1.0f, 8, Rgb(0x000000, 0.5f));
    canvas.DrawRotated(monkey, 610, 220, 1.0f, 0.2f);
    TCanvas palm = TTextPainter::ForThisThread().Emoji("\xF0\x9F\x8C\xB4", 110);
    canvas.Draw(palm, 0, 10);
    PaintText(canvas, "a jungle of fortune", PlainStyle(24, Rgb(0xFFF7E0)), 330, 305);
    return canvas;
}

TCanvas PaintMenuButtons()
{
    TCanvas strip(800, 181);
    float seed = 1;
    for (MenuButton const& button : kMenuButtons) {
        // The manifest gives the stones in screen positions; taking off kMenuButtonsAt moves them
        // into the strip. A stone at 140 with the strip at 100 is painted at 40.
        const Rect r{button.stone.left - kMenuButtonsAt.x, button.stone.top - kMenuButtonsAt.y,
                     button.stone.right - kMenuButtonsAt.x, button.stone.bottom - kMenuButtonsAt.y};
        seed += 1.7f;
        // A black copy of the stone, needed only to cast the shadow. It uses the same size and
        // seed, so its outline is that of the stone painted below; the 4-pixel margin leaves room
        // for the wobble.
        TCanvas shape(r.Width() + 8, r.Height() + 8);
        const Rect local{4, 4, r.Width() + 4, r.Height() + 4};
        shape.Fill(0, 0, shape.Width(), shape.Height(), [&](float x, float y) { return StoneDistance(x, y, local, seed); },
                   [](float, float) { return Rgb(0x000000); });
        strip.DrawShadow(shape, r.left - 4 + 3.0f, r.top - 4 + 5.0f, 1.0f, 6, Rgb(0x000000, 0.6f));
        strip.Fill(r.left - 4, r.top - 4, r.right + 4, r.bottom + 4, [&](float x, float y) { return StoneDistance(x, y, r, seed); },
                   [&](float x, float y) {
                       const float d = StoneDistance(x, y, r, seed);
                       const float moss = 0.5f + 0.5f * std::sin(x * 0.13f + seed) * std::sin(y * 0.2f);
                       TColour stone = Mix(Rgb(0xB8A888), Rgb(0x6A5A48), (y - r.top) / r.Height());
                       // Moss is up to 35 per cent of the colour in the top 14 pixels and up to
                       // about 10 per cent lower down.
                       stone = Mix(stone, Rgb(0x5A8A3A), 0.35f * moss * (y < r.top + 14 ? 1.0f : 0.3f));
                       // The outer 3 pixels are darkened to give the stone an edge.
                       if (d > -3)
                           stone = Scale(stone, 0.6f);
                       return stone;
                   });
        TTextStyle style = GoldStyle(24);
        // Leaves 12 pixels free at each end of the stone, so a longer label has to fit a narrower
        // space than the stone itself.
        style = FitText(button.label, style, r.Width() - 24.0f);
        PaintText(strip, button.label, style, (r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    }
    return strip;
}
