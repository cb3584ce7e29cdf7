// The spin: the bet and the bank, pay totals over fixed reels, the jackpot share, the tick's order, autoplay.
#include <gtest/gtest.h>

#include <cmath>

#include "gamefixture.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/identity.h"
#include "game/features.h"
#include "game/gametrails.h"

namespace {

// Grids below are rows from the top, one symbol per reel. The small digits are filler, ordered so
// that they form no run of their own.
enum : unsigned { W = kWildSymbol, S = kScatterSymbol, F = 7 };  // F: the symbol of Symbol8Callback

TEST_F(GameTest, AFreshProfileStartsWithTheSmallestBetOnTwentyFiveLines)
{
    EXPECT_EQ(reelSet->GetPaylineCount(), 25u);
    // The bet covers all lines together. A line's share is 100 x 2 / 25 = 8, the figure the pay
    // tests below build on.
    EXPECT_FLOAT_EQ(BetAmount[0], 2.0f);
    EXPECT_STREQ(BetLabel->GetCaption(), "$2.00");
    EXPECT_TRUE(SpinEnabled());
}

// Ten bets of 2 make each loan 20, which the bank's balance shows as -5000 going to -5020. With a
// score of 1 the loan comes before the bet: 1 + 20 - 2 = 19. With a score of 2 the bet can still
// be paid, so the loan waits until the tick finds 0.
TEST_F(GameTest, TheBetComesOffTheScoreAndTheBankLendsTenBetsWhenItRunsOut)
{
    struct Case {
        double score;
        double afterSpin;
        double afterTick;
        double bank;
    } const cases[] = {
        {5000, 4998, 4998, -5000},
        {2, 0, 20, -5020},   // exactly the bet: refilled at the next tick
        {1, 19, 19, -5020},  // below the bet: refilled at once
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.score);
        Score[0] = c.score;
        BankBalance[0] = -5000;
        // The previous case's spin left the button disabled, and a click would then take no bet.
        EnableButtons();
        SpinClick();
        EXPECT_DOUBLE_EQ(Score[0], c.afterSpin);
        reelSet->Stop();
        GameTimerTick();
        EXPECT_DOUBLE_EQ(Score[0], c.afterTick);
        EXPECT_DOUBLE_EQ(BankBalance[0], c.bank);
    }
}

// The spin comes off RemainingSpins instead of the score, yet it still counts as a game played.
TEST_F(GameTest, AFreeSpinTakesNoBetAndCountsDown)
{
    FeatureActive = true;
    RemainingSpins = 3;
    SpinClick();
    EXPECT_DOUBLE_EQ(Score[0], 5000);
    EXPECT_FLOAT_EQ(RemainingSpins, 2);
    EXPECT_EQ(GamesPlayed[0], 1u);

    // Half a spin is not enough for a free game: the click disables the button but plays and
    // counts nothing.
    RemainingSpins = 0.5f;
    reelSet->Stop();
    EnableButtons();
    SpinClick();
    EXPECT_FALSE(SpinEnabled());
    EXPECT_EQ(GamesPlayed[0], 1u);
}

// No tick runs between setting the meter and the click, so the meter is still rolling. The score
// takes the full 12.5 before the bet comes off, 5010.5 in all, and both the win and the meter's
// target return to 0.
TEST_F(GameTest, ABankedWinStillRollingGoesToTheScoreInFullAtTheNextSpin)
{
    Winnings = 12.5f;
    SetMeterTarget(12.5f, 0.3f);
    SpinClick();
    EXPECT_DOUBLE_EQ(Score[0], 5000 + 12.5 - 2);
    EXPECT_FLOAT_EQ(Winnings, 0);
    EXPECT_FLOAT_EQ(MeterTarget(), 0);
}

