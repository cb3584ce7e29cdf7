// The butterfly bonus: its trigger, the dealing of the prize kinds, pairs and their prizes, autoplay.
#include "game/butterflybonus.h"

#include <set>

#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/sliceddialog.h"
#include "Torvane/runtime/tiledialog.h"
#include "bonusfixture.h"
#include "game/coconutbonus.h"
#include "game/jackpotbonus.h"
#include "game/features.h"

namespace {

// Checks the butterfly bonus by calling its steps directly, with draws and time supplied by the
// fixture. A test opens the screen, has kinds dealt into RevealerBonuses, may overwrite them, arms
// the cards and turns them until a pair is found. The order matters: dealing needs the open
// dialog, and a card can be turned only once its hotspot is armed. The prize is then read from the
// game's globals, such as PowerBet, TargetSpins and Winnings, while follow-up screens appear only
// after RunEvents lets the global timer run.
class ButterflyTest : public BonusTest {
protected:
    // Opens the bonus and deals; the zoom is skipped.
    void Deal()
    {
        InitializeButterflyFeature();
        FillButterflyScreen();
    }
    // Collects the kinds seen over several whole deals. The dialog is destroyed after each one, so
    // the next deal opens a new bonus; the set drops repeats, so it tells which kinds can occur,
    // not how often.
    std::set<unsigned> DealtKinds(unsigned deals)
    {
        std::set<unsigned> kinds;
        for (unsigned d = 0; d < deals; ++d) {
            Deal();
            kinds.insert(RevealerBonuses, RevealerBonuses + kButterflyCards);
            Destroy(ButterflyDialog);
        }
        return kinds;
    }
    // Turns card n and lets both of its animations end.
    void Turn(unsigned n)
    {
        // An armed card has exactly one hotspot, and a turned one has none. Stopping here keeps a
        // missing handler from being called, but a fatal assertion leaves only this helper: the
        // calling test goes on.
        ASSERT_EQ(ButterflyRevealers[n]->GetHotspotCount(), 1u) << n;
        ButterflyRevealers[n]->GetOnHotspot(0)();
        // Called directly in place of the two animation ends. The second call settles the turn: it
        // allows another selection, or keeps it barred once a pair is won.
        ShowButterflyBonus();
        DetermineButterflyWin();
    }
    // Overwrites the first cards after the deal and before the hotspots are armed. Cards beyond
    // the list keep their dealt kinds, so Arm({}) leaves the deal as it is; the list may hold at
    // most kButterflyCards entries.
    void Arm(std::initializer_list<uint8_t> kinds)
    {
        Deal();
        unsigned n = 0;
        for (uint8_t kind : kinds)
            RevealerBonuses[n++] = kind;
        ActivateButterflyHotspots();
    }
};

TEST_F(ButterflyTest, TriggerNeedsThreeButterfliesOnThreeRowsAndFourOnFour)
{
    struct Case {
        unsigned rows, count;
        bool paytable;
        bool answer, starts;
    };
    // The fifth case has enough butterflies with the paytable enabled: the callback still answers
    // true, but no bonus is started.
    const Case cases[] = {
        {3, 2, false, false, false}, {3, 3, false, true, true},  {4, 3, false, false, false},
        {4, 4, false, true, true},   {3, 3, true, true, false},  {3, 2, true, false, false},
    };
    for (Case const& c : cases) {
        // Both flags are set again for each case, since a starting trigger changes them: it raises
        // ActivateButterflyFeature and clears ShowTutorial.
        ActivateButterflyFeature = false;
        ShowTutorial = true;
        reelSet->SetVisibleSymbols(c.rows);
        if (c.paytable)
            PaytableDialog->Enable();
        else
            PaytableDialog->Disable();
        // An arbitrary amount that must come back unchanged: the trigger reports through its
        // answer and the flags, not through the pay.
        float pay = 7;
        EXPECT_EQ(ButterflyFeatureCallback(c.count, pay), c.answer) << c.rows << " rows, " << c.count;
        EXPECT_EQ(ActivateButterflyFeature, c.starts) << c.rows << " rows, " << c.count;
        EXPECT_EQ(ShowTutorial, !c.starts);
        EXPECT_EQ(pay, 7);
    }
}

TEST_F(ButterflyTest, OpeningStopsTheGameTimerAndDealingFillsFifteenCards)
{
    ActivateButterflyFeature = true;
    InitializeButterflyFeature();
    EXPECT_FALSE(ActivateButterflyFeature);
    EXPECT_FALSE(GameTimer->IsEnabled());
    ASSERT_TRUE(IsChild(ButterflyDialog));
    EXPECT_TRUE(ButterflyDialog->GetModal());
    FillButterflyScreen();
    for (unsigned n = 0; n < kButterflyCards; ++n) {
        ASSERT_TRUE(IsChild(ButterflyRevealers[n]));
        EXPECT_EQ(ButterflyRevealers[n]->GetHotspotCount(), 0u);
    }
    // Card 5 is back at x 86, below the first row, which fits rows of five.
    EXPECT_EQ(ButterflyRevealers[5]->GetWindowPos().x, 86);
    EXPECT_EQ(ButterflyRevealers[5]->GetWindowPos().y, 288);
}

TEST_F(ButterflyTest, PoolOfKindsFollowsTheRound)
{
    struct Case {
        char const* name;
        bool feature;
        uint16_t powerBetGames;
        float remaining, multiplier, winnings;
        std::set<unsigned> kinds;
    };
    // The limits drop single kinds from the free-games pool: under one spin left removes 4 and 5,
    // a multiplier of 10 removes 5, and a billion won removes 3.
    const Case cases[] = {
        {"base game", false, 0, 0, 1, 0, {0, 1, 2, 3, 4, 5}},
        {"base game, power bet running", false, 3, 0, 1, 0, {3, 4, 5}},
        {"free games", true, 0, 5, 1, 0, {0, 1, 3, 4, 5, 6}},
        {"free games, under one spin left", true, 0, 0.5f, 1, 0, {0, 1, 3, 6}},
        {"free games, multiplier at 10", true, 0, 5, 10, 0, {0, 1, 3, 4, 6}},
        {"free games, a billion won", true, 0, 5, 1, 1e9f, {0, 1, 4, 5, 6}},
    };
    for (Case const& c : cases) {
        FeatureActive = c.feature;
        PowerBetGames = c.powerBetGames;
        RemainingSpins = c.remaining;
        WinMultiplier = c.multiplier;
        Winnings = c.winnings;
        // Twelve deals make 180 cards. With six equally likely kinds, the chance that a given one
        // never shows is (5/6)^180, about 6 in 10^15, so a missing kind means it is not in the
        // pool.
        std::set<unsigned> kinds = DealtKinds(12);
        kinds.erase(2);  // free games plant it; checked below
        std::set<unsigned> want = c.kinds;
        want.erase(2);
        EXPECT_EQ(kinds, want) << c.name;
    }
    // Kind 2 on its own: a running power bet keeps it out of the base game, while in free games it
    // must turn up although the random pool there lacks it.
    FeatureActive = false;
    PowerBetGames = 3;
    EXPECT_EQ(DealtKinds(12).count(2), 0u);
    FeatureActive = true;
    EXPECT_EQ(DealtKinds(12).count(2), 1u);
}

TEST_F(ButterflyTest, EverySecondJackpotDealtInTheBaseGameIsRedrawnAcrossBonuses)
{
    // Every first draw is the jackpot (kind 5 of 6); each redraw gives kind 0.
    SkipBonus = false;
    InitializeButterflyFeature();
    for (unsigned n = 0; n < kButterflyCards; ++n) {
        // DrawFor aims at the middle of an index's share of the 32-bit range: for 5 of 6 it gives
        // 11/12 of 2^32, and times 6 that is 5.5, cut to 5. The redraw must be queued right after
        // the jackpot it replaces, because draws are taken strictly in order.
        mDraws.push_back(DrawFor(5, 6));
        if (n % 2 == 1)
            mDraws.push_back(DrawFor(0, 6));
    }
    FillButterflyScreen();
    for (unsigned n = 0; n < kButterflyCards; ++n)
        EXPECT_EQ(RevealerBonuses[n], n % 2 ? 0 : 5) << n;
    // Fifteen jackpots were drawn, the even cards keeping theirs and the odd ones redrawn. An odd
    // total leaves the flag set, so the next jackpot, in another bonus, is the one to be redrawn.
    EXPECT_TRUE(SkipBonus);
    Destroy(ButterflyDialog);
    InitializeButterflyFeature();
    // Card 0 uses up two draws, the jackpot and its replacement; card 1 takes the third. The
    // seeded sequence serves the other cards.
    mDraws = {DrawFor(5, 6), DrawFor(0, 6), DrawFor(5, 6)};
    FillButterflyScreen();
    EXPECT_EQ(RevealerBonuses[0], 0);  // the run's sixteenth jackpot: redrawn
    EXPECT_EQ(RevealerBonuses[1], 5);
}

TEST_F(ButterflyTest, TheLargestDrawPlantsOnTheLastCard)
{
    FeatureActive = true;
    RemainingSpins = 5;
    SetMachineRandSource([] { return ~0u; });  // R rounds to 1.0
    Deal();
    // A position of 1.0 times 15 cards would be index 15, one past the end, so the planted kind 2
    // has to be held to card 14.
    EXPECT_EQ(RevealerBonuses[kButterflyCards - 1], 2);
}

TEST_F(ButterflyTest, FirstKindTurnedTwiceIsWonAndLaterClicksAreIgnored)
{
    FeatureActive = false;
    // Kind 1 lies on cards 0, 4, 9 and others. Turning 0, 1 and 4 shows kinds 1, 3, 1, so the
    // third turn makes the first pair.
    Arm({1, 3, 0, 4, 1, 5, 2, 3, 0, 4, 1, 5, 2, 3, 0});
    Turn(0);
    EXPECT_TRUE(CanSelectRevealer);
    EXPECT_EQ(BonusAwarded[1], 1);
    EXPECT_EQ(ButterflyRevealers[0]->GetHotspotCount(), 0u);
    Turn(1);
    Turn(4);
    EXPECT_FALSE(CanSelectRevealer);
    EXPECT_EQ(PowerBet, 10);
    EXPECT_EQ(PowerBetGames, 10);
    // Card 2 is still armed, but a click after the win must change nothing: LastRevealer stays at
    // 4 and the hotspot remains.
    ClickButterflyRevealer2();
    EXPECT_EQ(LastRevealer, 4);
    EXPECT_EQ(ButterflyRevealers[2]->GetHotspotCount(), 1u);
    RunEvents(1600);
    EXPECT_FALSE(ButterflyDialog->GetModal());  // closing by tiles
}

TEST_F(ButterflyTest, PrizesOfTheBaseGameAndTheFreeGames)
{
    struct Case {
        bool feature;
        uint8_t kind;
        uint16_t powerBet;  // 1 is none
        int32_t target;
        float winnings, multiplier;
        bool wild, coconut, jackpot;
    };
    // The same kind pays differently by round: 0 to 2 give a power bet of 5, 10 or 20 in the base
    // game but set TargetSpins in free games, and the jackpot is kind 5 in the base game and 6 in
    // free games. A target of -1 means none was set.
    const Case cases[] = {
        {false, 0, 5, -1, 100, 1, false, false, false},   {false, 1, 10, -1, 100, 1, false, false, false},
        {false, 2, 20, -1, 100, 1, false, false, false},  {false, 3, 1, -1, 200, 1, false, false, false},
        {false, 4, 1, -1, 100, 1, false, true, false},    {true, 0, 1, 10, 100, 1, false, false, false},
        {true, 1, 1, 20, 100, 1, false, false, false},    {true, 2, 1, 73, 100, 1, false, false, false},
        {true, 3, 1, -1, 200, 1, false, false, false},    {true, 4, 1, -1, 100, 1, true, false, false},
        {true, 5, 1, -1, 100, 2, false, false, false},  {false, 5, 1, -1, 100, 1, false, false, true},
        {true, 6, 1, -1, 100, 1, false, false, true},
    };
    for (Case const& c : cases) {
        // Prizes change globals and queue events, so both are reset to keep one case's prize out
        // of the next.
        ResetGameState();
        EmptyGlobalEvents();
        FeatureActive = c.feature;
        RemainingSpins = 3.5f;
        Winnings = 100;
        Arm({c.kind, c.kind});
        Turn(0);
        Turn(1);
        const int k = c.kind;
        EXPECT_EQ(PowerBet, c.powerBet) << c.feature << " " << k;
        EXPECT_EQ(TargetSpins, c.target) << c.feature << " " << k;
        EXPECT_EQ(Winnings, c.winnings) << c.feature << " " << k;
        EXPECT_EQ(WinMultiplier, c.multiplier) << c.feature << " " << k;
        EXPECT_EQ(ReelsWild, c.wild) << c.feature << " " << k;
        RunEvents(1000);
        EXPECT_EQ(IsChild(CoconutDialog), c.coconut) << c.feature << " " << k;
        if (c.jackpot) {
            // The jackpot screen opens only after its announcement has gone, unlike the coconut
            // screen, which is up within the first second.
            HideJackpotAwarded();  // the announcement's expiry
            RunEvents(300);
        }
        EXPECT_EQ(IsChild(JackpotDialog), c.jackpot) << c.feature << " " << k;
        Destroy(CoconutDialog);
        Destroy(JackpotDialog);
        Destroy(ButterflyDialog);
    }
}

TEST_F(ButterflyTest, AutoplayTurnsCardsAfterTheIdleDelayUnlessTheTutorialDrives)
{
    ShowTutorial = true;
    Arm({});
    // Longer than the three-second delay, so a card would have been turned if autoplay were
    // running.
    RunEvents(4000);
    EXPECT_TRUE(CanSelectRevealer);
    Destroy(ButterflyDialog);

    // A delay whose milliseconds pass 2^32 (704 ms once wrapped) still waits.
    ShowTutorial = false;
    FeatureTimerInterval[0] = 4294968;
    Arm({});
    // 4294968 s is 4294968000 ms, 704 more than 2^32. One second is past 704 ms, so a wrapped
    // delay would show here.
    RunEvents(1000);
    EXPECT_TRUE(CanSelectRevealer);
    Destroy(ButterflyDialog);

    FeatureTimerInterval[0] = 3;
    Arm({});
    // 2990 ms stays just under the delay and the next 20 ms cross it, so the turn is pinned to
    // three seconds.
    RunEvents(2990);
    EXPECT_TRUE(CanSelectRevealer);
    RunEvents(20);
    EXPECT_FALSE(CanSelectRevealer);
    unsigned turned = 0;
    for (CTVImage* card : ButterflyRevealers)
        turned += card->GetHotspotCount() == 0;
    EXPECT_EQ(turned, 1u);
}

TEST_F(ButterflyTest, ClosingEnablesTheGameTimerAndLaysTheWildReelsInTheFlatView)
{
    // Opening the bonus stops the game timer, which gives the closing something to enable again.
    InitializeButterflyFeature();
    ReelsWild = true;
    CurrentReelMode = 1;
    // The wild overlays are laid at once, but the game timer stays off until queued events have
    // run.
    ActivateTheGameTimer();
    EXPECT_FALSE(GameTimer->IsEnabled());
    for (CTVWindow* overlay : WildReels)
        EXPECT_TRUE(IsChild(overlay));
    RunEvents(1000);
    EXPECT_TRUE(GameTimer->IsEnabled());
    EXPECT_TRUE(CanEnable);
    DestroyWildReels();
    // The pointers themselves must be cleared, not just the windows destroyed.
    for (CTVWindow* overlay : WildReels)
        EXPECT_EQ(overlay, nullptr);
}

}  // namespace
