// The paytable on the game screen: the symbols it shows and the rules its picture states.
#include <gtest/gtest.h>

#include "game/assetmanifest.h"
#include "game/options.h"
#include "gamefixture.h"

namespace {

// The picture says how many bananas or butterflies start their feature; the reels must agree on
// every layout.
TEST_F(GameTest, ThePaytablesTriggerCountsAreTheGames)
{
    const struct {
        void (*layout)();
        int needed;
    } layouts[] = {
        {Set5Reels, manifest::kSpecialsToStart},
        {Set6Reels, manifest::kSpecialsToStart},
        {Set6x4, manifest::kSpecialsToStartOnFourRows},
    };
    for (auto const& l : layouts) {
        l.layout();
        SCOPED_TRACE(reelCount[CurrentPlayerID]);
        for (int count : {l.needed - 1, l.needed}) {
            ActivateFeature = ActivateButterflyFeature = false;
            float pay = 0;
            ButterflyFeatureCallback(unsigned(count), pay);
            Symbol6FeatureCallback(unsigned(count), pay);
            EXPECT_EQ(ActivateButterflyFeature, count == l.needed) << count;
            EXPECT_EQ(ActivateFeature, count == l.needed) << count;
        }
    }
    ActivateFeature = ActivateButterflyFeature = false;
}

}  // namespace