// One line across the top row; B is then the whole stake, 100 x bet.
TEST_F(GameTest, ALinePaysThreeTimesItsAmountUnlessOnlyWildsWonIt)
{
    // At a bet of 2 the stake is 200. Five F pay 0.4 of it three times over, 240, and 480 with the
    // multiplier at 2. Five wilds pay a plain 2 stakes, 400, without the tripling. A gap after two
    // symbols leaves no run and no pay.
    struct Case {
        char const* name;
        std::vector<unsigned> top;
        float multiplier;
        float pay;  // in stakes
    } const cases[] = {
        {"five of a kind", {F, F, F, F, F}, 1, 3 * 0.4f},
        {"three of a kind", {F, F, F, 0, 1}, 1, 3 * 0.15f},
        {"wilds complete a run", {W, W, F, F, F}, 1, 3 * 0.4f},
        {"wilds alone", {W, W, W, W, W}, 1, 2},
        {"doubled in free games", {F, F, F, F, F}, 2, 2 * 3 * 0.4f},
        {"no run", {F, F, 0, F, F}, 1, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        reelSet->ClearPaylines();
        // Cells count from 1, left to right and from the top row down, so 1 to 5 are the top row
        // on five reels.
        reelSet->AddPaylineCells(kPaylineLeft, {1, 2, 3, 4, 5});
        WinMultiplier = c.multiplier;
        // Cleared so that the state checked below comes from this case's result and not from an
        // earlier win.
        SetGamblesEnabled(false);
        Show({c.top, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 0}});
        Evaluate();
        const float stake = 100 * BetAmount[0];
        EXPECT_NEAR(Winnings, c.pay * stake, 1e-3);
        EXPECT_EQ(validPaylineCount, c.pay > 0 ? 1u : 0u);
        EXPECT_EQ(GamblesEnabled(), c.pay > 0);
    }
}

TEST_F(GameTest, TheTopRowPaysOnlyItsOwnLineOfTheTwentyFive)
{
    Show({{F, F, F, F, F}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 0}});
    Evaluate();
    // With all 25 lines in play the line stake is 200 / 25 = 8, so the run pays 3 x 0.4 x 8 =
    // 9.60. Payline 0 is the top row.
    const float lineStake = 100 * BetAmount[0] / 25;
    EXPECT_NEAR(Winnings, 3 * 0.4f * lineStake, 1e-4);
    ASSERT_EQ(validPaylineCount, 1u);
    EXPECT_EQ(validPaylines[0], 0u);
    EXPECT_FLOAT_EQ(LargestWin[0], Winnings);
}

// Three scatters need no payline and pay 0.02 of the whole 200, which is 4.
TEST_F(GameTest, ScattersPayOnTheWholeStakeAndPerLineWhileThePaytableIsOpen)
{
    Show({{0, 1, 2, 3, 4}, {1, 2, 3, 4, 0}, {S, 3, S, 0, S}});
    Evaluate();
    EXPECT_NEAR(Winnings, 0.02f * 100 * BetAmount[0], 1e-4);

    // With the paytable enabled, a direct call to the pay callback gives the amount for one line:
    // 0.25 x 8 = 2.
    PaytableDialog->Enable();
    float pay = 0;
    EXPECT_TRUE(Symbol6Callback(6, pay));
    EXPECT_NEAR(pay, 0.25f * 100 * BetAmount[0] / 25, 1e-5);
    pay = 0;
    EXPECT_FALSE(ButterflyCallback(1, pay));
}

// The spin's own pay is 9.60, added to the 10 already won for 19.60. The jackpot takes 2% of the
// 9.60 alone, 0.192. The running total is recorded as a feature win, the ordinary record stays at
// 0, and no gamble is offered until the round is over.
TEST_F(GameTest, FreeGamesAddUpTheRoundAndPutTwoPercentInTheJackpot)
{
    FeatureActive = true;
    Winnings = 10;
    Show({{F, F, F, F, F}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 0}});
    Evaluate();
    const float total = 3 * 0.4f * 100 * BetAmount[0] / 25;
    EXPECT_NEAR(Winnings, 10 + total, 1e-4);
    EXPECT_NEAR(JungleJackpot, 10000 + 0.02 * total, 1e-4);
    EXPECT_NEAR(LargestFeatureWin[0], 10 + total, 1e-4);
    EXPECT_FLOAT_EQ(LargestWin[0], 0);
    EXPECT_FALSE(GamblesEnabled());
}

