// The butterfly bonus's wild-reels prize: overlays over the middle reels, then the whole-reel wild for one spin.
#include <gtest/gtest.h>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvtimer.h"
#include "engineturns.h"
#include "game/butterflybonus.h"
#include "game/options.h"

namespace {

// Each test sets ReelsWild and calls TriggerWildReels() itself, so the prize runs without a
// butterfly bonus being played. It then follows GameTimer, reelSet and the WildReels overlays
// through engine turns, spins or a layout change.
class WildReelsTest : public EngineTurnsTest {
protected:
    void SetUp() override
    {
        EngineTurnsTest::SetUp();
        // Written after the base set-up, so that nothing done there can replace it.
        Score[0] = 1000;
    }
    static bool AnyOverlayAlive()
    {
        // Asks IsChild rather than comparing with null, so an overlay already deleted counts as
        // gone even if its pointer stays in the array.
        for (CTVWindow* overlay : WildReels)
            if (IsChild(overlay))
                return true;
        return false;
    }
};

TEST_F(WildReelsTest, TheOverlaysStandInTheReelSetOverTheMiddleReelsUntilTheGameTimerResumes)
{
    ReelsWild = true;
    TriggerWildReels();
    EXPECT_FALSE(GameTimer->IsEnabled());
    const float width = reelSet->GetSymbolWidth();
    for (unsigned i = 1; i <= 3; ++i) {
        // The array starts at 0 but the first covered reel is reel 1, hence the shift by one.
        CTVWindow* overlay = WildReels[i - 1];
        ASSERT_TRUE(IsChild(overlay));
        EXPECT_EQ(overlay->GetParent(), reelSet);
        TRect rect = overlay->GetRect();
        // Two pixels stay free on each side of the reel: with a symbol width of 100, reel 2's
        // overlay runs from 202 to 298. Left edge and width are truncated separately, as
        // fractional symbol widths need.
        EXPECT_EQ(rect, TRect(int(float(i) * width + 2), 0, int(float(i) * width + 2) + int(width - 4),
                              int(reelSet->GetWindowHeight())));
    }
    Turns(992);
    EXPECT_FALSE(GameTimer->IsEnabled());
    Turns(32);
    EXPECT_TRUE(GameTimer->IsEnabled());
    EXPECT_TRUE(AnyOverlayAlive());
}

TEST_F(WildReelsTest, ThePrizesSpinStandsTheWholeReelWildOnTheMiddleReels)
{
    // In the base game the table has no whole-reel wild; in free games it has.
    for (bool freeGames : {false, true}) {
        SCOPED_TRACE(freeGames);
        if (freeGames)
            AddReelWildSymbol();
        ReelsWild = true;
        TriggerWildReels();
        Turns(1024);
        SpinClick();
        EXPECT_FALSE(ReelsWild);
        EXPECT_FALSE(AnyOverlayAlive());
        ASSERT_TRUE(TurnsUntil([] { return SpinEnabled() && !reelSet->Running(); }));
        for (unsigned reel = 1; reel <= 3; ++reel)
            for (unsigned row = 0; row < 3; ++row)
                EXPECT_EQ(reelSet->GetSymbolID(reel, row), unsigned(kReelWildSymbol)) << reel << " " << row;
        EXPECT_GT(Winnings, 0);

        // The next base-game spin takes the wild out of the table again.
        SpinClick();
        // Symbol ids start at 0, so a count equal to kReelWildSymbol means the highest id left is
        // the one below it.
        EXPECT_EQ(reelSet->GetSymbolCount(), unsigned(kReelWildSymbol));
        ASSERT_TRUE(TurnsUntil([] { return SpinEnabled() && !reelSet->Running(); }));
    }
}

TEST_F(WildReelsTest, TheSixByFourLayoutDeletesTheOverlays)
{
    ReelsWild = true;
    TriggerWildReels();
    Set6x4();
    EXPECT_TRUE(reelSet->GetChildren().empty());
    EXPECT_FALSE(AnyOverlayAlive());
}

}  // namespace
