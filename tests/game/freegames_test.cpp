// The free games: the spins the scatters award, the round's start, doubled pays, retriggers and the end.
#include <gtest/gtest.h>

#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/identity.h"
#include "game/butterflybonus.h"
#include "game/features.h"
#include "game/freegames.h"
#include "gamefixture.h"

namespace {

class FreeGamesTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Feature = FeatureView();
    }
    // The engine window of that name under the root (a modal one sits in its trap), or null.
    static CTVWindow* FindWindow(TWindow* under, char const* name)
    {
        for (TWindow* child : under->GetChildren()) {
            auto* window = dynamic_cast<CTVWindow*>(child);
            if (window && window->GetWindowName() == str(name))
                return window;
            if (CTVWindow* found = FindWindow(child, name))
                return found;
        }
        return nullptr;
    }
    CTVWindow* RootWindow(char const* name) const { return FindWindow(mManager->GetScreen(), name); }
    void Tick(unsigned turns)
    {
        for (unsigned i = 0; i < turns; ++i) {
            Step();
        }
    }
    // The scatter pass of a spin that showed three scatters.
    static void ThreeScatters()
    {
        float pay = 0;
        Symbol6FeatureCallback(3, pay);
    }
    // A round awarded by the coconut bonus, started by the next tick: no picture, the first spin at once.
    void StartCoconutGames(float spins)
    {
        CoconutGames = true;
        ActivateFeature = true;
        RemainingSpins = spins;
        GameTimerTick();
    }
    // A butterfly bonus that lands during the round stops the game tick; it is left at once, unplayed.
    void LeaveButterflyBonus()
    {
        DestroyGameWindow(&ButterflyDialog);
        mManager->ClearDestroyedWindows();
        ActivateTheGameTimer();
    }
    // Game timer turns until the round has ended, or the turns run out.
    void PlayOutRound(unsigned turns = 100000)
    {
        for (unsigned i = 0; i < turns && (FeatureActive || ActivateFeature); ++i) {
            if (IsChild(ButterflyDialog))
                LeaveButterflyBonus();
            Step();
        }
    }
};

TEST_F(FreeGamesTest, TheScattersAwardSpinsByLayout)
{
    struct Case {
        unsigned reels, count;
        bool starts;
        float spins;
        int32_t recorded;
    } const cases[] = {
        {5, 2, false, 0, 0},   {5, 3, true, 18, 16}, {5, 4, true, 28, 24}, {5, 5, true, 38, 40},
        {6, 3, true, 18, 16},  {6, 6, true, 38, 40}, {7, 3, false, 0, 0},  {7, 4, true, 28, 24},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reels << " reels, " << c.count << " scatters");
        reelCount[0] = c.reels;
        ActivateFeature = false;
        RemainingSpins = 0;
        LastFeatureSpins[0] = 0;
        float pay = 0;
        EXPECT_EQ(Symbol6FeatureCallback(c.count, pay), c.starts);
        EXPECT_EQ(ActivateFeature, c.starts);
        EXPECT_FLOAT_EQ(RemainingSpins, c.spins);
        EXPECT_EQ(LastFeatureSpins[0], c.recorded);
        EXPECT_EQ(TargetSpins, -1);
    }
}

TEST_F(FreeGamesTest, ThePaytableAsksWithoutStartingARound)
{
    PaytableDialog->Enable();
    float pay = 0;
    EXPECT_TRUE(Symbol6FeatureCallback(3, pay));
    EXPECT_FALSE(ActivateFeature);
    EXPECT_FLOAT_EQ(RemainingSpins, 0);
}

TEST_F(FreeGamesTest, ARetriggerCountsTheAddedSpinsUpByTenths)
{
    FeatureActive = true;
    RemainingSpins = 10;
    float pay = 0;
    EXPECT_FALSE(Symbol6FeatureCallback(4, pay));
    EXPECT_EQ(TargetSpins, 22);
    EXPECT_FALSE(ActivateFeature);

    unsigned ticks = 0;
    while (TargetSpins != -1 && ticks < 1000) {
        GameTimerTick();
        ++ticks;
    }
    EXPECT_NEAR(RemainingSpins, 22, 0.01);
    EXPECT_NEAR(ticks, 120, 2);
}

