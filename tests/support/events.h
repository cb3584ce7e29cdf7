// Platform events made in one call for the event and window tests.
#pragma once

#include <cstdint>

#include "core/event.h"

inline TEvent EventOf(int32_t type, int32_t code = 0, int32_t x = 0, int32_t y = 0, int32_t modifiers = 0)
{
    TEvent event;
    event.mType = type;
    event.mCode = code;
    event.mX = x;
    event.mY = y;
    event.mModifiers = modifiers;
    return event;
}
