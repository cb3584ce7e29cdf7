// The monotonic clock behind the platform timer.
#pragma once

#include <cstdint>

// Makes the present moment the clock's zero.
void SysClockStart();
// Milliseconds since the zero (the first reading when never started), held at 0xFFFFFFFF.
uint32_t SysClockMilliseconds();
