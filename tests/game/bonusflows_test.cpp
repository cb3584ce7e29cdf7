// Each bonus played through the engine's own turns: from butterflies landing on the reels to the
// return to the game screen, with the prize paid.
#include "Torvane/machine/ctvcounter.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/sliceddialog.h"
#include "Torvane/runtime/tiledialog.h"
#include "bonusflowfixture.h"
#include "game/coconutbonus.h"
#include "game/jackpotbonus.h"

namespace {

TEST_F(BonusFlowTest, TheButterflyZoomsDealsAndPaysThePairedPrize)
{
    Winnings = 0;
    ASSERT_TRUE(DealButterflyPrize(3));
    Winnings = 6.08f;  // a line win beside the butterflies
    ASSERT_TRUE(RunUntil(CardsArmed, 5000));
    Click(86 + 50, 153 + 50);
    EXPECT_EQ(ButterflyRevealers[0]->GetHotspotCount(), 0u);
    ASSERT_TRUE(RunUntil([] { return CanSelectRevealer; }, 5000));
    EXPECT_EQ(BonusAwarded[3], 1);
    ASSERT_TRUE(RunUntil(BackInTheGame, 20000));
    EXPECT_FLOAT_EQ(Winnings, 12.16f);
    const double score = Score[0];
    SpinClick();
    EXPECT_NEAR(Score[0], score + 12.16 - mStake, 1e-4);
}

TEST_F(BonusFlowTest, TheCoconutPrizeRacesTheMonkeysAndStartsTheGamesWon)
{
    ASSERT_TRUE(DealButterflyPrize(4));
    // The player stays idle: the autoplay turns the cards, backs a monkey and the cards expire.
    ASSERT_TRUE(RunUntil([] { return IsChild(CoconutDialog); }, 20000));
    ASSERT_TRUE(RunUntil([] { return IsChild(CFHelp); }, 5000));
    EXPECT_FALSE(IsChild(ButterflyDialog));
    ASSERT_TRUE(RunUntil([] { return IsChild(MonkeyArrow); }, 10000));
    ASSERT_TRUE(RunUntil([] { return IsChild(CFWin); }, 30000));
    const float won = RemainingSpins;
    EXPECT_GE(won, 5);
    ASSERT_TRUE(RunUntil([] { return FeatureActive; }, 10000));
    EXPECT_FALSE(IsChild(CoconutDialog));
    EXPECT_FLOAT_EQ(RemainingSpins + float(reelSet->Running()), won);
}

TEST_F(BonusFlowTest, TheJackpotPrizeIsRacedDownAndPaysTheJungleJackpot)
{
    JungleJackpot = 12345.5;
    ASSERT_TRUE(DealButterflyPrize(5));
    Winnings = 6.08f;
    ASSERT_TRUE(RunUntil([] { return IsChild(JackpotDialog); }, 20000));
    EXPECT_STREQ(JackpotTimerLabel->GetCaption(), "35 seconds");
    ASSERT_TRUE(RunUntil([] { return IsChild(JackpotHelp); }, 10000));
    EXPECT_EQ(currentBoulder, kBoulders);
    EXPECT_FALSE(IsChild(ButterflyDialog));
    ASSERT_TRUE(RunUntil([] { return TimeLeft < 35000; }, 10000));
    EXPECT_STREQ(JackpotTimerLabel->GetCaption(), "34 seconds");
    // Steered down past the boulders: a few pixels above the bottom edge, the down arrow held.
    MonkeyPosition.y = 480;
    RunEngineTurn(nullptr, EventOf(TEvent::kMouseMove, 0, 721, 569));
    RunEngineTurn(nullptr, EventOf(TEvent::kMouseDown, 0, 721, 569));
    ASSERT_TRUE(RunUntil([] { return IsChild(WonAmount); }, 5000));
    RunEngineTurn(nullptr, EventOf(TEvent::kMouseUp, 0, 721, 569));
    EXPECT_FLOAT_EQ(Winnings, 6.08f + 12345.5f);
    EXPECT_EQ(JungleJackpot, 10000);
    ASSERT_TRUE(RunUntil(BackInTheGame, 60000));
    EXPECT_FALSE(IsChild(JackpotDialog));
    EXPECT_FLOAT_EQ(Winnings, 6.08f + 12345.5f);
}

}  // namespace
