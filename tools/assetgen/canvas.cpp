// Painting on float RGBA pictures.
#include "canvas.h"

#include <algorithm>
#include <cmath>

// Pixels are kept premultiplied by alpha, while the painting calls take straight colours, and the
// two meet in Blend, which multiplies as it lays a colour down. Shapes run from Fill through Shade
// to Blend. Blits instead gather premultiplied taps with Sample and lay their sum with
// BlendPremultiplied. ToImage divides alpha out again and rounds to bytes. BleedEdges stores a
// snapshot that ToImage reads, so call it after the last painting and before the export.
TColour Rgb(int hex, float alpha)
{
    // Red sits in bits 16 to 23, and higher bits are ignored: 0x1E7A3C gives 30/255, 122/255 and
    // 60/255.
    return TColour{((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

TColour Mix(TColour a, TColour b, float t)
{
    // The clamp makes a gradient hold its end colour when evaluated past either end; callers rely
    // on this instead of limiting t themselves.
    t = std::clamp(t, 0.0f, 1.0f);
    return TColour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

TColour Scale(TColour c, float k)
{
    // The result is not limited to 1, so a k above 1 can give overbright values that stay in the
    // float pixels until ToImage clamps them.
    return TColour{c.r * k, c.g * k, c.b * k, c.a};
}

float RoundedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH, float radius)
{
    // Measures against an inner box shrunk by radius, then takes radius off again, which rounds
    // the corners. With half sizes 10 and radius 4, a point 10 right of the centre has qx 4 and qy
    // -6, giving 4 + 0 - 4 = 0, on the edge; the centre gives 0 - 6 - 4 = -10. Keep radius within
    // the smaller half size.
    const float qx = std::fabs(x - cx) - halfW + radius;
    const float qy = std::fabs(y - cy) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float CircleDistance(float x, float y, float cx, float cy, float radius)
{
    return std::hypot(x - cx, y - cy) - radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // This is the squared length, which is what the projection divides by. From (0,0) to (10,0),
    // the point (13,4) projects to 1.3, is clamped to 1 and lies hypot(3,4) = 5 away. A segment of
    // no length falls back to the distance from its first point.
    const float length = dx * dx + dy * dy;
    const float t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t);
}

float PolygonDistance(float x, float y, std::vector<float> const& xy)
{
    const size_t n = xy.size() / 2;
    float best = 1e9f;
    bool inside = false;
    // j trails i and starts at the last vertex, so the closing edge is included without repeating
    // the first point. An empty list skips the loop and returns 1e9, which Fill treats as
    // uncovered.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        best = std::min(best, SegmentDistance(x, y, xi, yi, xj, yj));
        // Even-odd test: each edge crossed by a ray to the right flips the state. The first
        // condition also guarantees yi and yj differ, so the division cannot be by zero, and it
        // counts a vertex lying exactly on the ray consistently for both its edges.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside ? -best : best;
}

TCanvas::TCanvas(int width, int height, TColour fill)
    : mWidth(width), mHeight(height),
      mPixels(static_cast<size_t>(width) * height, TColour{fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a})
{
}

void TCanvas::Blend(int x, int y, TColour c, float coverage)
{
    // Off-canvas pixels are dropped here, so callers may blend at any coordinate.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0)
        return;
    TColour& d = At(x, y);
    // The stored colour already contains its own alpha, so it is only weakened by 1 - a. Red at
    // alpha 0.5 over opaque white gives (1, 0.5, 0.5) with alpha 1.
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

void TCanvas::Shade(int left, int top, int right, int bottom, std::function<TColour(float, float)> const& shade)
{
    // Only the loop limits are clipped; shade still receives canvas coordinates, so a pattern does
    // not shift when its box hangs over an edge. Right and bottom are exclusive.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, mWidth);
    bottom = std::min(bottom, mHeight);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Blend(x, y, shade(x + 0.5f, y + 0.5f));
}

void TCanvas::Fill(int left, int top, int right, int bottom, std::function<float(float, float)> const& distance,
                   std::function<TColour(float, float)> const& colour)
{
    Shade(left, top, right, bottom, [&](float x, float y) {
        // Turns distance into a ramp one pixel wide for smooth edges: -0.5 or less is full, 0 is
        // half, 0.5 or more is nothing. The box therefore has to reach half a pixel beyond the
        // shape, or the ramp is cut off.
        const float coverage = std::clamp(0.5f - distance(x, y), 0.0f, 1.0f);
        if (coverage <= 0)
            return TColour{0, 0, 0, 0};
        TColour c = colour(x, y);
        c.a *= coverage;
        return c;
    });
}

void TCanvas::FillRect(int left, int top, int right, int bottom, TColour c)
{
    Shade(left, top, right, bottom, [c](float, float) { return c; });
}

void TCanvas::VerticalGradient(int left, int top, int right, int bottom, TColour from, TColour to)
{
    // At least 1, so an empty box cannot divide by zero. Rows are taken at their centres: over 10
    // rows the mix runs from 0.05 to 0.95 and never quite reaches the end colours.
    const float span = std::max(1, bottom - top);
    Shade(left, top, right, bottom, [&](float, float y) { return Mix(from, to, (y - top) / span); });
}

TColour TCanvas::Sample(float x, float y) const
{
    // Pixel centres lie at half coordinates, so 2.5 reads pixel 2 alone and 3.0 reads pixels 2 and
    // 3 equally.
    x -= 0.5f;
    y -= 0.5f;
    // floor, not a plain cast, because -0.3 has to give -1; a cast would give 0 and a negative
    // weight.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    TColour sum{0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int px = x0 + i, py = y0 + j;
            // The weights of skipped neighbours are not shared out among the rest, so a picture's
            // border fades to transparent instead of ending hard.
            if (px < 0 || py < 0 || px >= mWidth || py >= mHeight)
                continue;
            const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            TColour const& p = At(px, py);
            sum.r += p.r * w;
            sum.g += p.g * w;
            sum.b += p.b * w;
            sum.a += p.a * w;
        }
    return sum;
}

void TCanvas::BlendPremultiplied(int x, int y, TColour sum, float k)
{
    // There is no bounds check here: both blits clip their loops first. k combines opacity with
    // one over the number of taps, turning the sum into an average.
    const float a = std::clamp(sum.a * k, 0.0f, 1.0f);
    if (a <= 0)
        return;
    TColour& d = At(x, y);
    d.r = sum.r * k + d.r * (1 - a);
    d.g = sum.g * k + d.g * (1 - a);
    d.b = sum.b * k + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

void TCanvas::DrawStretched(TCanvas const& src, float left, float top, float right, float bottom, float opacity)
{
    if (src.mWidth == 0 || src.mHeight == 0 || right <= left || bottom <= top)
        return;
    // Source pixels per target pixel. Shrinking 188 pixels to 47 gives 4, hence 4 by 4 taps;
    // enlarging uses one, and the limit of 6 caps the cost at 36 samples per pixel.
    const float sx = src.mWidth / (right - left), sy = src.mHeight / (bottom - top);
    // Shrinking averages several taps per pixel so that detail does not alias.
    const int taps = std::clamp(static_cast<int>(std::ceil(std::max(sx, sy))), 1, 6);
    const int x0 = std::max(0, static_cast<int>(std::floor(left))), x1 = std::min(mWidth, static_cast<int>(std::ceil(right)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top))), y1 = std::min(mHeight, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            TColour sum{0, 0, 0, 0};
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    const float dx = x + (i + 0.5f) / taps, dy = y + (j + 0.5f) / taps;
                    // Taps outside the box add nothing but still count in the divisor, so a pixel
                    // partly covered by a fractional edge gets partial alpha when there are
                    // several taps.
                    if (dx < left || dx >= right || dy < top || dy >= bottom)
                        continue;
                    const TColour p = src.Sample((dx - left) * sx, (dy - top) * sy);
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                }
            BlendPremultiplied(x, y, sum, opacity / (taps * taps));
        }
}

void TCanvas::Draw(TCanvas const& src, float x, float y, float scale, float opacity)
{
    DrawStretched(src, x, y, x + src.mWidth * scale, y + src.mHeight * scale, opacity);
}

void TCanvas::DrawRotated(TCanvas const& src, float cx, float cy, float scale, float angle, float opacity)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // Half the scaled diagonal covers the picture at any angle; the extra 2 leaves room for the
    // soft border.
    const float reach = 0.5f * scale * std::hypot(float(src.mWidth), float(src.mHeight)) + 2;
    const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(mWidth, static_cast<int>(cx + reach) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(mHeight, static_cast<int>(cy + reach) + 1);
    const int taps = 2;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            TColour sum{0, 0, 0, 0};
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    const float dx = x + (i + 0.5f) / taps - cx, dy = y + (j + 0.5f) / taps - cy;
                    // Works backwards from target to source by undoing the rotation, then the
                    // scale, so no target pixel is missed. With y pointing down, a positive angle
                    // turns clockwise. scale must not be zero.
                    const float u = (c * dx + s * dy) / scale + src.mWidth / 2.0f;
                    const float v = (-s * dx + c * dy) / scale + src.mHeight / 2.0f;
                    const TColour p = src.Sample(u, v);
                    sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                }
            BlendPremultiplied(x, y, sum, opacity / (taps * taps));
        }
}

void TCanvas::DrawShadow(TCanvas const& src, float x, float y, float scale, int blur, TColour colour)
{
    // Leaves a margin of 2 * blur on each side for the blur to spread into. A blur of 5 spreads 6
    // pixels over its three passes, within a margin of 10.
    TCanvas shape(src.mWidth + 4 * blur, src.mHeight + 4 * blur);
    for (int j = 0; j < src.mHeight; ++j)
        for (int i = 0; i < src.mWidth; ++i) {
            const float a = src.At(i, j).a * colour.a;
            shape.At(i + 2 * blur, j + 2 * blur) = TColour{colour.r * a, colour.g * a, colour.b * a, a};
        }
    // Moves back by the scaled margin so the silhouette lines up with src drawn at (x, y).
    Draw(shape.Blurred(blur), x - 2 * blur * scale, y - 2 * blur * scale, scale);
}

TCanvas TCanvas::Crop(int left, int top, int width, int height) const
{
    // Starts transparent, so an area reaching past the picture is padded: a left of -5 puts the
    // first source column at column 5.
    TCanvas out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (left + x >= 0 && top + y >= 0 && left + x < mWidth && top + y < mHeight)
                out.At(x, y) = At(left + x, top + y);
    return out;
}

TCanvas TCanvas::Blurred(int radius) const
{
    if (radius <= 0)
        return *this;
    // Three box passes each way approximate a Gaussian.
    TCanvas a = *this, b = *this;
    // Each pass uses half the requested radius, at least 1: a radius of 5 gives r = 2, a window of
    // 5 pixels.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const int n = horizontal ? mWidth : mHeight, lines = horizontal ? mHeight : mWidth;
            for (int line = 0; line < lines; ++line) {
                TColour sum{0, 0, 0, 0};
                auto get = [&](int i) -> TColour {
                    if (i < 0 || i >= n)
                        return TColour{0, 0, 0, 0};
                    return horizontal ? a.At(i, line) : a.At(line, i);
                };
                for (int i = -r; i <= r; ++i) {
                    TColour p = get(i);
                    sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                }
                for (int i = 0; i < n; ++i) {
                    const float k = 1.0f / (2 * r + 1);
                    (horizontal ? b.At(i, line) : b.At(line, i)) = TColour{sum.r * k, sum.g * k, sum.b * k, sum.a * k};
                    // Slides the window by one pixel, adding the entering value and removing the
                    // leaving one, so the cost per pixel does not grow with the radius.
                    TColour in = get(i + r + 1), out = get(i - r);
                    sum.r += in.r - out.r, sum.g += in.g - out.g, sum.b += in.b - out.b, sum.a += in.a - out.a;
                }
            }
            // Results go to b because the window still needs unblurred values from a; only after a
            // whole direction does the next one read them.
            a = b;
        }
    }
    return a;
}

