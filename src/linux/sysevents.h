// The system's input events, read from SDL and handed up in a form of our own.
#pragma once

#include <cstdint>

// One system event, already reduced to what the platform's translation needs.
struct SysEvent {
    enum EKind {
        kNothing,
        kKeyDown,
        kKeyUp,
        kText,
        kButtonDown,
        kButtonUp,
        kMotion,
        kWheel,
        kEnter,
        kLeave,
        kFocusGained,
        kFocusLost,
        kMinimized,
        kRestored,
        kResized,
        kExposed,
        kDisplayChanged,
        kClose,
        kQuit,
        kOther,
    };

    // The character of a function key, as the keyboard reports it.
    static constexpr int kFunctionKeyCharacter = 16;

    EKind kind = kNothing;
    // Keys: the character the key types (ASCII, 0 for none), or kFunctionKeyCharacter.
    // Text: the first UTF-16 unit of the typed text.
    int character = 0;
    // Key downs: the first UTF-16 unit of the text the key typed, 0 when it typed none.
    int text = 0;
    // Keys: 1 for F1 and so on, 0 for any other key.
    int functionKey = 0;
    // Buttons: 1 left, 2 second (right), 3 third (middle), higher for further buttons.
    int button = 0;
    // Mouse events: the position in frame pixels.
    int x = 0;
    int y = 0;
    // Wheel: the amounts moved on each axis.
    int wheelX = 0;
    int wheelY = 0;
    // The modifier keys (1 Shift, 2 Control, 4 Alt): a key's own, held when it was pressed, since
    // the live state may already be past it; the live state for every other event.
    int32_t modifiers = 0;
};

// Starts the event system and turns SIGINT and SIGTERM into quit requests. False when SDL fails.
bool SysEventsStart();
// Closes the window, stops the event system and gives the signals their previous handlers.
void SysEventsStop();
// Waits up to timeoutMs for one event. False when none came. Runs of mouse motion
// at the head of the queue are taken as one motion to the last position.
bool SysWaitEvent(SysEvent* event, int timeoutMs);
// True once for each SIGINT or SIGTERM received since the last call.
bool SysTakeQuitSignal();
// The live modifier keys: 1 Shift, 2 Control, 4 Alt.
int32_t SysModifiers();
