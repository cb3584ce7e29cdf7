// The free games: the spins the scatters award, the round's start, doubled pays, retriggers and the end.
#include <gtest/gtest.h>

#include <string>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/shape.h"
#include "engineturns.h"
#include "files/file.h"
#include "game/assetmanifest.h"
#include "game/butterflybonus.h"
#include "game/features.h"
#include "game/freegames.h"
#include "game/gametrails.h"
#include "game/menu.h"
#include "game/options.h"
#include "support/imagefiles.h"

namespace {

// Runs the round in two ways: by calling the game tick and the callbacks directly, which needs no
// engine loop, or by engine turns where a window animation or the game timer itself is under test.
// What the round shows is mostly read back from the Feature view instead of from drawn pixels.
class FreeGamesTest : public EngineTurnsTest {
protected:
    void SetUp() override
    {
        EngineTurnsTest::SetUp();
        // Cleared after the base set-up, so anything that building the screen recorded in the view
        // is dropped and a test sees what its own calls set.
        Feature = FeatureView();
    }
    // The multiplier picture: the only 115 x 38 image under the root.
    CTVImage* MultiplierWindow() const
    {
        // Looks at the root's direct children only and takes the first image of that size. Another
        // 115 x 38 image placed under the root earlier in the child order would be returned in its
        // place.
        for (TWindow* child : mManager->GetScreen()->GetChildren()) {
            auto* image = dynamic_cast<CTVImage*>(child);
            if (image && image->GetWindowWidth() == 115 && image->GetWindowHeight() == 38)
                return image;
        }
        return nullptr;
    }
    static TRect ScreenRect(TWindow* window)
    {
        TRect rect;
        window->GetWindowRect(&rect);
        return rect;
    }
    CTVWindow* RootWindow(char const* name) const { return FindNamedWindow(mManager->GetScreen(), name); }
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
    // A round won by that many scatters, up to its picture.
    static void WinRound(unsigned scatters)
    {
        // The callback only arms the round by setting ActivateFeature and the spins. The tick
        // after it makes the round active and puts up the picture, so both calls are needed, in
        // this order.
        Score[0] = 1000;
        float pay = 0;
        Symbol6FeatureCallback(scatters, pay);
        GameTimerTick();
    }
    // A round awarded by the coconut bonus, started by the next tick: no picture, the first spin at once.
    void StartCoconutGames(float spins)
    {
        // Sets the same flags that a scatter win leaves behind, plus CoconutGames, which makes the
        // tick skip the picture. Since that tick also starts the first spin, a round of 5 reads 4
        // remaining spins when this returns.
        CoconutGames = true;
        ActivateFeature = true;
        RemainingSpins = spins;
        GameTimerTick();
    }
    // A butterfly bonus that lands during the round stops the game tick; it is left at once, unplayed.
    void LeaveButterflyBonus()
    {
        DestroyGameWindow(&ButterflyDialog);
        // A destroyed window stays with the manager until it is cleared, so it is cleared before
        // the game timer goes on.
        mManager->ClearDestroyedWindows();
        ActivateTheGameTimer();
    }
    // Game timer turns until the round has ended, or the turns run out.
    void PlayOutRound(unsigned turns = 100000)
    {
        // ActivateFeature counts as well as FeatureActive, because a round that has been won but
        // not yet ticked is only armed. Testing FeatureActive alone would end the loop before such
        // a round began. The turn limit keeps a round that never ends from hanging the run, so
        // callers check FeatureActive afterwards.
        for (unsigned i = 0; i < turns && (FeatureActive || ActivateFeature); ++i) {
            if (IsChild(ButterflyDialog))
                LeaveButterflyBonus();
            Step();
        }
    }
};

TEST_F(FreeGamesTest, TheScattersAwardSpinsByLayout)
{
    // `spins` is what the round grants and `recorded` is what goes into LastFeatureSpins. The two
    // differ: three scatters on 5 reels grant 18 and record 16. With `reels` at 7, three scatters
    // award nothing and four are needed, while with 6, six scatters grant the same 38 as five do
    // on 5.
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
        // Cleared for each case, or an award from the case before would still stand when a case
        // that should award nothing is checked.
        ActivateFeature = false;
        RemainingSpins = 0;
        LastFeatureSpins[0] = 0;
        float pay = 0;
        EXPECT_EQ(Symbol6FeatureCallback(c.count, pay), c.starts);
        EXPECT_EQ(ActivateFeature, c.starts);
        EXPECT_FLOAT_EQ(RemainingSpins, c.spins);
        EXPECT_EQ(LastFeatureSpins[0], c.recorded);
        // -1 means that no count-up is under way. A fresh award writes RemainingSpins at once, and
        // only a retrigger sets a target.
        EXPECT_EQ(TargetSpins, -1);
    }
}

