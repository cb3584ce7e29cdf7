// The game under the engine's own loop from its real loading on, with the end of a run as the engine
// gives it: the windows, the game's unloading, then the engine's tables.
#pragma once

#include <functional>

#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/soundid.h"
#include "enginegamefixture.h"

class MenuFlowTest : public EngineGameTest {
protected:
    // Turns five animation steps apart: each turn draws a frame, the costly part here.
    static constexpr unsigned kTurn = 5 * kTurnMs;

    void SetUp() override
    {
        EngineGameTest::SetUp();
        if (HasFatalFailure())
            return;
        playGeneralSounds[CurrentPlayerID] = false;
        ClearKeyEvents();
    }

    // No picture or sound of the run outlives the renderer and the platform.
    void TearDown() override
    {
        if (IsPaused())
            Pause();
        GetRootWindow()->DestroyAllChildren();
        UnloadingProc();
        ReleaseAtlas();
        StopAllMusic();
        StopAllSounds();
        ReleaseSoundIds();
        EngineGameTest::TearDown();
    }

    // Idle turns until `done` holds; the milliseconds that took, or `limit` when it never did.
    unsigned TimeUntil(std::function<bool()> const& done, unsigned limit = 20000, unsigned step = kTurn)
    {
        for (unsigned passed = 0; passed < limit; passed += step) {
            if (done())
                return passed;
            Run(step, step);
        }
        return limit;
    }

    // Two moves, so a button sees the pointer over it.
    void Hover(int x, int y)
    {
        Turn(TEvent::kMouseMove, 0, x - 1, y - 1);
        Turn(TEvent::kMouseMove, 0, x, y);
        Run(kTurn, kTurn);
    }

    static void PressFunctionKey(int code) { Turn(TEvent::kKeyDown, code); }

    static unsigned CountNamed(char const* name) { return unsigned(WindowsNamed<CTVWindow>(name).size()); }
};
