// What the game's engine fixtures share: the fixed-seed draws, the engine's 1-ms global timer,
// keys as the platform reports them and the engine windows found by name.
#pragma once

#include <cstdint>

#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/globalevents.h"
#include "core/event.h"
#include "support/events.h"
#include "windows/window.h"

// The next draw of a fixed-seed sequence, so every run deals the same reels and cards.
inline uint32_t NextSeededDraw(uint32_t& seed)
{
    return seed = seed * 1664525u + 1013904223u;
}

// The engine's 1-ms timer that counts down the global events, adopted under `parent` as the
// engine's start adopts it.
inline void StartGlobalTimer(TWindow* parent)
{
    auto* globalTimer = new CTVTimer;
    parent->AdoptChild(globalTimer, true);
    globalTimer->SetOnTickEvent(OnGlobalTimer);
    globalTimer->SetInterval(1);
}

// A key pressed and released, as the platform reports it.
inline void PressAndReleaseKey(int code)
{
    RunEngineTurn(nullptr, EventOf(TEvent::kKeyDown, code));
    RunEngineTurn(nullptr, EventOf(TEvent::kKeyUp, code));
}

// The first engine window of that name anywhere under `under` (a modal one sits in its trap), or null.
inline CTVWindow* FindNamedWindow(TWindow* under, char const* name)
{
    for (TWindow* child : under->GetChildren()) {
        auto* window = child->GetCast<CTVWindow>();
        if (window && window->GetWindowName() == str(name))
            return window;
        if (CTVWindow* found = FindNamedWindow(child, name))
            return found;
    }
    return nullptr;
}
