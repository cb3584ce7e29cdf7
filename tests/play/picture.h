// Pictures the walk looks at, screenshots and the generator's pictures, and the measures it compares
// them by.
#pragma once

#include <cstdint>
#include <vector>

#include "game/assetmanifest.h"

struct Picture {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> samples;

    bool Empty() const { return samples.empty(); }
    uint8_t const* At(int x, int y) const { return &samples[(size_t(y) * width + x) * channels]; }
};

// The part of a screenshot that shows the 800 x 600 frame, scaled back to 800 x 600 by averaging.
Picture FrameOf(Picture const& screen, manifest::Rect const& onScreen);

// A rectangle of a picture as a picture of its own.
Picture Crop(Picture const& picture, manifest::Rect const& area);

// Mean absolute difference of the colour samples inside a rectangle of both, 0 to 255. Pixels of
// `reference` with alpha below 255 are left out.
double Distance(Picture const& picture, Picture const& reference, manifest::Rect const& area);
double Distance(Picture const& picture, Picture const& reference);
// The same, between two rectangles of one size taken from two pictures.
double Distance(Picture const& a, manifest::Rect const& areaA, Picture const& b, manifest::Point at);

// The share of the pixels of a rectangle whose colour differs between two pictures by more than a
// little: sprites moving over a still screen change few, a spin or a slide changes most.
double ChangedShare(Picture const& a, Picture const& b, manifest::Rect const& area);

// The luminance spread of each pixel column of a rectangle, from its top to its bottom.
std::vector<double> ColumnSpread(Picture const& picture, manifest::Rect const& area);