TEST_F(FreeGamesTest, TheRoundStartsWithThePictureAndSpinsWhenItCloses)
{
    Winnings = 100;
    JungleJackpot = 10000;
    ThreeScatters();
    GameTimerTick();
    EXPECT_TRUE(FeatureActive);
    EXPECT_EQ(GameType, 1u);
    EXPECT_FLOAT_EQ(WinMultiplier, 2);
    EXPECT_EQ(Feature.multiplierFrame, 1u);
    EXPECT_DOUBLE_EQ(JungleJackpot, 10005);
    EXPECT_EQ(FeaturesPlayed[0], 1u);
    EXPECT_TRUE(AutoPlay);
    EXPECT_TRUE(Feature.pictureShown);
    EXPECT_EQ(Feature.backdrop, str("graphics/gamebg-feature.jpg"));
    ASSERT_NE(paytableButton, nullptr);
    EXPECT_FALSE(paytableButton->IsEnabled());
    EXPECT_FALSE(autoplayButton->IsEnabled());

    Tick(150);
    EXPECT_TRUE(Feature.pictureShown);  // still within its three seconds
    Tick(50);
    EXPECT_FALSE(Feature.pictureShown);
    EXPECT_EQ(featureStarted, 0u);
    EXPECT_EQ(reelSet->GetSymbolCount(), unsigned(kReelWildSymbol) + 1);
    EXPECT_FLOAT_EQ(RemainingSpins, 17);
    EXPECT_EQ(reelSet->GetSymbol(kWildSymbol)->maxShows[0], 0u);
    EXPECT_EQ(reelSet->GetSymbol(kReelWildSymbol)->maxShows[2], 2u);
    EXPECT_EQ(reelSet->GetSymbol(kReelWildSymbol)->maxShows[4], 0u);
    EXPECT_EQ(reelSet->GetSymbol(kScatterSymbol)->maxShows[1], 1u);
}

TEST_F(FreeGamesTest, AClickOnThePictureClosesItAndPlaysTheFirstSpin)
{
    ThreeScatters();
    GameTimerTick();
    CTVWindow* picture = RootWindow("FeatureScreen");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->GetModal());
    picture->OnMouseDown(TPoint(10, 10));
    picture->OnMouseUp(TPoint(10, 10));
    EXPECT_FALSE(Feature.pictureShown);
    EXPECT_EQ(featureStarted, 0u);
    EXPECT_FLOAT_EQ(RemainingSpins, 17);
    mManager->ClearDestroyedWindows();
    EXPECT_EQ(RootWindow("FeatureScreen"), nullptr);
}

