// The framework's millisecond timer: a monotonic clock that setting the time of day cannot move.
#pragma once

#include <cstdint>
#include <functional>

class TTimer {
public:
    // Makes the moment that many milliseconds before the present the clock's zero.
    static void Start(int64_t millisecondsAgo = 0);
    // Milliseconds since the zero (the first reading when never started), held at 0xFFFFFFFF;
    // the injected source's reading while one is set.
    static uint32_t Now();
    // Replaces the clock behind Now (tests); an empty source restores it.
    static void SetSource(std::function<uint32_t()> source);
};
