// The game screen run by the engine's own loop turns: idle events reach the window manager, so window
// animations, engine timers, the 1-ms global timer and its events all run on the test's clock.
#pragma once

#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "core/event.h"
#include "engineparts.h"
#include "gamefixture.h"
#include "support/events.h"

class EngineTurnsTest : public GameTest {
protected:
    void SetUp() override
    {
        EmptyGlobalEvents();
        GameTest::SetUp();
        RunEngineTurn(nullptr, EventOf(TEvent::kActivate, 1));
        StartGlobalTimer(GetRootWindow());
    }
    void TearDown() override
    {
        GameTest::TearDown();
        EmptyGlobalEvents();
        ClearKeyEvents();
    }
    // Idle turns of the main loop every 16 ms over `ms` ms.
    void Turns(unsigned ms)
    {
        for (unsigned passed = 0; passed < ms; passed += 16) {
            mTime.Advance(16);
            RunEngineTurn(nullptr, EventOf(TEvent::kIdle));
        }
    }
    // Turns until the condition holds, at most `ms` ms; whether it held.
    template <class Condition>
    bool TurnsUntil(Condition done, unsigned ms = 60000)
    {
        for (unsigned passed = 0; passed < ms && !done(); passed += 16)
            Turns(16);
        return done();
    }
};
