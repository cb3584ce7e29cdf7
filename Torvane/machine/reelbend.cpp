// The bent-drum look of the reels.
#include "reelbend.h"

// Maps flat reel positions to bent ones, with the vertical and the sideways bend computed
// separately. The middle row is stretched by bendFactor and the rows beside it give up the space:
// for an area from 0 to 300, height 100 and factor 1.2, y = 100 moves to 90 and 200 to 210, while
// 0 and 300 stay put.
float ReelBend::UpdateTop(float y) const
{
    const float h = symbolHeight;
    const float m = bendFactor - 1;
    const float m0 = (bottom - top) * 0.5f + top - 0.5f * h;
    const float m1 = m0 + h;
    if (y <= m0) {
        if (top == m0)
            return y;
        const float f = y < top ? 9 * h : h;
        return y + f * (m * (y - top)) / ((m0 - top) * -2);
    }
    if (y <= m1)
        return y + h * ((y - m0) * m / (m1 - m0) - 0.5f * m);
    if (bottom == m1)
        return y;
    const float f = y > bottom ? 9 * h : h;
    return y + f * (m * (bottom - y)) / ((bottom - m1) * 2);
}

float ReelBend::UpdateXPosition(float x, float y) const
{
    if (right == left || bottom == top)
        return x;
    // The product (1 - t) * t peaks at 0.25 halfway down, where the left edge moves outwards by
    // about maxBend; at the top and bottom it is 0.
    const float t = (bottom - y) / (bottom - top);
    const float mid = left + float(int(right - left) / 2);
    return x - (1 - t) * t * 8 * maxBend * (mid - x) / (right - left);
}

float ReelBendFactor(float s, unsigned n)
{
    float sum = 0;
    float power = 1;
    for (int i = 0; i == 0 || int(n) - 2 - 2 * i > 0; ++i) {
        sum += float(int(n) - 2 - 2 * i) * power;
        power *= 2;
    }
    // Two strips in all leave nothing to squeeze.
    if (sum == 0)
        return 1;
    // For s = 0.5 and n = 6 the loop sums 4 x 1 + 2 x 2 = 8 and leaves power at 4, giving 0.5 + 3
    // / 8 x 3 = 1.625.
    return s + (float(n) - s * float(n)) / sum * (power - 1);
}
