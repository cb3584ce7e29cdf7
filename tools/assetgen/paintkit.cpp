// The shared painting of the game's look.
#include "paintkit.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace {

constexpr float kPi = 3.14159265f;

// One leaf: a pointed ellipse along a direction, with a lighter midrib.
void PaintLeaf(TCanvas& canvas, float x, float y, float length, float width, float angle, TColour colour)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // A square of the full length on each side holds the leaf at whatever angle it is turned.
    const int reach = static_cast<int>(length) + 2;
    canvas.Fill(static_cast<int>(x) - reach, static_cast<int>(y) - reach, static_cast<int>(x) + reach,
                static_cast<int>(y) + reach,
                [=](float px, float py) {
                    const float u = (px - x) * c + (py - y) * s;      // along the leaf, 0 .. length
                    const float v = -(px - x) * s + (py - y) * c;     // across
                    const float t = u / length;
                    // Beyond either end the distance is simply positive, so nothing counts as
                    // inside. The early return also keeps pow away from a negative base, which
                    // would give NaN.
                    if (t < 0 || t > 1)
                        return 2.0f + std::fabs(v);
                    // The sine is zero at both ends, which makes the points. The power of 0.8
                    // moves the widest place from the middle to about 0.42 of the length, nearer
                    // the stem.
                    const float half = width * std::sin(kPi * std::pow(t, 0.8f)) * 0.5f;
                    return std::fabs(v) - half;
                },
                [=](float px, float py) {
                    const float u = (px - x) * c + (py - y) * s;
                    const float v = -(px - x) * s + (py - y) * c;
                    // Brightness rises from 0.85 at the stem to 1.15 at the tip on one side of the
                    // midrib, but only to 1.06 on the other, so the leaf looks folded.
                    const float shade = 0.85f + 0.3f * (u / length) * (v > 0 ? 1.0f : 0.7f);
                    TColour out = Scale(colour, shade);
                    if (std::fabs(v) < 0.8f)
                        out = Mix(out, Rgb(0xDFF5B0), 0.35f);
                    return out;
                });
}

}  // namespace

