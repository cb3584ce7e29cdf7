// The coconut race: places and games won, falling coconuts and their hits, autoplay and the result.
#include "game/coconutbonus.h"

#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/tiledialog.h"
#include "bonusfixture.h"

namespace {

// Runs the race step by step with a constant draw, so that climbs and falls can be counted
// exactly. Race moves the clock and calls UpdateMonkeys itself, while the idle pick and the help
// card are tested through RunEvents and the global timer. A screen must be activated and a monkey
// selected before racing; the outcome is read from the shared arrays of heights and coconuts.
// Heights are y positions: monkeys start at 408 and finish at 207, so smaller is higher.
class CoconutTest : public BonusTest {
protected:
    // Every draw the same: 0 drops every coconut it may and climbs nothing, ~0u climbs 1 a step.
    void DrawAlways(uint32_t draw)
    {
        SetMachineRandSource([draw] { return draw; });
    }
    void Race(unsigned steps)
    {
        // Stops early once the result window is up, so a generous step count is harmless. A step
        // is 16 ms.
        for (unsigned i = 0; i < steps && !IsChild(CFWin); ++i) {
            mTime.Advance(16);
            UpdateMonkeys();
        }
    }
    int CoconutY(unsigned tree, unsigned k) { return Coconuts[tree * kCoconutsPerTree + k]->GetWindowPos().y; }
};

TEST(CoconutPlaces, BackedMonkeysPlaceAndGames)
{
    struct Case {
        float heights[kMonkeys];
        unsigned backed, left;
        unsigned place, games;
    };
    // A tie at the top counts as first, but a tie lower down counts against the player: 300
    // against 207 and 300 is last. First place pays 10 games per coconut left, so 3 give 30;
    // second pays 10 and third 5, whatever is left.
    const Case cases[] = {
        {{207, 300, 350}, 0, 8, 0, 80}, {{207, 300, 350}, 0, 1, 0, 10}, {{207, 207, 350}, 1, 3, 0, 30},
        {{207, 300, 350}, 1, 8, 1, 10}, {{207, 300, 350}, 2, 8, 2, 5},  {{300, 207, 300}, 0, 8, 2, 5},
    };
    for (Case const& c : cases) {
        const unsigned place = CoconutPlace(c.heights, c.backed);
        EXPECT_EQ(place, c.place) << c.backed;
        EXPECT_EQ(CoconutGamesWon(place, c.left), c.games) << c.backed;
    }
}

TEST_F(CoconutTest, ATieAtTheTopWithEveryCoconutKeptGivesEightyGames)
{
    for (bool feature : {false, true}) {
        FeatureActive = feature;
        RemainingSpins = 4;
        TargetSpins = -1;
        DrawAlways(~0u);
        ActivateCoconutFeature();
        SelectMonkey2();
        EXPECT_FALSE(ClimbButtons->IsEnabled());
        // From 408 to 207 at 1 a step takes 201 steps, well within 400.
        Race(400);
        ASSERT_TRUE(IsChild(CFWin));
        for (float height : MonkeyHeight)
            EXPECT_EQ(height, 207);
        // Eight coconuts kept make 80 games. Free games add them to the 4 remaining as a target of
        // 84; the base game sets RemainingSpins to 80.
        EXPECT_EQ(FeatureActive ? float(TargetSpins) : RemainingSpins, feature ? 84 : 80);
        HideCoconutWin();
        CloseCoconutFeature();
        EXPECT_EQ(ActivateFeature && CoconutGames, !feature);
        // The base-game pass leaves both flags set, which would spoil the free-games pass.
        ActivateFeature = CoconutGames = false;
        Destroy(CoconutDialog);
    }
}

TEST_F(CoconutTest, CoconutsFallHalfASecondApartAndSevenAtMost)
{
    DrawAlways(0);
    ActivateCoconutFeature();
    SelectMonkey1();
    Race(1);
    EXPECT_EQ(CoconutsFell[0], 1);
    // 31 steps are 496 ms, just short of the half second; one more makes 512.
    Race(31);  // 496 ms more
    EXPECT_EQ(CoconutsFell[0], 1);
    Race(1);
    EXPECT_EQ(CoconutsFell[0], 2);
    Race(400);
    for (unsigned tree = 0; tree < kMonkeys; ++tree)
        EXPECT_EQ(CoconutsFell[tree], 7);
}

TEST_F(CoconutTest, TheLowerFourCoconutsKnockTheMonkeyDownAndTheOthersFallOffTheScreen)
{
    DrawAlways(0);
    ActivateCoconutFeature();
    SelectMonkey1();
    Race(1);  // coconut 0 of every tree starts falling
    Race(53);
    EXPECT_EQ(MonkeyHeight[0], 408);
    Race(1);  // y 361: its bottom reaches the monkey
    EXPECT_EQ(MonkeyHeight[0], 428);
    EXPECT_FALSE(Coconuts[0]->IsEnabled());

    // Coconut 4 alone falling: it passes the monkey and goes at y 600.
    Destroy(CoconutDialog);
    ActivateCoconutFeature();
    SelectMonkey1();
    for (bool& falling : CoconutsFalling)
        falling = false;
    CoconutsFalling[4] = true;
    // A count of seven is the limit, so no further coconut drops although the draw of 0 would
    // allow it.
    for (uint8_t& fell : CoconutsFell)
        fell = 7;
    Race(100);
    EXPECT_EQ(MonkeyHeight[0], 408);
    EXPECT_EQ(CoconutY(0, 4), 595);
    EXPECT_TRUE(Coconuts[4]->IsEnabled());
    // This step takes y from 595 to 600, where the coconut is removed.
    Race(1);
    EXPECT_FALSE(Coconuts[4]->IsEnabled());
}

TEST_F(CoconutTest, AfterTheHelpAnIdlePlayerGetsAMonkeyPicked)
{
    playGeneralSounds[0] = false;
    ActivateCoconutFeature();
    EXPECT_EQ(ChatterID, 0u);
    ShowCoconutHelp();
    RemoveCoconutHelp();
    RunEvents(2990);
    EXPECT_TRUE(ClimbButtons->IsEnabled());
    // Queued only now, so nothing earlier can use it up; it makes index 2 of 3.
    mDraws = {DrawFor(2, 3)};
    RunEvents(20);
    EXPECT_FALSE(ClimbButtons->IsEnabled());
    EXPECT_EQ(SelectedMonkey, 2);
}

TEST_F(CoconutTest, TheTutorialsCoconutScreenHasNoHelpCard)
{
    TriggerStaticCoconut();
    ASSERT_TRUE(IsChild(CoconutDialog));
    // Past the three-second idle delay: neither the help nor an automatic pick may come.
    RunEvents(5000);
    EXPECT_FALSE(IsChild(CFHelp));
    EXPECT_TRUE(ClimbButtons->IsEnabled());
}

}  // namespace
