// The jackpot chase: its collision boxes, the clock and the boulders' speed, crates, the win and its payout.
#include "game/jackpotbonus.h"

#include <string>

#include "Torvane/machine/ctvcounter.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/keyevents.h"
#include "Torvane/runtime/sliceddialog.h"
#include "bonusfixture.h"
#include "game/features.h"

namespace {

// Each test drives the chase through its shared globals: it sets the clock, positions or
// multipliers, advances a few steps and reads the globals back. Race comes first because
// activating the feature puts the clock back to its full length, and ClearPath follows so that no
// boulder ends the run early. Time moves in 16-ms steps, either by Steps, which calls the clock's
// and the boulders' updates directly, or by RunEvents, which leaves them to the game's own events.
class JackpotTest : public BonusTest {
protected:
    // The screen built and the race started; the boulders' flight and the help card are skipped.
    void Race()
    {
        ActivateJackpotFeature();
        StartGameplay();
    }
    void Steps(unsigned n)
    {
        for (unsigned i = 0; i < n; ++i) {
            UpdateJackpotTimer();
            UpdateBoulders();
        }
    }
    // Every boulder moved far to the right of the monkey's column.
    void ClearPath()
    {
        // The boulders roll on from here, so the path stays clear for a limited number of steps
        // only.
        for (float& x : BoulderPositions)
            x = 600;
    }
};

TEST(JackpotBoxes, TouchingEdgesCollide)
{
    struct Case {
        TRect a, b;
        bool touch;
    };
    // Edges belong to the box: a shared corner at 10,10 touches, a gap from 10 to 11 does not. In
    // the last case the boxes overlap in y but not in x, which is not enough.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 10, 20, 20}, true},  {{0, 0, 10, 10}, {11, 0, 20, 10}, false},
        {{0, 0, 10, 10}, {0, 11, 10, 20}, false},  {{0, 0, 10, 10}, {2, 2, 4, 4}, true},
        {{10, 10, 20, 20}, {0, 0, 9, 30}, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(BoxesTouch(c.a, c.b), c.touch);
        EXPECT_EQ(BoxesTouch(c.b, c.a), c.touch);
    }
}

TEST_F(JackpotTest, TheClockShowsTheRacesLengthUntilItStartsAndThenCountsDown)
{
    TimeLeft = 0;  // left by an earlier chase
    ActivateJackpotFeature();
    EXPECT_STREQ(JackpotTimerLabel->GetCaption(), "35 seconds");
    StartGameplay();
    ClearPath();
    Steps(1);
    // The label drops the fraction: 34984 ms reads as 34 seconds.
    EXPECT_EQ(TimeLeft, 35000 - 16);
    EXPECT_STREQ(JackpotTimerLabel->GetCaption(), "34 seconds");

    TimeLeft = 16;
    RunEvents(16);
    EXPECT_EQ(TimeLeft, 0);
    EXPECT_TRUE(IsChild(JackpotHelp));
    RunEvents(100);  // the race has ended: nothing counts any more
    EXPECT_EQ(TimeLeft, 0);
}

TEST_F(JackpotTest, BouldersRollFasterInTheLastFifteenSecondsAndWrapAtTheRightEdge)
{
    struct Case {
        int32_t timeLeft;
        float speed, from, to;
    };
    // A normal step is 0.75 pixels; below fifteen seconds it is 1.125, half as much again. The
    // point where a wrapped boulder re-enters grows by the same factor, from -70 to -105.
    const Case cases[] = {
        {20000, 1, 100, 100.75f}, {14000, 1, 100, 101.125f}, {20000, 0.5f, 100, 100.375f},
        {20000, 1, 835, -70},     {14000, 1, 835, -105},
    };
    Race();
    for (Case const& c : cases) {
        ClearPath();
        TimeLeft = c.timeLeft;
        BoulderSpeedMultiplier = c.speed;
        BoulderPositions[14] = c.from;
        UpdateBoulders();
        EXPECT_FLOAT_EQ(BoulderPositions[14], c.to) << c.timeLeft << " " << c.from;
    }
}

TEST_F(JackpotTest, TwoSlowBoulderPrizesHalveTwiceAndTheSpeedComesBackToOne)
{
    Race();
    ClearPath();
    AwardBouldersSlow();
    AwardBouldersSlow();
    EXPECT_FLOAT_EQ(BoulderSpeedMultiplier, 0.25f);
    // 187 steps make 2992 ms, just short of three seconds; the next one makes 3008 and ends both
    // halvings together, from 0.25 straight to 1.
    for (unsigned i = 0; i < 187; ++i)
        UpdateJackpotTimer();
    EXPECT_FLOAT_EQ(BoulderSpeedMultiplier, 0.25f);
    UpdateJackpotTimer();
    EXPECT_FLOAT_EQ(BoulderSpeedMultiplier, 1);
    AwardExtraTime();
    AwardJackpotDoubled();
    AwardJackpotTripled();
    // The 188 steps used up 3008 ms, so the clock passes 35000 only if the extra time is longer
    // than that.
    EXPECT_GT(TimeLeft, 35000);
    EXPECT_FLOAT_EQ(JackpotMultiplier, 6);
}

TEST_F(JackpotTest, ABoulderOnTheMonkeyLosesAndTheRaceEndsOnce)
{
    Race();
    ClearPath();
    MonkeyPosition = TVec2(100, 100);
    BoulderPositions[0] = 100;  // row 0 at y 105
    RunEvents(16);
    ASSERT_TRUE(IsChild(JackpotHelp));
    const int32_t left = TimeLeft;
    CTVDialog* lost = JackpotHelp;
    RunEvents(160);
    EXPECT_EQ(TimeLeft, left);
    EXPECT_EQ(JackpotHelp, lost);
}

TEST_F(JackpotTest, ReachingTheBottomWinsTheMultipliedJackpot)
{
    JungleJackpot = 20000;
    Winnings = 50;
    Race();
    ClearPath();
    JackpotMultiplier = 3;
    // Half a pixel above the goal, so a single step gets there and y ends at exactly 485.
    MonkeyPosition = TVec2(355, 484.5f);
    DownKeyDown();
    RunEvents(16);
    EXPECT_FLOAT_EQ(MonkeyPosition.y, 485);
    const int32_t left = TimeLeft;
    RunEvents(160);
    EXPECT_EQ(TimeLeft, left);  // the race stopped in the winning step
    ShowJackpotWon();
    GenerateGlow();
    // 20000 times 3 is 60000, added to the 50 already won; the jackpot then starts again from
    // 10000.
    EXPECT_FLOAT_EQ(Winnings, 60050);
    EXPECT_DOUBLE_EQ(JungleJackpot, 10000);
    ASSERT_TRUE(IsChild(WonAmount));
    EXPECT_FLOAT_EQ(WonAmount->GetTargetValue(), 60000);
    EXPECT_TRUE(HurryJackpotCounter());
    EXPECT_FLOAT_EQ(WonAmount->GetTargetValue(), 60000);
}

TEST_F(JackpotTest, AnOpenedCrateGivesOnePrizeAndFadesFiveSecondsLater)
{
    Race();
    ClearPath();
    CTVImage* crate = Crates[0];
    crate->Enable();
    crate->SetCurrentFrame(2);  // opened by the monkey
    mDraws = {DrawFor(1, 4)};
    ShowCrateBonus();
    EXPECT_EQ(CratesTurned[0], 1);
    ShowCrateBonus();  // served already
    EXPECT_EQ(CratesTurned[0], 1);
    // The count stands at 1 once the prize is given and grows by 16 a step: 1 + 312 * 16 = 4993,
    // still below 5000, and the next step makes 5009.
    for (unsigned i = 0; i < 312; ++i)
        UpdateBoulders();
    EXPECT_EQ(crate->GetAlpha(), 1);
    UpdateBoulders();
    EXPECT_GE(CratesTurned[0], 5000);
}

TEST_F(JackpotTest, ArrowKeysNeverStartAMoveButTheirReleaseStopsOne)
{
    Race();
    ClearPath();
    TEvent key;
    key.mCode = TEvent::kDown;
    HandleKeyEvent(key, true);
    Steps(10);
    EXPECT_FLOAT_EQ(MonkeyPosition.y, 30);
    MoveMonkeyLeft(TPoint(), true);
    Steps(10);
    // Ten steps of 0.7 pixels. The release below ends this move although no key press began it.
    EXPECT_FLOAT_EQ(MonkeyPosition.x, 355 - 7);
    key.mCode = TEvent::kLeft;
    HandleKeyEvent(key, false);
    Steps(10);
    EXPECT_FLOAT_EQ(MonkeyPosition.x, 355 - 7);
}

}  // namespace
