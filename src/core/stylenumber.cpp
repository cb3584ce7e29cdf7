// Whole numbers read from window styles.
#include "core/stylenumber.h"

#include <cmath>
#include <limits>

#include "core/windowstyle.h"

// Reads a style number as a double and narrows it to int, settling NaN and out-of-range values
// first because converting those directly is undefined.
int StyleInt(TWindowStyle& style, str const& tag, int fallback)
{
    double value = style.GetNumber(tag, fallback);
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}
