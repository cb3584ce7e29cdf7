// The bent-drum look of the reels: a vertical squeeze towards the area's edges and a sideways bulge.
#pragma once

struct ReelBend {
    float top = 0, bottom = 0, left = 0, right = 0;  // the reel area
    float symbolHeight = 0;
    float bendFactor = 1;  // scale of the middle row; 1 means no vertical bend
    float maxBend = 0;

    // Where a height y of the flat reel is drawn.
    float UpdateTop(float y) const;
    // Where a point x at the drawn height y is drawn.
    float UpdateXPosition(float x, float y) const;
};

// The middle row's scale for a minimum size s over n strips (visible rows x strips per row).
float ReelBendFactor(float s, unsigned n);