TEST_F(GameTest, SixReelsPayNothingForARunOfSix)
{
    // A new reel count takes effect when the game screen is built, so the screen is destroyed and
    // shown again after each change.
    reelCount[0] = 6;
    DestroyGameScreen();
    ShowGameScreen();
    EXPECT_EQ(reelSet->GetPaylineCount(), 23u);
    EXPECT_FLOAT_EQ(BetAmount[0], 2.0f);  // chosen on five reels, not recomputed
    reelSet->ClearPaylines();
    // As the only line it carries the whole stake of 200. Six F across it pay nothing, while five
    // F and a filler pay 3 x 0.4 x 200 = 240.
    reelSet->AddPaylineCells(kPaylineBoth, {1, 2, 3, 4, 5, 6});
    Show({{F, F, F, F, F, F}, {0, 1, 2, 3, 4, 0}, {1, 2, 3, 4, 0, 1}});
    Evaluate();
    EXPECT_FLOAT_EQ(Winnings, 0);
    Show({{F, F, F, F, F, 0}, {0, 1, 2, 3, 4, 0}, {1, 2, 3, 4, 0, 1}});
    Evaluate();
    EXPECT_NEAR(Winnings, 3 * 0.4f * 100 * BetAmount[0], 1e-3);

    // Seven reels show four rows, and the line count is 25 again.
    reelCount[0] = 7;
    DestroyGameScreen();
    ShowGameScreen();
    EXPECT_EQ(reelSet->GetPaylineCount(), 25u);
    EXPECT_EQ(reelSet->GetVisibleSymbols(), 4u);
}

// $2.00 on seven lines makes a line stake of $200/7: the pays fall between cents.
TEST_F(GameTest, PaysAreWholeCentsAndTheScoreTakesWhatTheMeterShowed)
{
    // Three F give 3 x 0.15 x 200 / 7 = 12.857, paid as 12.86. The multiplier is applied before
    // rounding: 25.714 becomes 25.71, where doubling the rounded pay would give 25.72. The run of
    // 9 on the bottom row adds 8.57 as a line of its own.
    reelCount[0] = 6;
    DestroyGameScreen();
    ShowGameScreen();
    struct Case {
        char const* name;
        std::vector<std::vector<unsigned>> rows;
        float multiplier;
        double paid;
    } const cases[] = {
        {"three on the top line", {{F, F, F, 0, 1, 2}, {0, 1, 2, 3, 4, 0}, {1, 2, 3, 4, 0, 1}}, 1, 12.86},
        {"doubled in free games", {{F, F, F, 0, 1, 2}, {0, 1, 2, 3, 4, 0}, {1, 2, 3, 4, 0, 1}}, 2, 25.71},
        {"each line rounded", {{F, F, F, 0, 1, 2}, {0, 1, 2, 3, 4, 0}, {9, 9, 9, 4, 0, 1}}, 1, 12.86 + 8.57},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        reelSet->ClearPaylines();
        reelSet->AddPaylineCells(kPaylineLeft, {1, 2, 3, 4, 5, 6});
        reelSet->AddPaylineCells(kPaylineLeft, {13, 14, 15, 16, 17, 18});
        // Five more lines over the middle row, which holds no run, bring the count to seven. They
        // thin the line stake without paying anything.
        for (unsigned i = 0; i < 5; ++i)
            reelSet->AddPaylineCells(kPaylineLeft, {7, 8, 9, 10, 11, 12});
        WinMultiplier = c.multiplier;
        Score[0] = 100;
        Show(c.rows);
        Evaluate();
        EXPECT_FLOAT_EQ(Winnings, float(c.paid));
        EXPECT_EQ(WinningsCounter->GetTargetCents(), unsigned(std::lround(c.paid * 100)));
        // The next spin moves the rounded win to the score and takes the bet: 100 + 12.86 - 2 =
        // 110.86 in the first case.
        SpinClick();
        EXPECT_DOUBLE_EQ(Score[0], std::round((100 + c.paid - 2) * 100) / 100);
        reelSet->Stop();
    }
}