// Paints back to front: sky, glow, leaves, vines, and at night points of light. The random numbers
// come from one seeded sequence, so an extra draw anywhere changes everything painted after it.
void PaintJungle(TCanvas& canvas, uint32_t seed, bool night)
{
    const int w = canvas.Width(), h = canvas.Height();
    TNoise noise(seed);
    // Maps a noise value of -1 to low and of 1 to high.
    auto random = [&noise](float low, float high) { return low + (noise.Next() * 0.5f + 0.5f) * (high - low); };
    if (night) {
        // The two gradients share the colour where they meet, so the join does not show. The same
        // holds for the day sky below.
        canvas.VerticalGradient(0, 0, w, h / 2, Rgb(0x04141F), Rgb(0x0B3A3A));
        canvas.VerticalGradient(0, h / 2, w, h, Rgb(0x0B3A3A), Rgb(0x02120C));
        PaintGlow(canvas, w * 0.5f, h * 0.3f, 300, Rgb(0x7FE8FF, 0.25f));
    } else {
        canvas.VerticalGradient(0, 0, w, h * 2 / 5, Rgb(0xF6B55A), Rgb(0xFFE3A0));
        canvas.VerticalGradient(0, h * 2 / 5, w, h, Rgb(0xFFE3A0), Rgb(0x6F9A3A));
        PaintGlow(canvas, w * 0.5f, h * 0.36f, 260, Rgb(0xFFF1B8, 0.7f));
    }
    // Far to near: each layer of leaves a little brighter and larger.
    const TColour farLeaf = night ? Rgb(0x0B3B30) : Rgb(0x4E8A3A);
    const TColour nearLeaf = night ? Rgb(0x13614A) : Rgb(0x1F7A2E);
    // Depth runs 0, 1/3, 2/3, 1 over the layers, with 70, 100, 130 and 160 leaves. The farthest
    // layer reaches down to 0.35 of the height, the nearest to 0.8.
    for (int layer = 0; layer < 4; ++layer) {
        const float depth = layer / 3.0f;
        const TColour colour = Mix(farLeaf, nearLeaf, depth);
        const int count = 70 + 30 * layer;
        for (int i = 0; i < count; ++i) {
            // Leaves crowd the top and the sides, leaving the middle open.
            float x = random(-40, w + 40), y = random(-40, h * (0.35f + 0.15f * layer));
            // Every third leaf is moved to the outer 18 percent on the left or right, over the
            // full height. Its first position has been drawn from the noise already and is
            // dropped.
            if (i % 3 == 0) {
                x = i % 2 ? random(-40, w * 0.18f) : random(w * 0.82f, w + 40);
                y = random(-40, h + 40);
            }
            // The farthest leaves come out 21 to 42 long, the nearest 39 to 78.
            const float length = random(30, 60) * (0.7f + 0.6f * depth);
            PaintLeaf(canvas, x, y, length, length * random(0.35f, 0.5f), random(0, 2 * kPi),
                      Scale(colour, random(0.8f, 1.15f)));
        }
    }
    // Hanging vines with small leaves.
    for (int v = 0; v < 9; ++v) {
        const float x0 = random(0, w), length = random(h * 0.2f, h * 0.65f), sway = random(-30, 30);
        const TColour vine = night ? Rgb(0x1D5A3C) : Rgb(0x3E6B22);
        // The vine is a row of overlapping dots. The longest vine advances 0.0026 of the canvas
        // height per step, about 2 pixels on a height of 800, which is less than the dot's width
        // of 3.6. A much taller canvas needs a smaller step to keep the line closed.
        for (float t = 0; t < 1; t += 0.004f) {
            const float x = x0 + sway * std::sin(t * 3.0f), y = t * length;
            canvas.Fill(static_cast<int>(x) - 3, static_cast<int>(y) - 3, static_cast<int>(x) + 4,
                        static_cast<int>(y) + 4, [=](float px, float py) { return CircleDistance(px, py, x, y, 1.8f); },
                        [=](float, float) { return vine; });
        }
        // Uses the same curve as the stem so that the leaves sit on it. Each step of 0.12 turns
        // the next leaf by 1.56 radians, about a quarter turn, without drawing on the noise.
        for (float t = 0.1f; t < 1; t += 0.12f) {
            const float x = x0 + sway * std::sin(t * 3.0f), y = t * length;
            PaintLeaf(canvas, x, y, 16, 8, (v + t * 10) * 1.3f, night ? Rgb(0x2C8A5E) : Rgb(0x4C9A2A));
        }
    }
    // These draws come last, so day and night with the same seed and canvas size have their leaves
    // and vines in the same places.
    if (night)
        for (int i = 0; i < 40; ++i)
            PaintGlow(canvas, random(0, w), random(0, h), random(3, 7), Rgb(0xD8FF6A, random(0.4f, 0.9f)));
}

// The rim lies inside r, so it takes room from the face and does not widen the panel. The shadow
// value sets both the offset and the softness; zero leaves the shadow out.
void PaintPanel(TCanvas& canvas, manifest::Rect r, float radius, TColour top, TColour bottom, TColour rim,
                float rimWidth, float shadow)
{
    const float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
    const float hw = r.Width() / 2.0f, hh = r.Height() / 2.0f;
    if (shadow > 0) {
        // The silhouette has a margin of 2 pixels on each side, which the -2 in the DrawShadow
        // position takes off again.
        TCanvas shape(r.Width() + 4, r.Height() + 4);
        shape.Fill(0, 0, shape.Width(), shape.Height(),
                   [&](float x, float y) { return RoundedBoxDistance(x, y, hw + 2, hh + 2, hw, hh, radius); },
                   [](float, float) { return Rgb(0x000000); });
        canvas.DrawShadow(shape, r.left - 2 + shadow * 0.5f, r.top - 2 + shadow, 1.0f, static_cast<int>(shadow),
                          Rgb(0x000000, 0.55f));
    }
    canvas.Fill(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1,
                [&](float x, float y) { return RoundedBoxDistance(x, y, cx, cy, hw, hh, radius); },
                [&](float x, float y) {
                    // The colour function is given only a position, so it measures the distance
                    // again to tell rim from face.
                    const float d = RoundedBoxDistance(x, y, cx, cy, hw, hh, radius);
                    if (d > -rimWidth)
                        return Mix(rim, Scale(rim, 0.55f), (y - r.top) / r.Height());
                    return Mix(top, bottom, (y - r.top) / r.Height());
                });
    // A thin light line inside the rim.
    canvas.Fill(r.left, r.top, r.right, r.bottom,
                [&](float x, float y) {
                    return std::fabs(RoundedBoxDistance(x, y, cx, cy, hw - rimWidth, hh - rimWidth,
                                                        std::max(1.0f, radius - rimWidth))) - 0.6f;
                },
                [&](float, float) { return TColour{1, 1, 1, 0.25f}; });
}

