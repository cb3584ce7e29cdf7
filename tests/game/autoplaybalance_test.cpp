// Long autoplay runs on each layout, ultra-fast, with whatever free games and bonuses the reels
// bring: every cent that leaves or reaches the score is the bet or the win the meter showed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Torvane/machine/ctvcounter.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/effectdialog.h"
#include "bonusflowfixture.h"
#include "game/coconutbonus.h"
#include "game/jackpotbonus.h"
#include "Torvane/runtime/sliceddialog.h"
#include "Torvane/runtime/tiledialog.h"

namespace {

int64_t Cents(double amount)
{
    return std::llround(amount * 100);
}

bool WholeCents(double amount)
{
    return std::fabs(amount * 100 - std::round(amount * 100)) < 1e-6;
}

double Credits()
{
    return Score[0] + BankBalance[0];
}

class AutoplayBalanceTest : public BonusFlowTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void UseLayout(unsigned layout)
    {
        reelCount[0] = layout;
        DestroyGameScreen();
        ShowGameScreen();
        ultraFastMode[0] = true;
        autoplayOffAfterFeature[0] = false;
        FeatureTimerInterval[0] = 1;
    }

    // What one run saw, turn by turn.
    struct Run {
        uint32_t spins = 0;
        uint32_t paidSpins = 0;
        uint32_t butterflies = 0;
        uint32_t coconuts = 0;
        uint32_t jackpots = 0;
        int64_t stakes = 0;
        int64_t paid = 0;
    };

    static bool CapturePending(TWindow* under)
    {
        for (TWindow* child : under->GetChildren()) {
            auto* effect = dynamic_cast<CTVEffectDialog*>(child);
            if ((effect && effect->IsCapturePending()) || CapturePending(child))
                return true;
        }
        return false;
    }
    // A frame is drawn only where a transition starts: its pictures are taken from the drawn frame.
    // The windows, timers and global events run on every turn all the same.
    void TurnDrawingOnlyCaptures(unsigned turn)
    {
        mManager->SetDrawingDisabled(!CapturePending(mManager->GetScreen()));
        if (turn == 0)
            AutoplayClick();
        else
            Turn();
    }

    // Autoplay until `spins` spins have started. A turn that moves the credits is one paid spin:
    // it takes the bet and banks the win the meter showed when the turn began, to the cent.
    Run PlayAutoplay(uint32_t spins)
    {
        Run run;
        const int64_t bet = Cents(BetAmount[0]);
        bool inButterfly = false, inCoconut = false, inJackpot = false;
        for (unsigned turn = 0; turn < 40 * spins && GamesPlayed[0] < spins; ++turn) {
            const int64_t before = Cents(Credits());
            const int64_t shown = WinningsCounter->GetTargetCents();
            TurnDrawingOnlyCaptures(turn);
            const int64_t moved = Cents(Credits()) - before;
            if (moved != 0) {
                EXPECT_EQ(moved, shown - bet) << "turn " << turn;
                run.stakes += bet;
                run.paid += shown;
                ++run.paidSpins;
            }
            EXPECT_TRUE(WholeCents(Score[0]) && WholeCents(BankBalance[0]))
                << "turn " << turn << ": " << Score[0] << " " << BankBalance[0];
            run.butterflies += !inButterfly && IsChild(ButterflyDialog);
            run.coconuts += !inCoconut && IsChild(CoconutDialog);
            run.jackpots += !inJackpot && IsChild(JackpotDialog);
            inButterfly = IsChild(ButterflyDialog);
            inCoconut = IsChild(CoconutDialog);
            inJackpot = IsChild(JackpotDialog);
        }
        run.spins = GamesPlayed[0];
        return run;
    }
};

TEST_P(AutoplayBalanceTest, TwoThousandSpinsEndBalancedToTheCent)
{
    const unsigned layout = GetParam();
    UseLayout(layout);
    const int64_t start = Cents(Credits());
    const Run run = PlayAutoplay(2000);
    ASSERT_GE(run.spins, 2000u);
    EXPECT_EQ(Cents(Credits()), start - run.stakes + run.paid);
    EXPECT_GT(FeaturesPlayed[0], 0u);
    EXPECT_GT(run.butterflies, 0u);
    std::printf("layout %u: %u spins, %u paid, %u free-games rounds, %u butterfly, %u coconut, %u jackpot\n", layout,
                run.spins, run.paidSpins, FeaturesPlayed[0], run.butterflies, run.coconuts, run.jackpots);
}

// Five reels, six reels of three rows, six reels of four rows.
INSTANTIATE_TEST_SUITE_P(Layouts, AutoplayBalanceTest, ::testing::Values(5u, 6u, 7u));

}  // namespace