// A click while GameTimer is disabled must change nothing: no bet taken, no reels started, no game
// counted.
TEST_F(GameTest, SpinDoesNothingWhileTheGameTickIsStopped)
{
    GameTimer->Disable();
    SpinClick();
    EXPECT_DOUBLE_EQ(Score[0], 5000);
    EXPECT_FALSE(reelSet->Running());
    EXPECT_EQ(GamesPlayed[0], 0u);

    // The ignored click has to leave the spin button ready, or this second one could not take its
    // bet.
    GameTimer->Enable();
    SpinClick();
    EXPECT_DOUBLE_EQ(Score[0], 4998);
    EXPECT_TRUE(reelSet->Running());
}

TEST_F(GameTest, ThePowerBetMultipliesTheLabelAndRunsOutAfterItsGames)
{
    // The multiplier applies to the shown bet, 5 x 2 = 10, and the tick is what brings the label
    // and the picture up to date.
    PowerBet = 5;
    PowerBetGames = 1;
    GameTimerTick();
    EXPECT_STREQ(BetLabel->GetCaption(), "$10.00");
    EXPECT_TRUE(PowerBetImage->IsEnabled());
    EXPECT_FLOAT_EQ(PowerBetImage->GetCurrentFrame(), 0);
    // Evaluating a result uses up the one power game and puts PowerBet back to 1. The label and
    // the picture follow at the next tick.
    Evaluate();
    EXPECT_EQ(PowerBet, 1u);
    GameTimerTick();
    EXPECT_STREQ(BetLabel->GetCaption(), "$2.00");
    EXPECT_FALSE(PowerBetImage->IsEnabled());
}

TEST_F(GameTest, TheTickStartsRequestsInItsOrderAndWaitsForTheFeatureScreen)
{
    ActivateFeature = true;
    ActivateButterflyFeature = true;
    featureStarted = mTime.Now();
    // An empty score makes the bank's loan due as well, so the test can show that it comes last.
    Score[0] = 0;

    GameTimerTick();
    EXPECT_FALSE(ActivateFeature);
    // The round's start drops an earlier butterfly request; one raised during the picture waits for it.
    EXPECT_FALSE(ActivateButterflyFeature);
    ActivateButterflyFeature = true;

    // The picture holds the tick for 3000 ms. At 2999 the wait goes on; at 3000 featureStarted
    // returns to 0, the value for no picture. That tick does nothing more, and the butterfly
    // request starts on the one after it.
    mTime.Advance(2999);
    GameTimerTick();
    EXPECT_NE(featureStarted, 0u);
    EXPECT_TRUE(ActivateButterflyFeature);

    mTime.Advance(1);
    GameTimerTick();
    EXPECT_EQ(featureStarted, 0u);
    EXPECT_TRUE(ActivateButterflyFeature);

    GameTimerTick();
    EXPECT_FALSE(ActivateButterflyFeature);
    EXPECT_DOUBLE_EQ(Score[0], 0);

    // The butterfly's tick left the score at 0, so the loan of ten bets arrives only one tick
    // later.
    GameTimerTick();
    EXPECT_DOUBLE_EQ(Score[0], 20);
}

TEST_F(GameTest, AddedFreeSpinsCountUpByTenthsBeforeAnythingElse)
{
    FeatureActive = true;
    RemainingSpins = 0;
    TargetSpins = 1;
    Score[0] = 0;
    // Nine ticks of a tenth bring the count to 0.9, short of the target of 1. The loan for the
    // empty score waits all the while.
    for (int i = 0; i < 9; ++i)
        GameTimerTick();
    EXPECT_EQ(TargetSpins, 1);
    EXPECT_DOUBLE_EQ(Score[0], 0);
    GameTimerTick();
    GameTimerTick();
    // Once the count has reached its target, TargetSpins goes to -1 and the bell is asked for.
    EXPECT_EQ(TargetSpins, -1);
    EXPECT_TRUE(PlayBell);
}