// The states differ in colour and depth: a pressed button is darker, sits lower and has no gloss,
// and a lit one gets a glow behind it and a paler face and label.
void PaintPill(TCanvas& canvas, manifest::Rect r, std::string const& label, TColour base, EButtonState state,
               float textSize)
{
    const bool pressed = state == EButtonState::kPressed;
    const bool lit = state == EButtonState::kLit;
    // The shift goes into cy, so ring, face and label move down together. The areas filled below
    // allow for it at the bottom.
    const float shift = pressed ? 1.5f : 0.0f;
    const float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f + shift;
    const float hw = r.Width() / 2.0f, hh = r.Height() / 2.0f;
    // A corner radius of half the height makes the ends full half circles.
    const float radius = hh;
    if (lit)
        PaintGlow(canvas, cx, cy, hw + 10, Rgb(0xB8FF6A, 0.55f));
    // Drop shadow and a dark outer ring.
    canvas.Fill(r.left - 3, r.top - 2, r.right + 4, r.bottom + 5,
                [&](float x, float y) { return RoundedBoxDistance(x, y, cx + 1, cy + (pressed ? 1 : 3), hw, hh, radius); },
                [](float, float) { return Rgb(0x000000, 0.45f); });
    // Pressing also cuts the shadow's drop from 3 pixels to 1, which makes the button look pushed
    // in.
    const TColour top = pressed ? Scale(base, 0.7f) : lit ? Mix(base, Rgb(0xFFFFFF), 0.35f) : Mix(base, Rgb(0xFFFFFF), 0.2f);
    const TColour bottom = pressed ? Scale(base, 0.45f) : Scale(base, 0.62f);
    canvas.Fill(r.left - 1, r.top - 1, r.right + 1, r.bottom + 3,
                [&](float x, float y) { return RoundedBoxDistance(x, y, cx, cy, hw, hh, radius); },
                [&](float x, float y) {
                    // Going inwards there is a dark ring of 1.6 pixels, then gold up to 3 pixels,
                    // then the face. The narrower band must be tested first.
                    const float d = RoundedBoxDistance(x, y, cx, cy, hw, hh, radius);
                    if (d > -1.6f)
                        return Rgb(0x2A1A06);
                    if (d > -3.0f)
                        return Mix(palette::kGold, palette::kDeepGold, (y - r.top) / r.Height());
                    // Subtracting the shift keeps the face gradient fixed to the button and not to
                    // r.
                    return Mix(top, bottom, (y - r.top - shift) / r.Height());
                });
    // Gloss on the upper half.
    if (!pressed)
        canvas.Fill(r.left, r.top, r.right, r.bottom,
                    [&](float x, float y) {
                        // On a button 40 high the gloss runs from 17.4 to 0.6 pixels above the
                        // centre, so it stays in the upper half. Its strength fades from 0.45 at
                        // the top to almost nothing at the middle.
                        return RoundedBoxDistance(x, y, cx, cy - hh * 0.45f, hw - 5, hh * 0.42f, hh * 0.42f);
                    },
                    [&](float, float y) { return TColour{1, 1, 1, 0.45f * (1 - (y - r.top) / (hh + 1))}; });
    // A text size of zero or less means 0.55 of the height, so 22 for a button 40 high.
    TTextStyle style = GoldStyle(textSize > 0 ? textSize : r.Height() * 0.55f);
    style.top = lit ? Rgb(0xFFFFFF) : Rgb(0xFFF6C8);
    style.bottom = lit ? Rgb(0xE8FFB0) : Rgb(0xFFD45A);
    style.outline = 1.6f;
    style.shadow = 1.5f;
    // Called after the outline and shadow are set, as its result replaces the whole style. The
    // width passed leaves 7 pixels at each end.
    style = FitText(label, style, r.Width() - 14.0f);
    PaintText(canvas, label, style, cx, cy + 0.5f);
}

