// SDL keys as the characters the platform's key events carry: ASCII as typed, and the
// control characters the framework expects for editing and movement keys.
#include "linux/syskeys.h"

#include <cstring>

#include "linux/sysevents.h"

namespace {

// Maps an SDL key to a character by trying modifier keys, function keys, the special-key table and
// plain ASCII, in that order, and the first match decides. Shifted characters follow the US
// layout; on a key down ReadKey replaces a printable result with the text actually typed, if that
// is printable too. A key that matches nothing keeps character 0.
struct KeyCharacter {
    SDL_Keycode key;
    int character;
};

// Keypad keys need entries because their SDL codes lie outside ASCII. Num Lock is not consulted,
// so keypad 7 gives '7' either way.
constexpr KeyCharacter kSpecialKeys[] = {
    {SDLK_RETURN, 13},   {SDLK_RETURN2, 13},  {SDLK_KP_ENTER, 3},  {SDLK_TAB, 9},
    {SDLK_ESCAPE, 27},   {SDLK_BACKSPACE, 8}, {SDLK_DELETE, 127},  {SDLK_HOME, 1},
    {SDLK_END, 4},       {SDLK_PAGEUP, 11},   {SDLK_PAGEDOWN, 12}, {SDLK_LEFT, 28},
    {SDLK_RIGHT, 29},    {SDLK_UP, 30},       {SDLK_DOWN, 31},     {SDLK_KP_0, '0'},
    {SDLK_KP_1, '1'},    {SDLK_KP_2, '2'},    {SDLK_KP_3, '3'},    {SDLK_KP_4, '4'},
    {SDLK_KP_5, '5'},    {SDLK_KP_6, '6'},    {SDLK_KP_7, '7'},    {SDLK_KP_8, '8'},
    {SDLK_KP_9, '9'},    {SDLK_KP_PERIOD, '.'}, {SDLK_KP_DIVIDE, '/'}, {SDLK_KP_MULTIPLY, '*'},
    {SDLK_KP_MINUS, '-'}, {SDLK_KP_PLUS, '+'}, {SDLK_KP_EQUALS, '='},
};

constexpr SDL_Keycode kModifierKeys[] = {
    SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL,   SDLK_LALT,       SDLK_RALT,
    SDLK_LGUI,   SDLK_RGUI,   SDLK_MODE,  SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK,
};

// Shifted characters of the unshifted ones, as on a US keyboard.
constexpr char kUnshifted[] = "1234567890-=[]\\;',./`";
// Matched to kUnshifted by position, so both strings must keep the same length and order: ';' at
// index 15 gives ':'.
constexpr char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";

int FunctionKeyNumber(SDL_Keycode key)
{
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 1 + int(key - SDLK_F1);
    // SDL's codes for F13 to F24 do not follow on from F12, so they need a range of their own: F14
    // gives 13 + 1 = 14.
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return 13 + int(key - SDLK_F13);
    return 0;
}

int PrintableCharacter(SDL_Keycode key, Uint16 modifiers)
{
    bool shift = (modifiers & KMOD_SHIFT) != 0;
    if (key >= 'a' && key <= 'z') {
        // Shift and Caps Lock cancel each other out for letters; Caps Lock leaves the other keys
        // alone.
        bool upper = shift != ((modifiers & KMOD_CAPS) != 0);
        return upper ? int(key) - 'a' + 'A' : int(key);
    }
    if (shift) {
        // strchr would match the terminating zero for key 0; the caller passes only 32 to 126.
        char const* unshifted = std::strchr(kUnshifted, int(key));
        if (unshifted)
            return kShifted[unshifted - kUnshifted];
    }
    return int(key);
}

}  // namespace

SysKey SysKeyFromSdl(SDL_Keycode key, Uint16 modifiers)
{
    SysKey result;
    for (SDL_Keycode modifier : kModifierKeys)
        if (key == modifier)
            result.modifierOnly = true;
    // Returns with character 0; ReadKey turns such a key into kOther.
    if (result.modifierOnly)
        return result;
    result.functionKey = FunctionKeyNumber(key);
    if (result.functionKey) {
        result.character = SysEvent::kFunctionKeyCharacter;
        return result;
    }
    for (KeyCharacter const& special : kSpecialKeys)
        if (special.key == key) {
            result.character = special.character;
            return result;
        }
    if (key >= 32 && key < 127)
        result.character = PrintableCharacter(key, modifiers);
    return result;
}