// The test lays no symbols, so it checks only what holds for any landing. A win stays in Winnings
// and on the meter until the next spin, which is why the score shows the bet alone taken off.
TEST_F(GameTest, ASpinLandsThroughTheReelSetAndIsPaid)
{
    SpinClick();
    EXPECT_FALSE(SpinEnabled());
    EXPECT_TRUE(reelSet->Running());
    RunUntilReady();
    EXPECT_TRUE(SpinEnabled());
    EXPECT_FALSE(CanEnable);
    EXPECT_EQ(GamesPlayed[0], 1u);
    EXPECT_DOUBLE_EQ(Score[0], 4998);
    EXPECT_FLOAT_EQ(MeterCurrent(), Winnings);
}

// The delay is 200 ms in ultra fast mode and 500 ms otherwise; the first and last cases show that
// the win counter does not change it.
TEST_F(GameTest, AutoplayPressesSpinOnceThePaidSpinHasWaitedItsDelay)
{
    struct Case {
        bool ultraFast;
        bool counter;
        uint32_t delay;
    } const cases[] = {{false, false, 500}, {true, true, 200}, {false, true, 500}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.delay);
        ultraFastMode[0] = c.ultraFast;
        winCounterOn[0] = c.counter;
        GamesPlayed[0] = 0;
        EnableButtons();
        AutoPlay = false;
        // The click starts the first spin itself, so the second game counted is the one autoplay
        // pressed.
        AutoplayClick();
        EXPECT_EQ(GamesPlayed[0], 1u);
        // One counter limits both loops, so a spin that never lands or never repeats fails the
        // test instead of hanging it.
        unsigned turns = 0;
        while (!CanEnable && turns++ < 2000) {
            Step();
        }
        ASSERT_TRUE(CanEnable);
        // CanEnable marks the spin as paid. From here the clock moves 1 ms per tick, so the wait
        // can be measured to the millisecond: 501 or 502 for a delay of 500.
        const uint32_t paid = mTime.Now();
        while (GamesPlayed[0] == 1 && turns++ < 4000) {
            mTime.Advance(1);
            GameTimerTick();
        }
        EXPECT_EQ(GamesPlayed[0], 2u);
        EXPECT_GT(mTime.Now() - paid, c.delay);
        EXPECT_LE(mTime.Now() - paid, c.delay + 2);
        // Autoplay goes off before the running spin is cut short, so that it cannot start another
        // one while the next case is set up.
        AutoPlay = false;
        reelSet->Terminate();
        RunUntilReady();
    }
}

TEST_F(GameTest, HighScoresTakeAWinInItsPlace)
{
    // Ranks count from 0, and 10 means the player has no entry yet. With no entry, 4000 is
    // inserted behind 5000 at rank 1. With rank 1 already held, the 3000 there is overwritten and
    // the table keeps its length.
    struct Case {
        char const* name;
        std::vector<float> table;
        int32_t rank;
        float win;
        std::vector<float> after;
        int32_t rankAfter;
    } const cases[] = {
        {"between the first and second", {5000, 3000, 1000}, 10, 4000, {5000, 4000, 3000, 1000}, 1},
        {"raised in place", {5000, 3000, 1000}, 1, 4000, {5000, 4000, 1000}, 1},
        {"below a full table", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10, 0.5f, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10},
        {"the tenth drops out", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10, 7.5f, {10, 9, 8, 7.5f, 7, 6, 5, 4, 3, 2}, 3},
        {"nothing won", {}, 10, 0, {}, 10},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is global and outlives a case, so a shorter one would keep the old tail.
        for (float& entry : PlayerHighScores)
            entry = 0;
        for (size_t i = 0; i < c.table.size(); ++i)
            PlayerHighScores[i] = c.table[i];
        ValidScores = unsigned(c.table.size());
        Rank = c.rank;
        OfferHighScore(c.win);
        for (size_t i = 0; i < kHighScoreSlots; ++i)
            EXPECT_FLOAT_EQ(PlayerHighScores[i], i < c.after.size() ? c.after[i] : 0) << i;
        EXPECT_EQ(ValidScores, unsigned(c.after.size()));
        EXPECT_EQ(Rank, c.rankAfter);
    }
}

