// The walk's measures over pictures.
#include "picture.h"

#include <algorithm>
#include <cmath>

namespace {

// One- and two-channel pictures hold grey in their first sample, so that sample is the luminance
// itself; with three or four channels the weights add up to 1, which keeps the result within 0 to
// 255, and alpha is ignored.
double Luminance(uint8_t const* pixel, int channels)
{
    if (channels < 3)
        return pixel[0];
    return 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
}

}  // namespace

// Each frame pixel is the mean of the block of screen pixels it covers. `screen` needs at least
// three channels; an empty one gives an empty frame.
Picture FrameOf(Picture const& screen, manifest::Rect const& onScreen)
{
    constexpr int kWidth = 800, kHeight = 600;
    Picture frame;
    if (screen.Empty())
        return frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.channels = 3;
    frame.samples.resize(size_t(kWidth) * kHeight * 3);
    const double sx = double(onScreen.Width()) / kWidth, sy = double(onScreen.Height()) / kHeight;
    for (int y = 0; y < kHeight; ++y) {
        // Rounding both edges down makes neighbouring blocks meet without gap or overlap when the
        // window is larger than the frame: at a scale of 1.8, row 0 takes screen row 0 and row 1
        // takes rows 1 and 2. At scales below 1 the two edges can coincide, and the `max` then
        // keeps the block one pixel high.
        const int top = onScreen.top + int(y * sy), bottom = std::max(top + 1, onScreen.top + int((y + 1) * sy));
        for (int x = 0; x < kWidth; ++x) {
            const int left = onScreen.left + int(x * sx), right = std::max(left + 1, onScreen.left + int((x + 1) * sx));
            double sum[3] = {0, 0, 0};
            int count = 0;
            for (int v = top; v < bottom && v < screen.height; ++v)
                for (int u = left; u < right && u < screen.width; ++u, ++count)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += screen.At(u, v)[c];
            uint8_t* pixel = &frame.samples[(size_t(y) * kWidth + x) * 3];
            // A block wholly past the screen's right or bottom edge has no samples and comes out
            // black instead of dividing by zero.
            for (int c = 0; c < 3; ++c)
                pixel[c] = uint8_t(count ? std::lround(sum[c] / count) : 0);
        }
    }
    return frame;
}

// Copies row by row and keeps the channel count. The area is not clipped, so it must lie inside
// the picture.
Picture Crop(Picture const& picture, manifest::Rect const& area)
{
    Picture part;
    if (picture.Empty())
        return part;
    part.width = area.Width();
    part.height = area.Height();
    part.channels = picture.channels;
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t const* row = picture.samples.data() + (size_t(y) * picture.width + area.left) * picture.channels;
        part.samples.insert(part.samples.end(), row, row + size_t(area.Width()) * picture.channels);
    }
    return part;
}

// The other overloads end here. Both pictures need at least three channels, since the first three
// samples are compared whatever the count.
double Distance(Picture const& a, manifest::Rect const& areaA, Picture const& b, manifest::Point at)
{
    // The largest possible distance, so that a picture that could not be read never passes a
    // "closer than" threshold.
    if (a.Empty() || b.Empty())
        return 255;
    double sum = 0;
    long count = 0;
    for (int y = areaA.top; y < areaA.bottom; ++y)
        for (int x = areaA.left; x < areaA.right; ++x) {
            // Maps a position in `areaA` to the same offset from `at`: with `areaA.left` 200 and
            // `at.x` 0, column 210 of `a` meets column 10 of `b`.
            const int bx = at.x + x - areaA.left, by = at.y + y - areaA.top;
            if (x >= a.width || y >= a.height || bx >= b.width || by >= b.height)
                continue;
            uint8_t const* p = a.At(x, y);
            uint8_t const* q = b.At(bx, by);
            // Only `b` is checked for alpha, so the picture with transparent parts must be passed
            // second. Skipped pixels are not counted either, and so do not pull the mean towards
            // 0.
            if (b.channels == 4 && q[3] < 255)
                continue;
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(p[c]) - int(q[c]));
            // Counts samples, not pixels, which keeps the mean on the 0 to 255 scale.
            count += 3;
        }
    return count ? sum / double(count) : 255;
}

double Distance(Picture const& picture, Picture const& reference, manifest::Rect const& area)
{
    return Distance(picture, area, reference, {area.left, area.top});
}

double Distance(Picture const& picture, Picture const& reference)
{
    return Distance(picture, reference, {0, 0, picture.width, picture.height});
}

double ChangedShare(Picture const& a, Picture const& b, manifest::Rect const& area)
{
    // A channel must differ by more than this: 24 still counts as unchanged, 25 as changed.
    constexpr int kTolerance = 24;
    // With nothing to compare, the pictures count as wholly changed, so a caller waiting for
    // stillness goes on waiting.
    if (a.Empty() || b.Empty())
        return 1;
    long changed = 0, count = 0;
    for (int y = area.top; y < std::min({area.bottom, a.height, b.height}); ++y)
        for (int x = area.left; x < std::min({area.right, a.width, b.width}); ++x, ++count) {
            uint8_t const* p = a.At(x, y);
            uint8_t const* q = b.At(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(p[c]) - int(q[c])) > kTolerance) {
                    // The pixel counts once, however many of its channels differ; without the
                    // `break` the share could exceed 1.
                    ++changed;
                    break;
                }
        }
    return count ? double(changed) / double(count) : 1;
}

// The result is indexed from the area's left edge, not the picture's: entry 0 belongs to column
// `area.left`. The area must lie inside the picture.
std::vector<double> ColumnSpread(Picture const& picture, manifest::Rect const& area)
{
    std::vector<double> spread;
    for (int x = area.left; x < area.right; ++x) {
        double sum = 0, squares = 0;
        const int n = area.Height();
        for (int y = area.top; y < area.bottom; ++y) {
            const double l = Luminance(picture.At(x, y), picture.channels);
            sum += l;
            squares += l * l;
        }
        const double mean = sum / n;
        // Standard deviation as the mean of the squares less the square of the mean: a column half
        // 0 and half 100 gives 5000 - 2500, so 50. Rounding can take an even column slightly below
        // 0, where the square root would be NaN; the `max` prevents that.
        spread.push_back(std::sqrt(std::max(0.0, squares / n - mean * mean)));
    }
    return spread;
}
