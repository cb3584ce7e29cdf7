// The two shortcut tables, key down and key up.
#include "Torvane/runtime/keyevents.h"

#include <map>

namespace {

// Keeps one callback per key for key down and another for key up, and runs it when the modifiers
// match exactly. Registering a key again replaces its callback and flags.
struct KeyEvent {
    void (*callback)() = nullptr;
    unsigned flags = 0;
    CTVWindow* owner = nullptr;
};

std::map<char, KeyEvent> KeyEvents;
std::map<char, KeyEvent> KeyDownEvents;

std::map<char, KeyEvent>& Table(bool keyDown) { return keyDown ? KeyDownEvents : KeyEvents; }

}  // namespace

void RegisterKeyEvent(void (*cb)(), char key, unsigned flags, CTVWindow*, bool keyDown)
{
    Table(keyDown)[key] = KeyEvent{cb, flags, nullptr};
}

// The entry stays, or is created, with a null callback, which HandleKeyEvent checks for.
void UnregisterKeyEvent(char key, bool keyDown) { Table(keyDown)[key].callback = nullptr; }

void ClearKeyEvents()
{
    KeyEvents.clear();
    KeyDownEvents.clear();
}

void HandleKeyEvent(TEvent event, bool keyDown)
{
    const char key = char(event.mCode);
    std::map<char, KeyEvent> const& table = Table(keyDown);
    auto entry = table.find(key);
    if (entry == table.end())
        return;
    if (entry->second.callback && unsigned(event.mModifiers) == entry->second.flags)
        entry->second.callback();
}
