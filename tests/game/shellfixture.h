// The shell's world: a platform, the GL frame, a root screen, the engine's own loop turns over a clock the test moves,
// and the player's input as the platform delivers it.
#pragma once

#include <gtest/gtest.h>

#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/keyevents.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/screen.h"
#include "core/windowmanager.h"
#include "support/events.h"
#include "support/faketime.h"
#include "support/glscreen.h"
#include "support/soundplatform.h"
#include "game/gamescreen.h"
#include "game/gamestate.h"

class ShellTest : public GLScreenTest {
protected:
    void SetUp() override
    {
        GLScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ResetGameState();
        playGeneralSounds[0] = playScatterLand[0] = playWinMusic[0] = false;
        SetMachineRandSource([this] { return mSeed = mSeed * 1664525u + 1013904223u; });
        mManager = new TWindowManager;
        mManager->SetScreen(new TScreen);
        EmptyGlobalEvents();
        ClearKeyEvents();
        GetEngineClock()->Reset();
        GetEngineClock()->Start();
        Turn(TEvent::kActivate, 1);
        // The engine's 1-ms timer that counts down the global events, as its start-up adopts it.
        auto* globalTimer = new CTVTimer;
        mManager->GetScreen()->AdoptChild(globalTimer, true);
        globalTimer->SetOnTickEvent(OnGlobalTimer);
        globalTimer->SetInterval(1);
    }
    void TearDown() override
    {
        if (IsPaused())
            Pause();
        DestroyGameScreen();
        EmptyGlobalEvents();
        ClearKeyEvents();
        delete mManager;
        GetEngineClock()->Pause();
        SetMachineRandSource(nullptr);
        GLScreenTest::TearDown();
    }

    static void Turn(int type, int code = 0, int x = 0, int y = 0)
    {
        RunEngineTurn(nullptr, EventOf(type, code, x, y));
    }
    // Idle turns over `ms` ms: animation, timers, global events and drawing. Animations catch up on the
    // 16-ms steps between two turns, so a turn every 48 ms draws a third of the frames to the same end.
    void Run(unsigned ms, unsigned step = 48)
    {
        for (unsigned passed = 0; passed < ms; passed += step) {
            mTime.Advance(step);
            Turn(TEvent::kIdle);
        }
    }
    void Click(int x, int y)
    {
        Turn(TEvent::kMouseMove, 0, x, y);
        Turn(TEvent::kMouseDown, 0, x, y);
        Turn(TEvent::kMouseUp, 0, x, y);
        Run(32);
    }
    void Key(int code)
    {
        Turn(TEvent::kKeyDown, code);
        Turn(TEvent::kKeyUp, code);
    }

    static CTVWindow* FindWindow(TWindow* under, char const* name)
    {
        for (TWindow* child : under->GetChildren()) {
            auto* window = child->GetCast<CTVWindow>();
            if (window && window->GetWindowName() == str(name))
                return window;
            if (CTVWindow* found = FindWindow(child, name))
                return found;
        }
        return nullptr;
    }
    CTVWindow* Named(char const* name) const { return FindWindow(mManager->GetScreen(), name); }
    template <class T>
    static unsigned CountUnder(TWindow* under)
    {
        unsigned n = 0;
        for (TWindow* child : under->GetChildren())
            n += (child->GetCast<T>() ? 1 : 0) + CountUnder<T>(child);
        return n;
    }

    SoundPlatform mPlatform;
    FakeTime mTime{1000};
    TWindowManager* mManager = nullptr;
    uint32_t mSeed = 12345;
};