TEST_F(FreeGamesTest, FreeSpinPaysAreDoubledAndTwoPercentGoesToTheJackpot)
{
    Show({{0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {4, 3, 2, 1, 0}});
    Evaluate();
    const float base = Winnings;
    ASSERT_GT(base, 0);

    FeatureActive = true;
    WinMultiplier = 2;
    Winnings = 7;
    JungleJackpot = 10000;
    Evaluate();
    EXPECT_FLOAT_EQ(Winnings, 7 + 2 * base);
    EXPECT_NEAR(JungleJackpot, 10000 + 0.02 * 2 * base, 1e-3);
}

TEST_F(FreeGamesTest, CoconutGamesStartWithoutThePictureAndEndWithTheirOwnText)
{
    StartCoconutGames(5);
    EXPECT_FALSE(Feature.pictureShown);
    EXPECT_EQ(featureStarted, 0u);
    EXPECT_TRUE(reelSet->Running());
    EXPECT_FLOAT_EQ(RemainingSpins, 4);

    PlayOutRound();
    EXPECT_FALSE(FeatureActive);
    EXPECT_FALSE(CoconutGames);
    EXPECT_STREQ(FreeGamesCaption(), "coconutGamesComplete");
}

TEST_F(FreeGamesTest, AWholeRoundEndsBackInTheBaseGame)
{
    Score[0] = 1000;
    ThreeScatters();
    PlayOutRound();
    ASSERT_FALSE(FeatureActive);
    EXPECT_EQ(GameType, 0u);
    EXPECT_FLOAT_EQ(WinMultiplier, 1);
    EXPECT_STREQ(FreeGamesCaption(), "freeGamesComplete");
    EXPECT_EQ(Feature.backdrop, str("graphics/gamebg.jpg"));
    EXPECT_FALSE(Feature.labelsShown);
    EXPECT_EQ(Feature.monkeySheet, kMonkeyHidden);
    mManager->ClearDestroyedWindows();
    EXPECT_EQ(RootWindow("WalkingMonkey"), nullptr);
    EXPECT_EQ(AverageFeatureSpins[0], 16);
    EXPECT_TRUE(paytableButton->IsEnabled());
    EXPECT_TRUE(autoplayButton->IsEnabled());
    EXPECT_EQ(reelSet->GetSymbol(kScatterSymbol)->maxShows[0], 3u);
    EXPECT_EQ(reelSet->GetSymbol(kWildSymbol)->maxShows[0], 4u);
    EXPECT_EQ(GamblesEnabled(), Winnings > 0);
    EXPECT_DOUBLE_EQ(Score[0], 1000);  // the round's total waits on the meter
    EXPECT_FLOAT_EQ(MeterTarget(), Winnings);
}

TEST_F(FreeGamesTest, AutoplayAfterTheRoundFollowsTheOption)
{
    struct Case {
        bool offAfter, before, after;
    } const cases[] = {{true, true, false}, {true, false, false}, {false, true, true}, {false, false, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offAfter << c.before);
        autoplayOffAfterFeature[0] = c.offAfter;
        AutoPlay = c.before;
        StartCoconutGames(1);
        EXPECT_TRUE(AutoPlay);
        DeactivateFeature();
        EXPECT_EQ(AutoPlay, c.after);
        EXPECT_EQ(ButtonsFrame(), c.after ? 5u : 0u);
    }
}

TEST_F(FreeGamesTest, TheMonkeyWalksStopsAndSetsOffTheOtherWay)
{
    StartCoconutGames(5);
    EXPECT_EQ(Feature.monkeySheet, kMonkeyWalkStart);
    EXPECT_EQ(Feature.monkeyPath, str("resources/monkeywalksquare.path"));
    EXPECT_NE(RootWindow("WalkingMonkey"), nullptr);
    const bool facing = Feature.monkeyMirrored;
    ASSERT_EQ(Feature.monkeyAnimationEnd, WalkingMonkeyStarted);
    Feature.monkeyAnimationEnd();
    EXPECT_EQ(Feature.monkeySheet, kMonkeyWalkMove);
    EXPECT_GT(Feature.monkeyTrajectorySpeed, 0);
    StopWalkingMonkey();
    EXPECT_FLOAT_EQ(Feature.monkeyTrajectorySpeed, 0);
    ASSERT_EQ(Feature.monkeyAnimationEnd, WalkingMonkeyStopped);
    Feature.monkeyAnimationEnd();
    EXPECT_EQ(Feature.monkeySheet, kMonkeyWalkStop);

    mTime.Advance(1999);
    CheckWalkingMonkey();
    EXPECT_EQ(Feature.monkeySheet, kMonkeyWalkStop);
    mTime.Advance(1);
    CheckWalkingMonkey();
    EXPECT_EQ(Feature.monkeySheet, kMonkeyWalkStart);
    EXPECT_NE(Feature.monkeyMirrored, facing);
}

TEST_F(FreeGamesTest, TerminatingEndsTheRoundAfterTheSpinInProgress)
{
    StartCoconutGames(20);
    TerminateFreeSpins();
    PlayOutRound(20000);
    EXPECT_FALSE(FeatureActive);
}

}  // namespace
