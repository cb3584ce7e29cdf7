// The monotonic clock behind the platform timer.
#pragma once

#include <cstdint>

// Makes the moment that many milliseconds before the present the clock's zero.
void SysClockStart(int64_t millisecondsAgo = 0);
// Milliseconds since the zero (the first reading when never started), held at 0xFFFFFFFF.
uint32_t SysClockMilliseconds();
