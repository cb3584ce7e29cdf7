// Small sums over frame rectangles.
#pragma once

#include "game/assetmanifest.h"

// Finds a rectangle's middle, cutting halves towards zero (0 and 5 give 2), and shifts rectangles
// by an offset.
constexpr manifest::Point Centre(manifest::Rect r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

constexpr manifest::Rect Moved(manifest::Rect r, manifest::Point by)
{
    return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}
