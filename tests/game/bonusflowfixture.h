// The game as it runs, on the game screen that Play grew out of the menu, and the ways into its bonuses.
#pragma once

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "game/butterflybonus.h"
#include "game/features.h"
#include "game/pays.h"
#include "game/spin.h"
#include "flowfixture.h"

class BonusFlowTest : public FlowTest {
protected:
    static constexpr unsigned kButterfly = 12;

    void SetUp() override
    {
        FlowTest::SetUp();
        if (HasFatalFailure())
            return;
        PlayClick();
        ASSERT_TRUE(RunUntil(InTheGame, 10000));
        ResetActivityTimer();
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
    // The game screen has grown out of the menu.
    static bool InTheGame() { return IsChild(GameTimer) && !MainMenuShown(); }
    static bool BackInTheGame()
    {
        return !IsChild(ButterflyDialog) && IsChild(GameTimer) && GameTimer->IsEnabled();
    }

    double mStake = 0;  // what the spin into the bonus took from the score
};
