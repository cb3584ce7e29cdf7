// How much of the screen behind a dialog shows through its full-screen fill.
#include "Torvane/runtime/backgroundlevel.h"

#include <algorithm>

void CTVBackgroundLevel::Fade(float from, float to, float by)
{
    level = from;
    target = to;
    step = by;
}

void CTVBackgroundLevel::Step()
{
    if (level < target)
        level = std::min(level + step, target);
    else
        level = std::max(level - step, target);
}
