// Shortcuts: the two tables, exact modifier match, replacement and removal.
#include "Torvane/runtime/keyevents.h"

#include <gtest/gtest.h>

#include <string>

#include "support/events.h"

namespace {

// Registers callbacks that each append a letter, sends made-up key events and compares the string
// that results. The last argument of registration picks one of two tables, and the flag given to
// HandleKeyEvent picks the table to search. The tables outlive a test, so each test clears them
// and the string first.
std::string calls;
void Up() { calls += "u"; }
void Down() { calls += "d"; }
void Other() { calls += "o"; }

TEvent Key(int code, int modifiers)
{
    return EventOf(TEvent::kKeyDown, code, 0, 0, modifiers);
}

TEST(KeyEvents, FireOnTheirTableWithExactlyTheirFlags)
{
    ClearKeyEvents();
    calls.clear();
    RegisterKeyEvent(Up, 'P', 0, nullptr, false);
    RegisterKeyEvent(Down, 'P', 1, nullptr, true);
    RegisterKeyEvent(Down, char(112), 0, nullptr, true);
    struct Case {
        int code, modifiers;
        bool keyDown;
        char const* calls;
    } cases[] = {
        {'P', 0, false, "u"}, {'P', 1, false, ""}, {'P', 0, true, ""},  {'P', 1, true, "d"},
        {'P', 3, true, ""},   {'Q', 0, false, ""}, {112, 0, true, "d"}, {112, 0, false, ""},
    };
    for (Case const& c : cases) {
        calls.clear();
        HandleKeyEvent(Key(c.code, c.modifiers), c.keyDown);
        EXPECT_EQ(calls, c.calls) << c.code << " " << c.modifiers << " " << c.keyDown;
    }
}

TEST(KeyEvents, ReplaceUnregisterAndClear)
{
    ClearKeyEvents();
    calls.clear();
    RegisterKeyEvent(Up, 'A', 0, nullptr, true);
    RegisterKeyEvent(Other, 'A', 0, nullptr, true);
    HandleKeyEvent(Key('A', 0), true);
    EXPECT_EQ(calls, "o");
    UnregisterKeyEvent('A', true);
    UnregisterKeyEvent('Z', false);
    HandleKeyEvent(Key('A', 0), true);
    // The string is not cleared after the first event, so an unchanged "o" shows that the removed
    // key added nothing.
    EXPECT_EQ(calls, "o");
    RegisterKeyEvent(Up, 'B', 0, nullptr, false);
    ClearKeyEvents();
    HandleKeyEvent(Key('B', 0), false);
    EXPECT_EQ(calls, "o");
}

}  // namespace
