// Path shapes: closed loops round a rectangle, with rounded or cut corners.
#include "paths.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// Turns a manifest path shape into a closed list of whole-pixel points. PathPoints sends names
// containing "monkeywalk" to MonkeyRound and the others to RoundLoop, which samples four quarter
// arcs. Either way the last point repeats the first, so a consumer can follow the loop without
// closing it.
constexpr double kPi = 3.14159265358979323846;

// A closed loop round the box, clockwise from the top-left; `corners` points per rounded corner.
std::vector<manifest::Point> RoundLoop(double left, double top, double right, double bottom, double radius,
                                       int corners)
{
    std::vector<manifest::Point> points;
    // Rounding can put neighbouring arc samples on the same pixel, so a point equal to the one
    // before it is dropped.
    auto add = [&points](double x, double y) {
        const manifest::Point p{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
        if (points.empty() || points.back().x != p.x || points.back().y != p.y)
            points.push_back(p);
    };
    const double cx[4] = {right - radius, right - radius, left + radius, left + radius};
    const double cy[4] = {top + radius, bottom - radius, bottom - radius, top + radius};
    const double start[4] = {-kPi / 2, 0, kPi / 2, kPi};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= corners; ++i) {
            // As y grows downwards, rising angles run clockwise. The max keeps a corner count of 0
            // from dividing by zero.
            const double a = start[corner] + (kPi / 2) * i / std::max(corners, 1);
            add(cx[corner] + radius * std::cos(a), cy[corner] + radius * std::sin(a));
        }
    add(points.front().x, points.front().y);
    return points;
}

// The walking monkey's round: eight walks, the middle of each side being a stop.
std::vector<manifest::Point> MonkeyRound(manifest::Rect r, bool rounded)
{
    // With a cut, the walks to and from the side midpoints run diagonally, starting 48 pixels in
    // from each corner.
    const int cut = rounded ? 48 : 0;
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    std::vector<manifest::Point> points = {
        {r.left + cut, r.top}, {midX, r.top}, {r.right - cut, r.top}, {r.right, midY},
        {r.right - cut, r.bottom}, {midX, r.bottom}, {r.left + cut, r.bottom}, {r.left, midY},
        {r.left + cut, r.top},
    };
    if (!rounded) {
        points = {{r.left, r.top}, {midX, r.top}, {r.right, r.top}, {r.right, midY}, {r.right, r.bottom},
                  {midX, r.bottom}, {r.left, r.bottom}, {r.left, midY}, {r.left, r.top}};
    }
    return points;
}

}  // namespace

std::vector<manifest::Point> PathPoints(manifest::PathShape const& shape)
{
    manifest::Rect r = shape.around;
    if (std::string_view(shape.name).find("monkeywalk") != std::string_view::npos)
        return MonkeyRound(r, shape.corners > 0);
    // Strip shapes come out relative to the button strip; GameScreen adds kButtonStripTop back to
    // draw them.
    const int dy = shape.strip ? manifest::kButtonStripTop : 0;
    const double margin = 3;
    // Half the shorter side makes the ends semicircles: a 100 by 40 box grows to 106 by 46 with
    // radius 23.
    const double radius = std::min(r.Width(), r.Height()) / 2.0 + margin;
    return RoundLoop(r.left - margin, r.top - dy - margin, r.right + margin, r.bottom - dy + margin, radius,
                     shape.corners);
}