// Takes a position and size in fractions of a pixel, unlike the panel and the pill, so the areas
// to fill are rounded to whole pixels with a margin.
void PaintTile(TCanvas& canvas, float left, float top, float width, float height, TColour light, TColour dark,
               TColour rim)
{
    const float cx = left + width / 2, cy = top + height / 2;
    const float hw = width / 2, hh = height / 2, radius = std::min(width, height) * 0.16f;
    TCanvas shape(static_cast<int>(width) + 4, static_cast<int>(height) + 4);
    shape.Fill(0, 0, shape.Width(), shape.Height(),
               [&](float x, float y) { return RoundedBoxDistance(x, y, hw + 2, hh + 2, hw, hh, radius); },
               [](float, float) { return Rgb(0x000000); });
    // The -2 undoes the margin of the silhouette; the +2 and +4 are the shadow's own offset to the
    // right and down.
    canvas.DrawShadow(shape, left - 2 + 2, top - 2 + 4, 1.0f, 5, Rgb(0x000000, 0.6f));
    canvas.Fill(static_cast<int>(left) - 1, static_cast<int>(top) - 1, static_cast<int>(left + width) + 2,
                static_cast<int>(top + height) + 2,
                [&](float x, float y) { return RoundedBoxDistance(x, y, cx, cy, hw, hh, radius); },
                [&](float x, float y) {
                    // The outer 1.5 pixels are a dark edge and the next 3 the bevelled rim; what
                    // lies deeper is the face.
                    const float d = RoundedBoxDistance(x, y, cx, cy, hw, hh, radius);
                    if (d > -1.5f)
                        return Scale(rim, 0.45f);
                    if (d > -4.5f)
                        return Mix(Mix(rim, Rgb(0xFFFFFF), 0.35f), Scale(rim, 0.7f), (y - top) / height);
                    // Radial gradient: light in the upper middle, dark at the edges.
                    const float rx = (x - cx) / hw, ry = (y - cy + hh * 0.3f) / hh;
                    // The light centre is 0.3 of the half height above the middle. At the bottom
                    // edge the sum is 1.3 * 0.8 = 1.04, clamped to fully dark, while the top edge
                    // gets only 0.56.
                    return Mix(light, dark, std::clamp(std::sqrt(rx * rx + ry * ry) * 0.8f, 0.0f, 1.0f));
                });
    canvas.Fill(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                static_cast<int>(top + height),
                [&](float x, float y) { return RoundedBoxDistance(x, y, cx, top + hh * 0.42f, hw - 9, hh * 0.33f, hh * 0.3f); },
                [&](float, float y) { return TColour{1, 1, 1, 0.22f * (1 - (y - top) / hh)}; });
}

