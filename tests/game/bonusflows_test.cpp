// Each bonus played through the engine's own turns: from butterflies landing on the reels to the
// return to the game screen, with the prize paid.
#include "bonusflowfixture.h"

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
}

}  // namespace
