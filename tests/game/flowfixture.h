// The game as it runs: the generated pictures on a GL frame, the menu under the root, the engine's 1-ms
// global timer, and the engine's own loop turns on a clock the test moves.
#pragma once

#include <functional>
#include <string>

#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "core/clock.h"
#include "core/file.h"
#include "core/screen.h"
#include "core/windowmanager.h"
#include "game/gamescreen.h"
#include "game/gamestate.h"
#include "game/menu.h"
#include "support/events.h"
#include "support/faketime.h"
#include "support/glscreen.h"
#include "support/soundplatform.h"

class FlowTest : public GLScreenTest {
protected:
    static constexpr unsigned kTurnMs = 160;

    void SetUp() override
    {
        GLScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ScanAssets();
        LoadAtlas("atlas.xml");
        EmptyGlobalEvents();
        ResetGameState();
        SetMachineRandSource([this] { return mSeed = mSeed * 1664525u + 1013904223u; });
        playGeneralSounds[0] = playScatterLand[0] = playWinMusic[0] = false;
        FeatureTimerInterval[0] = 3;
        mManager = new TWindowManager;
        mManager->SetScreen(new TScreen);
        GetEngineClock()->Reset();
        GetEngineClock()->Start();
        // Adopted as the engine's start-up does, by the root itself, so a return to the menu keeps it.
        auto* globalTimer = new CTVTimer;
        mManager->GetScreen()->AdoptChild(globalTimer, true);
        globalTimer->SetOnTickEvent(OnGlobalTimer);
        globalTimer->SetInterval(1);
        RunEngineTurn(nullptr, EventOf(TEvent::kActivate, 1));
        InitializeMainMenu();
        ResetActivityTimer();
    }
    void TearDown() override
    {
        if (IsPaused())
            Pause();
        DestroyGameScreen();
        EmptyGlobalEvents();
        ClearKeyEvents();
        delete mManager;
        ReleaseAtlas();
        GetEngineClock()->Pause();
        SetMachineRandSource(nullptr);
        GLScreenTest::TearDown();
    }

    // The generated assets under the names the game asks for, as the program's own scan gives them.
    static void ScanAssets()
    {
        const std::string assets = std::string(CANOPY_BINARY_DIR) + "/assets";
        TFile::ScanFolderForResources(assets.c_str(), ".");
        for (char const* folder : {"atlas", "fonts", "graphics", "music", "resources", "sounds"})
            TFile::ScanFolderForResources((assets + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
    }
    // One turn of the engine's loop `kTurnMs` later, with nothing but time passing. Windows, timers
    // and global events catch up on the time as they do after a slow frame; the screen is drawn
    // once a turn, which is what the screens' captures need and what costs the time here.
    void Turn()
    {
        mTime.Advance(kTurnMs);
        RunEngineTurn(nullptr, EventOf(TEvent::kIdle));
    }
    // Turns until the condition holds; false when it has not after `ms` of game time.
    bool RunUntil(std::function<bool()> const& done, unsigned ms)
    {
        for (unsigned passed = 0; passed < ms; passed += kTurnMs) {
            if (done())
                return true;
            Turn();
        }
        return done();
    }
    void Run(unsigned ms)
    {
        RunUntil([] { return false; }, ms);
    }
    // A press and release of the mouse at a design point, as the platform reports them.
    void Click(int x, int y)
    {
        RunEngineTurn(nullptr, EventOf(TEvent::kMouseMove, 0, x, y));
        RunEngineTurn(nullptr, EventOf(TEvent::kMouseDown, 0, x, y));
        Turn();
        RunEngineTurn(nullptr, EventOf(TEvent::kMouseUp, 0, x, y));
        Turn();
    }
    // The game screen has grown out of the menu.
    static bool InTheGame() { return IsChild(GameTimer) && !MainMenuShown(); }

    SoundPlatform mPlatform;
    FakeTime mTime{1000};
    TWindowManager* mManager = nullptr;
    uint32_t mSeed = 12345;
};
