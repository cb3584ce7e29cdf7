// SDL keys as the characters the platform's key events carry.
#pragma once

#include <SDL.h>

// The character a key types with these modifiers (0 when none, the function-key
// character for F1 to F24, with their number), and whether the key is a modifier
// or lock key that makes no key event of its own.
struct SysKey {
    int character = 0;
    int functionKey = 0;
    bool modifierOnly = false;
};

SysKey SysKeyFromSdl(SDL_Keycode key, Uint16 modifiers);