// Signed distance in pixels to the edge of a suit sign, negative inside. Suits 1 to 3 have their
// own shapes; any other number gives spades.
float SuitDistance(int suit, float x, float y, float cx, float cy, float size)
{
    // Unit shapes in a box of height 1 centred on the origin, y down.
    const float u = (x - cx) / size, v = (y - cy) / size;
    // The signs are unions of circles and polygons: the smallest of the distances is negative
    // wherever at least one part covers the point.
    auto lobe = [](float px, float py, float ox, float oy, float r) { return std::hypot(px - ox, py - oy) - r; };
    float d = 1e9f;
    switch (suit) {
    case 1: {  // hearts
        d = std::min(lobe(u, v, -0.23f, -0.2f, 0.26f), lobe(u, v, 0.23f, -0.2f, 0.26f));
        // Polygon points are listed as x, y pairs. This triangle closes the heart below its two
        // lobes.
        d = std::min(d, PolygonDistance(u, v, {-0.47f, -0.1f, 0.47f, -0.1f, 0.0f, 0.48f}));
        break;
    }
    case 2:  // diamonds
        d = PolygonDistance(u, v, {0.0f, -0.5f, 0.36f, 0.0f, 0.0f, 0.5f, -0.36f, 0.0f});
        break;
    case 3: {  // clubs
        d = std::min({lobe(u, v, 0.0f, -0.24f, 0.2f), lobe(u, v, -0.22f, 0.08f, 0.2f), lobe(u, v, 0.22f, 0.08f, 0.2f)});
        // The three leaves leave a gap at the centre, where the nearest is still 0.034 away. This
        // small circle fills it.
        d = std::min(d, lobe(u, v, 0.0f, 0.0f, 0.12f));
        // The stem widens from 0.1 at the top to 0.34 at the foot.
        d = std::min(d, PolygonDistance(u, v, {-0.05f, 0.0f, 0.05f, 0.0f, 0.17f, 0.5f, -0.17f, 0.5f}));
        break;
    }
    default: {  // spades
        d = std::min(lobe(u, v, -0.22f, 0.12f, 0.23f), lobe(u, v, 0.22f, 0.12f, 0.23f));
        d = std::min(d, PolygonDistance(u, v, {-0.44f, 0.05f, 0.0f, -0.5f, 0.44f, 0.05f}));
        d = std::min(d, PolygonDistance(u, v, {-0.05f, 0.1f, 0.05f, 0.1f, 0.17f, 0.5f, -0.17f, 0.5f}));
        break;
    }
    }
    // Back from unit shapes to pixels, so that an edge is equally sharp at every size.
    return d * size;
}

void PaintSuit(TCanvas& canvas, int suit, float cx, float cy, float size, TColour colour)
{
    // The shapes stay within half the size of the centre, so 0.6 and 2 pixels more leave room for
    // the edge.
    const int reach = static_cast<int>(size * 0.6f) + 2;
    canvas.Fill(static_cast<int>(cx) - reach, static_cast<int>(cy) - reach, static_cast<int>(cx) + reach,
                static_cast<int>(cy) + reach, [=](float x, float y) { return SuitDistance(suit, x, y, cx, cy, size); },
                [=](float, float y) { return Mix(Mix(colour, Rgb(0xFFFFFF), 0.25f), Scale(colour, 0.8f), (y - cy + size / 2) / size); });
}

// The alpha of the colour is the strength at the centre. The radius must be above zero, as it is
// divided by.
void PaintGlow(TCanvas& canvas, float cx, float cy, float radius, TColour colour)
{
    canvas.Shade(static_cast<int>(cx - radius) - 1, static_cast<int>(cy - radius) - 1, static_cast<int>(cx + radius) + 2,
                 static_cast<int>(cy + radius) + 2, [=](float x, float y) {
                     const float t = std::hypot(x - cx, y - cy) / radius;
                     TColour c = colour;
                     // The squared fall-off leaves a quarter of the strength at half the radius
                     // and reaches zero smoothly, so the glow shows no rim.
                     c.a *= t >= 1 ? 0.0f : (1 - t) * (1 - t);
                     return c;
                 });
}