TEST_F(FreeGamesTest, ThePaytableAsksWithoutStartingARound)
{
    // While the paytable is enabled the callback still answers whether the scatters would win, but
    // leaves the round's state alone.
    PaytableDialog->Enable();
    float pay = 0;
    EXPECT_TRUE(Symbol6FeatureCallback(3, pay));
    EXPECT_FALSE(ActivateFeature);
    EXPECT_FLOAT_EQ(RemainingSpins, 0);
}

TEST_F(FreeGamesTest, ARetriggerCountsTheAddedSpinsUpByTenths)
{
    // Set by hand so that the callback takes its retrigger path. Four scatters then add 12 spins
    // to the 10 left, giving a target of 22, where a fresh round would have got 28.
    FeatureActive = true;
    RemainingSpins = 10;
    float pay = 0;
    EXPECT_FALSE(Symbol6FeatureCallback(4, pay));
    EXPECT_EQ(TargetSpins, 22);
    EXPECT_FALSE(ActivateFeature);

    unsigned ticks = 0;
    // Each tick adds a tenth of a spin, so the 12 added spins take about 120 ticks. Repeated float
    // tenths do not add up exactly, hence the tolerances on the ticks and on the total.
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

    // The picture is still up after 150 steps and gone after 200, so for its three seconds a step
    // has to last at least 15 ms and less than 20 ms. Changing the fixture's step length means
    // changing these counts.
    Tick(150);
    EXPECT_TRUE(Feature.pictureShown);  // still within its three seconds
    Tick(50);
    EXPECT_FALSE(Feature.pictureShown);
    EXPECT_EQ(featureStarted, 0u);
    // The whole-reel wild is appended as the last symbol for the round, so its index is the symbol
    // count less one.
    EXPECT_EQ(reelSet->GetSymbolCount(), unsigned(kReelWildSymbol) + 1);
    // Three scatters granted 18, and the first spin was taken as soon as the picture closed.
    EXPECT_FLOAT_EQ(RemainingSpins, 17);
    // During the round the ordinary wild is held at zero and the whole-reel wild stands in for it,
    // on some reels only: index 2 allows it and index 4 does not. The base game's limits, 4 for
    // the wild and 3 for the scatter at index 0, have to be back when the round ends.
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
    // The press and the release go straight to the window, with no game time passing, so the click
    // and not the three-second limit closes the picture.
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
    // The same reels are evaluated twice, first in the base game to learn the plain pay and then
    // as a free spin. The row of five equal symbols makes sure there is a pay to compare.
    Show({{0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {4, 3, 2, 1, 0}});
    Evaluate();
    const float base = Winnings;
    ASSERT_GT(base, 0);

    FeatureActive = true;
    WinMultiplier = 2;
    // Starting from 7 shows that a free spin adds to the round's total. With a base pay of 10, the
    // winnings become 7 + 20 = 27 and the jackpot grows by 2% of the doubled pay, 0.4.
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
    // The round is only armed at this point, so the first step starts it. Nobody clicks the
    // picture, which has to close by its own time before the spins can run.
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
    // The average follows the recorded 16 and not the 18 spins granted.
    EXPECT_EQ(AverageFeatureSpins[0], 16);
    EXPECT_TRUE(paytableButton->IsEnabled());
    EXPECT_TRUE(autoplayButton->IsEnabled());
    EXPECT_EQ(reelSet->GetSymbol(kScatterSymbol)->maxShows[0], 3u);
    EXPECT_EQ(reelSet->GetSymbol(kWildSymbol)->maxShows[0], 4u);
    // Whether the round wins depends on the draws, so the gambles are checked against the outcome:
    // open with a win, shut without one.
    EXPECT_EQ(GamblesEnabled(), Winnings > 0);
    EXPECT_DOUBLE_EQ(Score[0], 1000);  // the round's total waits on the meter
    EXPECT_FLOAT_EQ(MeterTarget(), Winnings);
}

TEST_F(FreeGamesTest, AutoplayAfterTheRoundFollowsTheOption)
{
    // Autoplay ends up on only if it was on before the round and the option does not switch it
    // off. The four cases cover each pairing of the two.
    struct Case {
        bool offAfter, before, after;
    } const cases[] = {{true, true, false}, {true, false, false}, {false, true, true}, {false, false, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offAfter << c.before);
        autoplayOffAfterFeature[0] = c.offAfter;
        AutoPlay = c.before;
        StartCoconutGames(1);
        // The round plays its own spins by autoplay, so it is on here even where the player had it
        // off. The earlier setting has to be remembered to be restored.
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
    // Calls the recorded end-of-animation handler by hand, as if the sheet had played through, so
    // the walk advances one stage without any game time.
    Feature.monkeyAnimationEnd();
    EXPECT_EQ(Feature.monkeySheet, kMonkeyWalkMove);
    EXPECT_GT(Feature.monkeyTrajectorySpeed, 0);
    StopWalkingMonkey();
    EXPECT_FLOAT_EQ(Feature.monkeyTrajectorySpeed, 0);
    ASSERT_EQ(Feature.monkeyAnimationEnd, WalkingMonkeyStopped);
    Feature.monkeyAnimationEnd();
    EXPECT_EQ(Feature.monkeySheet, kMonkeyWalkStop);

    // The pause lasts 2000 ms: at 1999 the monkey still stands, and one more millisecond sets it
    // off, mirrored against its first direction.
    mTime.Advance(1999);
    CheckWalkingMonkey();
    EXPECT_EQ(Feature.monkeySheet, kMonkeyWalkStop);
    mTime.Advance(1);
    CheckWalkingMonkey();
    EXPECT_EQ(Feature.monkeySheet, kMonkeyWalkStart);
    EXPECT_NE(Feature.monkeyMirrored, facing);
}

TEST_F(FreeGamesTest, TheWholeReelWildHasItsPictureForTheRoundAndIsGoneAfterIt)
{
    // Each layout is won with the fewest scatters that start a round on it, three on five reels
    // and four on six by four. `rows` is the height the whole-reel wild must have there.
    struct Case {
        void (*layout)();
        unsigned scatters, rows;
    } const cases[] = {{Set5Reels, 3, 3}, {Set6x4, 4, 4}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.rows);
        c.layout();
        WinRound(c.scatters);
        FeatureScreenClick();
        ASSERT_EQ(reelSet->GetSymbolCount(), unsigned(kReelWildSymbol) + 1);
        EXPECT_NE(reelSet->GetSymbolAnimation(kReelWildSymbol), nullptr);
        ReelSymbol const* wild = reelSet->GetSymbol(kReelWildSymbol);
        EXPECT_TRUE(wild->wild);
        EXPECT_EQ(wild->height, c.rows);
        EXPECT_FLOAT_EQ(wild->animationSpeed, 0.125f);

        PlayOutRound();
        ASSERT_FALSE(FeatureActive);
        RunUntilReady();
        // The extra symbol outlives the round itself, as its last reels may still show it, and
        // goes with the next base-game spin.
        SpinClick();
        EXPECT_EQ(reelSet->GetSymbolCount(), unsigned(kReelWildSymbol));
        // Checks every position and not just the visible ones. The symbol list is now one shorter,
        // so an item still holding the old index would point past its end.
        for (unsigned reel = 0; reel < reelSet->GetReelCount(); ++reel)
            for (unsigned position = 0; position < reelSet->GetReelHeight(); ++position)
                ASSERT_NE(reelSet->GetItem(reel, position).symbol, unsigned(kReelWildSymbol)) << reel;
        RunUntilReady();
    }
}

// The whole-reel wild is as tall as the rows were at the round's start, so the layout waits for its end.
TEST_F(FreeGamesTest, TheSixByFourLayoutWaitsForTheEndOfTheRound)
{
    Set5Reels();
    WinRound(3);
    FeatureScreenClick();
    RunUntilReady();
    // Asked for during the round, the change is refused outright: neither the stored layout nor
    // the reels move. The same call after the round goes through.
    Set6x4();
    EXPECT_EQ(reelCount[CurrentPlayerID], unsigned(kFiveReels));
    EXPECT_EQ(reelSet->GetReelCount(), 5u);
    EXPECT_EQ(reelSet->GetVisibleSymbols(), reelSet->GetSymbol(kReelWildSymbol)->height);

    PlayOutRound();
    ASSERT_FALSE(FeatureActive);
    RunUntilReady();
    Set6x4();
    EXPECT_EQ(reelCount[CurrentPlayerID], unsigned(kSixByFour));
    EXPECT_EQ(reelSet->GetReelCount(), 6u);
    EXPECT_EQ(reelSet->GetVisibleSymbols(), 4u);
}

// A layout box clicked during the round stores the next game's layout and leaves the reels alone.
TEST_F(FreeGamesTest, TheWholeReelWildIsAsTallAsTheRowsTheReelsShow)
{
    Set6x4();
    WinRound(4);
    ASSERT_TRUE(FeatureActive);
    // The stored layout now says five reels while the reels still show four rows. The wild is
    // added afterwards, when the picture closes, so its height has to come from the reels on show
    // and not from the stored layout.
    Play5ReelClick(true);
    ASSERT_EQ(reelCount[CurrentPlayerID], unsigned(kFiveReels));
    FeatureScreenClick();
    EXPECT_EQ(reelSet->GetVisibleSymbols(), 4u);
    EXPECT_EQ(reelSet->GetSymbol(kReelWildSymbol)->height, 4u);
}

TEST_F(FreeGamesTest, TheCountReadsInTheSingularForTheLastGame)
{
    // The first spin is taken at the start, so a round of 2 reads as one game left. One is the
    // only count in the singular, and zero takes the plural.
    struct Case {
        float spins;
        char const* caption;
    } const cases[] = {{3, "2 freeGames"}, {2, "1 freeGame"}, {1, "0 freeGames"}};
    for (Case const& c : cases) {
        StartCoconutGames(c.spins);
        EXPECT_STREQ(FreeGamesCaption(), c.caption);
        DeactivateFeature();
        RunUntilReady();
    }
}

TEST_F(FreeGamesTest, TheTipAndTheCountEachEndAboveTheReelFrame)
{
    const int frameTop = manifest::kReelArea.top - 7;
    // Two draws of 0 make the next base-game spin show the first tip.
    int zeros = 2;
    // After the two zeros the draws go on from the seeded sequence, which lets the spin itself
    // land as usual.
    SetMachineRandSource([this, &zeros] { return zeros-- > 0 ? 0u : NextSeededDraw(mSeed); });
    Score[0] = 1000;
    SpinClick();
    ASSERT_STREQ(FreeGamesCaption(), "tip1");
    EXPECT_EQ(FreeGamesLabel->GetFontSize(), 20u);
    // The font size stands for the text's height: top plus 20 for the tip, and top plus 24 for the
    // count, may not pass the top of the frame.
    EXPECT_LE(FreeGamesLabel->GetRect().top + 20, frameTop);
    RunUntilReady();

    // The round shows its count at the label's own size and place again.
    ThreeScatters();
    GameTimerTick();
    EXPECT_EQ(FreeGamesLabel->GetFontSize(), 24u);
    EXPECT_LE(FreeGamesLabel->GetRect().top + 24, frameTop);
    EXPECT_EQ(FreeGamesLabel->GetRect().right, 800);
}

TEST_F(FreeGamesTest, TheBackdropCrossFadesAtTheStartAndTheEnd)
{
    ASSERT_TRUE(IsChild(BackgroundFadeDialog));
    // Static, so the bytes are built once and last to the end of the program, and the pointer
    // given to AddMemoryFile never dangles. The small picture answers for both backdrops, so each
    // fade has an image to start from.
    static TBytes const backdrop = [] {
        TJpegSpec spec;
        spec.width = spec.height = 8;
        spec.samples.assign(8 * 8 * 3, 90);
        return WriteJpeg(spec);
    }();
    for (char const* name : {"graphics/gamebg.jpg", "graphics/gamebg-feature.jpg"})
        TFile::AddMemoryFile(name, backdrop.data(), unsigned(backdrop.size()));
    // The order matters: the second pass ends the round that the first one started.
    for (bool start : {true, false}) {
        SCOPED_TRACE(start);
        if (start) {
            ThreeScatters();
            GameTimerTick();
        } else {
            DeactivateFeature();
        }
        EXPECT_TRUE(BackgroundFadeDialog->IsEnabled());
        EXPECT_FLOAT_EQ(BackgroundFadeDialog->GetAlpha(), 1);
        EXPECT_NE(BackgroundFadeImage->GetAnimation()->GetImage(), nullptr);
        EXPECT_TRUE(TurnsUntil([] { return !BackgroundFadeDialog->IsEnabled(); }, 1000));
        EXPECT_FLOAT_EQ(BackgroundFadeDialog->GetAlpha(), 0);
        // The picture that faded out is not held under the new one.
        EXPECT_EQ(BackgroundFadeImage->GetAnimation()->GetImage(), nullptr);
    }
}

TEST_F(FreeGamesTest, TheFirstFreeSpinSetsAStoppedGameTimerTickingAgain)
{
    StartCoconutGames(0);
    DeactivateFeature();
    RunUntilReady();
    // With the timer stopped, engine turns alone play nothing. The test passes only if starting
    // the next round sets the timer's animation going again.
    GameTimer->StopWindowAnimation();
    StartCoconutGames(10);
    // The first spin takes 10 down to 9. Falling below 8 needs two more spins, both of which have
    // to come from the timer.
    ASSERT_FLOAT_EQ(RemainingSpins, 9);
    // Autoplay presses Spin from the game tick once each spin is paid.
    EXPECT_TRUE(TurnsUntil([] { return RemainingSpins < 8; }, 20000));
}

TEST_F(FreeGamesTest, TheRoundsWinLightsTheGambleTrails)
{
    for (float won : {0.0f, 12.5f}) {
        SCOPED_TRACE(won);
        StartCoconutGames(1);
        // Set after the first spin has started and just before the round ends, so the ending sees
        // exactly this win whatever the reels hold.
        Winnings = won;
        DeactivateFeature();
        EXPECT_EQ(IsChild(gambleFireworks), won > 0);
        EXPECT_EQ(IsChild(rouletteFireworks), won > 0);
        DestroyControlTrails();
        RunUntilReady();
    }
}

TEST_F(FreeGamesTest, EachReelViewPlacesTheMultiplierAndGivesTheMonkeyItsPath)
{
    struct Case {
        void (*view)();
        int multiplierLeft;
        char const* path;
    } const cases[] = {
        {Set3DMode, 93, "resources/monkeywalkrounded.path"},
        {Set2DMode, 43, "resources/monkeywalksquare.path"},
        {SetSecond3DMode, 43, "resources/monkeywalksquare.path"},
        {SetThird3DMode, 43, "resources/monkeywalksquare.path"},
    };
    StartCoconutGames(20);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.path);
        // Turned on before each switch, so the check below shows that choosing a view resets the
        // direction.
        Feature.monkeyMirrored = true;
        c.view();
        ASSERT_NE(MultiplierWindow(), nullptr);
        EXPECT_EQ(ScreenRect(MultiplierWindow()), TRect(c.multiplierLeft, 89, c.multiplierLeft + 115, 127));
        EXPECT_EQ(Feature.monkeyPath, str(c.path));
        EXPECT_FALSE(Feature.monkeyMirrored);
    }
}

TEST_F(FreeGamesTest, TheMonkeyWalksClearOfTheReadOutsAboveTheReels)
{
    // Its feet follow the path, so its 65-pixel-high window stands above each point; the multiplier, the
    // count and the jackpot stand above y = 127.
    TFile::ScanFolderForResources((std::string(CANOPY_BINARY_DIR) + "/assets/resources").c_str(), "resources/");
    for (char const* name : {"resources/monkeywalksquare.path", "resources/monkeywalkrounded.path"}) {
        SCOPED_TRACE(name);
        CTVShape path;
        path.LoadFromFile(name);
        // Without this a path that failed to load would pass, as the loop would check nothing.
        ASSERT_GT(path.GetSegmentCount(), 0u);
        // A point has to lie at y = 192 or further down, since 192 - 65 = 127.
        for (unsigned i = 0; i < path.GetSegmentCount(); ++i)
            EXPECT_GE(path.GetSegment(i).start.y - 65, 127) << i;
    }
}

TEST_F(FreeGamesTest, TerminatingEndsTheRoundAfterTheSpinInProgress)
{
    StartCoconutGames(20);
    TerminateFreeSpins();
    PlayOutRound(20000);
    EXPECT_FALSE(FeatureActive);
}

}  // namespace