void TCanvas::BleedEdges(int passes)
{
    // Straight colours of the covered pixels, spread outwards one ring per pass.
    std::vector<TColour> colour(mPixels.size());
    std::vector<char> known(mPixels.size());
    for (size_t i = 0; i < mPixels.size(); ++i) {
        const TColour& p = mPixels[i];
        // Pixels this faint count as empty, which also avoids dividing by tiny alphas. ToImage
        // uses the same threshold to choose bled colours, so change both together.
        if (p.a > 0.02f) {
            colour[i] = TColour{p.r / p.a, p.g / p.a, p.b / p.a, 1};
            known[i] = 1;
        }
    }
    for (int pass = 0; pass < passes; ++pass) {
        // Reads the old ring and writes a copy; in place, a colour would run across the picture in
        // scan order within one pass.
        std::vector<char> next = known;
        std::vector<TColour> nextColour = colour;
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * mWidth + x;
                if (known[i])
                    continue;
                TColour sum{0, 0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= mWidth || ny >= mHeight)
                            continue;
                        const size_t j = static_cast<size_t>(ny) * mWidth + nx;
                        if (known[j]) {
                            sum.r += colour[j].r, sum.g += colour[j].g, sum.b += colour[j].b;
                            ++count;
                        }
                    }
                if (count) {
                    nextColour[i] = TColour{sum.r / count, sum.g / count, sum.b / count, 1};
                    next[i] = 1;
                }
            }
        known.swap(next);
        colour.swap(nextColour);
    }
    mBleed = std::move(colour);
    mBleedKnown = std::move(known);
}

TRgbaImage TCanvas::ToImage() const
{
    TRgbaImage image;
    image.width = mWidth;
    image.height = mHeight;
    image.pixels.resize(static_cast<size_t>(mWidth) * mHeight * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < mPixels.size(); ++i) {
        const TColour& p = mPixels[i];
        TColour straight = p.a > 0 ? TColour{p.r / p.a, p.g / p.a, p.b / p.a, p.a} : TColour{0, 0, 0, 0};
        // Only the hidden colour is replaced; alpha keeps its own value, so the picture looks the
        // same when shown directly.
        if (!mBleed.empty() && mBleedKnown[i] && p.a < 0.02f)
            straight = TColour{mBleed[i].r, mBleed[i].g, mBleed[i].b, p.a};
        image.pixels[i * 4 + 0] = byte(straight.r);
        image.pixels[i * 4 + 1] = byte(straight.g);
        image.pixels[i * 4 + 2] = byte(straight.b);
        image.pixels[i * 4 + 3] = byte(straight.a);
    }
    return image;
}
