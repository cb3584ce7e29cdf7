// Forgetting window pointers whose windows a return to the menu destroys: a pointer kept to one
// would pass IsChild again once a new window took its address.
#pragma once

#include <algorithm>
#include <cstddef>

template <class... Window>
void Forget(Window*&... windows)
{
    ((windows = nullptr), ...);
}

template <class Window, size_t n>
void ForgetAll(Window* (&windows)[n])
{
    std::fill(windows, windows + n, nullptr);
}