TEST_F(GameTest, TwoScattersSpinEveryLaterReelOnForSuspense)
{
    SpinClick();
    const float before = reelSet->GetSpinState(4).remaining;
    // Only the first two reels get a scatter. The first landing leaves the last reel's remaining
    // spin alone, and the second lengthens it.
    for (unsigned reel = 0; reel < 2; ++reel)
        reelSet->SetReelItem(reel, 1, S);
    OnReelLand(0);
    EXPECT_FLOAT_EQ(reelSet->GetSpinState(4).remaining, before);
    OnReelLand(1);
    const float once = reelSet->GetSpinState(4).remaining;
    EXPECT_GT(once, before);
    // The third reel adds no scatter, as the count of two shows, yet its landing lengthens the
    // last reel's spin again.
    OnReelLand(2);
    EXPECT_GT(reelSet->GetSpinState(4).remaining, once);
    EXPECT_EQ(bananasFound, 2u);
}

}  // namespace

namespace {

// Whether every cell of a row, counted from the top, is lit.
bool RowLit(unsigned row)
{
    // Items run upwards from the reel's top index: row 0 reads top + 2 and row 2 reads top.
    for (unsigned reel = 0; reel < reelSet->GetReelCount(); ++reel)
        if (!reelSet->GetItem(reel, reelSet->GetSpinState(reel).top + 2 - row).lit)
            return false;
    return true;
}

TEST_F(GameTest, APaylineButtonShowsItsLineOnlyWhileSpinIsReady)
{
    // The point is relative to the strip of buttons: 3 pixels inside the button at (751, 312),
    // less the strip's corner at (750, 138), gives (4, 177).
    CheckRightPaylineButtons(TPoint(751 - 750 + 3, 312 - 138 + 3), true);
    EXPECT_TRUE(RowLit(0));
    EXPECT_FALSE(RowLit(1));

    // Showing another line puts out the one before it.
    CheckLeftPaylineButtons(TPoint(11 - 10 + 3, 369 - 138 + 3), true);  // the middle row's line
    EXPECT_TRUE(RowLit(1));
    EXPECT_FALSE(RowLit(0));

    // With the buttons disabled the same press lights nothing, and the top row stays dark.
    DisableButtons();
    CheckRightPaylineButtons(TPoint(751 - 750 + 3, 312 - 138 + 3), true);
    EXPECT_FALSE(RowLit(0));
}

}  // namespace

namespace {

TEST_F(GameTest, TrailsStartOncePerButtonAndTheNextSpinClearsThem)
{
    SpinMouseOver(TPoint(0, 0));
    CTVFireworks* const first = spinFireworks;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsChild(first));
    // A second move over the button must keep the running trail, not put a new one in its place.
    SpinMouseOver(TPoint(1, 1));
    EXPECT_EQ(spinFireworks, first);

    // A certain win is laid because the trails on the gamble and roulette buttons start when a win
    // is evaluated.
    reelSet->ClearPaylines();
    reelSet->AddPaylineCells(kPaylineLeft, {1, 2, 3, 4, 5});
    Show({{F, F, F, F, F}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 0}});
    Evaluate();
    EXPECT_NE(gambleFireworks, nullptr);
    EXPECT_NE(rouletteFireworks, nullptr);

    // The spin must reset all three pointers, since a null pointer is how a button shows that it
    // has no trail.
    SpinClick();
    EXPECT_EQ(spinFireworks, nullptr);
    EXPECT_EQ(gambleFireworks, nullptr);
    EXPECT_EQ(rouletteFireworks, nullptr);
}

}  // namespace