// Two crossed white rays over a soft glow. The colour tints only the glow; the rays take nothing
// from it but the alpha.
void PaintSparkle(TCanvas& canvas, float cx, float cy, float radius, TColour colour)
{
    PaintGlow(canvas, cx, cy, radius * 0.6f, Mix(colour, Rgb(0xFFFFFF, colour.a), 0.3f));
    canvas.Shade(static_cast<int>(cx - radius) - 1, static_cast<int>(cy - radius) - 1, static_cast<int>(cx + radius) + 2,
                 static_cast<int>(cy + radius) + 2, [=](float x, float y) {
                     const float dx = std::fabs(x - cx) / radius, dy = std::fabs(y - cy) / radius;
                     // Each ray fades to nothing at the full radius along its length but at a
                     // ninth of it across: with a radius of 18 that is 2 pixels on either side.
                     const float ray = std::max(std::max(0.0f, 1 - dx) * std::max(0.0f, 1 - dy * 9),
                                                std::max(0.0f, 1 - dy) * std::max(0.0f, 1 - dx * 9));
                     TColour c = Rgb(0xFFFFFF, colour.a);
                     // The factor of 1.5 with the cap keeps the first third of each ray at full
                     // strength before it fades.
                     c.a *= std::min(1.0f, ray * 1.5f);
                     return c;
                 });
}

TTextStyle GoldStyle(float size)
{
    TTextStyle style;
    style.face = "DejaVuSans-Bold.ttf";
    style.size = size;
    style.top = Rgb(0xFFF3B0);
    style.bottom = Rgb(0xF0A020);
    // The outline grows with the text but does not go below 1.5, the value for sizes up to 21. The
    // shadow below has the same minimum, up to size 24.
    style.outline = std::max(1.5f, size / 14);
    style.outlineColour = Rgb(0x3A1E04);
    style.shadow = std::max(1.5f, size / 16);
    return style;
}

TTextStyle PlainStyle(float size, TColour colour)
{
    TTextStyle style;
    style.face = "DejaVuSans-Bold.ttf";
    style.size = size;
    // Equal colours at top and bottom make the gradient flat. The shadow is not set here and keeps
    // the default of TTextStyle.
    style.top = style.bottom = colour;
    style.outline = std::max(1.0f, size / 16);
    style.outlineColour = Rgb(0x101010, 0.8f);
    return style;
}

void PaintTitle(TCanvas& canvas, float cx, float cy, float size)
{
    TTextStyle style = GoldStyle(size);
    // Heavier than GoldStyle gives: 6 at size 60, where it would be about 4.3.
    style.outline = size / 10;
    style.shadow = size / 10;
    PaintText(canvas, "CANOPY CASH", style, cx, cy);
    TCanvas leaf = TTextPainter::ForThisThread().Emoji("\xF0\x9F\x8C\xB4", static_cast<int>(size * 1.1f));
    // Measured with the style the title was painted in, so the pictures follow the real ends of
    // the text. The left one starts one size before the text, the right one a tenth of a size
    // before its end.
    const float half = TextWidth("CANOPY CASH", style) / 2;
    canvas.Draw(leaf, cx - half - size * 1.0f, cy - size * 0.6f);
    canvas.Draw(leaf, cx + half - size * 0.1f, cy - size * 0.6f);
}

TCanvas CardPicture(int width, int height, std::string const& title)
{
    TCanvas card(width, height);
    // The panel is inset 4 pixels and has no shadow.
    PaintPanel(card, {4, 4, width - 4, height - 4}, 26, Rgb(0x1C5E34), Rgb(0x0A2A16), palette::kGold, 5, 0);
    card.Shade(8, 8, width - 8, height - 8, [&](float x, float y) {
        // The inset of 9 is the panel's 4 plus its rim of 5, so the pattern stops at the rim's
        // inner edge.
        const float d = RoundedBoxDistance(x, y, width / 2.0f, height / 2.0f, width / 2.0f - 9, height / 2.0f - 9, 22);
        if (d > 0)
            return TColour{0, 0, 0, 0};
        // Brightness depends only on x - y, which gives diagonal bands about 126 pixels apart
        // across the card. The alpha stays between 0 and 0.05.
        return TColour{1, 1, 1, 0.05f * (0.5f + 0.5f * std::sin((x - y) * 0.05f))};
    });
    // An empty title leaves the card plain, for callers that want only the background.
    if (!title.empty())
        PaintText(card, title, GoldStyle(30), width / 2.0f, 34);
    return card;
}

