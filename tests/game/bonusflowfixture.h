// The game as it runs: the generated pictures on a GL frame, the game screen under the root, the engine's
// 1-ms global timer, and the engine's own loop turns on a clock the test moves.
#pragma once

#include <functional>
#include <string>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "engineparts.h"
#include "files/file.h"
#include "game/butterflybonus.h"
#include "game/features.h"
#include "game/gamescreen.h"
#include "game/gamestate.h"
#include "game/menu.h"
#include "game/pays.h"
#include "game/spin.h"
#include "support/events.h"
#include "support/faketime.h"
#include "support/glscreen.h"
#include "support/soundplatform.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

class BonusFlowTest : public GLScreenTest {
protected:
    static constexpr unsigned kButterfly = 12;
    static constexpr unsigned kTurnMs = 320;

    void SetUp() override
    {
        GLScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ScanAssets();
        LoadAtlas("atlas.xml");
        EmptyGlobalEvents();
        ResetGameState();
        SetMachineRandSource([this] { return NextSeededDraw(mSeed); });
        playGeneralSounds[0] = playScatterLand[0] = playWinMusic[0] = false;
        FeatureTimerInterval[0] = 3;
        mManager = new TWindowManager;
        mManager->SetScreen(new TScreen);
        GetEngineClock()->Reset();
        GetEngineClock()->Start();
        // The engine's 1-ms timer that counts down the global events, adopted as its start-up does:
        // outside the engine's own windows, so no return to the menu takes it away.
        StartGlobalTimer(mManager->GetScreen());
        RunEngineTurn(nullptr, EventOf(TEvent::kActivate, 1));
        InitializeMainMenu();
        ASSERT_TRUE(RunUntil(MainMenuShown, 10000));
        if (!mPlayFromMenu)
            return;
        PlayClick();
        ASSERT_TRUE(RunUntil(GameReady, 10000));
    }
    void TearDown() override
    {
        DestroyGameScreen();
        EmptyGlobalEvents();
        ClearKeyEvents();
        delete mManager;
        // The manager took every window with it: no next test's window made at a freed address passes
        // for one the game still points at.
        ForgetGameWindows();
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
    // once a turn, which is what a bonus's screen captures need and what costs the time here.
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
    // A press and release of the mouse at a design point, as the platform reports them.
    void Click(int x, int y)
    {
        RunEngineTurn(nullptr, EventOf(TEvent::kMouseMove, 0, x, y));
        RunEngineTurn(nullptr, EventOf(TEvent::kMouseDown, 0, x, y));
        Turn();
        RunEngineTurn(nullptr, EventOf(TEvent::kMouseUp, 0, x, y));
        Turn();
    }
    // Presses Spin and makes reels 0 to 2 land on butterflies, whatever the stops: a bonus trigger on
    // every layout.
    void SpinIntoButterflies()
    {
        const double before = Score[0];
        SpinClick();
        mStake = before - Score[0];
        for (unsigned reel = 0; reel < 3; ++reel)
            for (unsigned row = 0; row < reelSet->GetReelHeight(); ++row)
                reelSet->SetReelItem(reel, row, kButterfly);
    }
    // Spins into the butterfly bonus and waits for the dealt cards; every card then hides `kind`.
    bool DealButterflyPrize(uint8_t kind)
    {
        SpinIntoButterflies();
        if (!RunUntil([] { return IsChild(ButterflyRevealers[kButterflyCards - 1]); }, 20000))
            return false;
        for (uint8_t& hidden : RevealerBonuses)
            hidden = kind;
        return true;
    }
    static bool CardsArmed()
    {
        return IsChild(ButterflyRevealers[0]) && ButterflyRevealers[0]->GetHotspotCount() == 1;
    }
    // The game screen up and waiting for a spin.
    static bool GameReady()
    {
        return !MainMenuShown() && IsChild(reelSet) && IsChild(GameTimer) && GameTimer->IsEnabled() && SpinEnabled();
    }
    static bool BackInTheGame()
    {
        return !IsChild(ButterflyDialog) && IsChild(GameTimer) && GameTimer->IsEnabled();
    }

    SoundPlatform mPlatform;
    FakeTime mTime{1000};
    TWindowManager* mManager = nullptr;
    uint32_t mSeed = 12345;
    bool mPlayFromMenu = true;  // false: the test starts on the menu
    double mStake = 0;  // what the spin into the bonus took from the score
};
