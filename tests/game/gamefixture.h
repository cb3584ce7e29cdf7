// A game screen on a fresh profile, a fixed draw source and a clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Torvane/machine/ctvcounter.h"
#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/globalevents.h"
#include "core/clock.h"
#include "engineparts.h"
#include "game/features.h"
#include "game/gamescreen.h"
#include "game/gamestate.h"
#include "game/menu.h"
#include "game/pays.h"
#include "game/spin.h"
#include "support/faketime.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        SetMachineRandSource([this] { return NextSeededDraw(mSeed); });
        playGeneralSounds[0] = playScatterLand[0] = playWinMusic[0] = false;
        mManager = new TWindowManager;
        mManager->SetScreen(new TScreen);
        GetEngineClock()->Reset();
        GetEngineClock()->Start();
        EnterGameScreen();
    }
    void TearDown() override
    {
        DestroyGameScreen();
        delete mManager;
        // The manager took every window with it: the game forgets its pointers as a return to the menu
        // does, so no next test's window that takes a freed address passes for one of them.
        ForgetGameWindows();
        GetEngineClock()->Pause();
        SetMachineRandSource(nullptr);
    }
    // The menu, then the game screen as Play leaves it; the menu's logo drop never ends here. The
    // game screen's reels take the draws from the start of the sequence, whatever the menu drew.
    void EnterGameScreen()
    {
        InitializeMainMenu();
        EmptyGlobalEvents();
        mSeed = kSeed;
        ShowGameScreen();
    }
    // Rows from the top; each a list of symbol indices, one per reel.
    void Show(std::vector<std::vector<unsigned>> const& rows)
    {
        const unsigned visible = unsigned(rows.size());
        for (unsigned r = 0; r < visible; ++r)
            for (unsigned reel = 0; reel < rows[r].size(); ++reel)
                reelSet->SetReelItem(reel, visible - 1 - r, rows[r][reel]);
    }
    // Evaluates what the reels show and pays it, as the reel set does when they come to rest.
    void Evaluate()
    {
        reelSet->CheckValidPaylines();
        PaylineCheck();
    }
    // One 16-ms turn as the engine runs it: the reel set, the credit meter, then the game timer.
    void Step()
    {
        mTime.Advance(16);
        reelSet->StepSpin();
        WinningsCounter->StepCount();
        GameTimerTick();
    }
    // Runs turns until the spin has been paid and the buttons are back, or the turns run out.
    void RunUntilReady(unsigned turns = 2000)
    {
        for (unsigned i = 0; i < turns && !(SpinEnabled() && !reelSet->Running()); ++i)
            Step();
    }

    FakeTime mTime{1000};
    TWindowManager* mManager = nullptr;
    static constexpr uint32_t kSeed = 12345;
    uint32_t mSeed = kSeed;
};
