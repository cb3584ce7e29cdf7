// The tutorial: page moves, the buttons held back while a page sets itself up, the masks' gaps and set-ups.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/tiledialog.h"
#include "game/butterflybonus.h"
#include "game/coconutbonus.h"
#include "game/features.h"
#include "game/gamestate.h"
#include "game/pays.h"
#include "game/tutorial.h"
#include "game/tutorialpages.h"
#include "bonusfixture.h"
#include "bonusflowfixture.h"
#include "game/jackpotbonus.h"
#include "Torvane/runtime/sliceddialog.h"

namespace {

// Pages run from 1 to 23. The moves stop at the ends, so going back from 1 stays at 1 and going on
// from 23 stays at 23.
TEST(TutorialPages, NextAndPreviousStayWithinThePages)
{
    const struct {
        unsigned page, next, prev;
    } cases[] = {{1, 2, 1}, {2, 3, 1}, {12, 13, 11}, {22, 23, 21}, {23, 23, 22}};
    for (auto const& c : cases) {
        EXPECT_EQ(NextTutorialPage(c.page), c.next) << c.page;
        EXPECT_EQ(PrevTutorialPage(c.page), c.prev) << c.page;
    }
}

// In the flat five-reel layout a (reel, row) cell, rows from the bottom, is 139 × 128 from (53, 122).
bool CellCovered(TutorialLayout const& layout, unsigned reel, unsigned row)
{
    // The cell's centre decides. Rows count from the bottom while y grows downwards, hence 2 -
    // row: reel 4, row 2 gives (678, 186), and reel 0, row 0 gives (122, 442).
    const int x = 53 + 139 * int(reel) + 69, y = 122 + 128 * (2 - int(row)) + 64;
    for (unsigned m = 0; m < layout.maskCount; ++m) {
        TutorialMask const& mask = layout.masks[m];
        // The right and lower edges are outside the mask, so masks that touch do not share a
        // pixel.
        if (x >= mask.x && x < mask.x + int(mask.width) && y >= mask.y && y < mask.y + int(mask.height))
            return true;
    }
    return false;
}

TEST(TutorialPages, MasksLeaveOnlyTheShownSymbolsUncovered)
{
    // Each page is listed with the (reel, row) cells its masks must leave open. Page 7 shows the
    // two middle-row cells where the page lays its wilds.
    const std::vector<std::pair<unsigned, std::vector<std::pair<unsigned, unsigned>>>> pages = {
        {7, {{0, 1}, {1, 1}}},
        {8, {{0, 2}, {1, 2}, {4, 2}}},
        {14, {{0, 2}, {1, 2}, {3, 1}, {4, 1}}},
        {15, {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
    };
    // All fifteen cells are checked both ways: a listed cell must be open and any other must be
    // covered.
    for (auto const& [page, open] : pages)
        for (unsigned reel = 0; reel < 5; ++reel)
            for (unsigned row = 0; row < 3; ++row) {
                bool shown = false;
                for (auto const& item : open)
                    shown = shown || item == std::make_pair(reel, row);
                EXPECT_EQ(CellCovered(TutorialPageLayout(page), reel, row), !shown)
                    << "page " << page << " reel " << reel << " row " << row;
            }
}

class TutorialTest : public BonusTest {
protected:
    void TearDown() override
    {
        // The card is closed first, while the fixture's windows still exist.
        CloseTutorials();
        BonusTest::TearDown();
    }
    static void Press(CTVButton* button)
    {
        // A missing button fails the test but returns only from Press, so the caller's later
        // checks still run.
        ASSERT_TRUE(button);
        button->OnMouseDown(TPoint(0, 0));
        button->OnMouseUp(TPoint(0, 0));
    }
    void Open(unsigned page)
    {
        ShowFirstTutorial();
        // Starting from the page before and turning forward runs the wanted page's own set-up, as
        // a player's click on Next would.
        currentTutorial = uint8_t(page - 1);
        ShowNextTutorial();
    }
};

TEST_F(TutorialTest, ButtonsWorkOnlyAfterThePageDelay)
{
    ShowFirstTutorial();
    ASSERT_TRUE(TutorialCardShown());
    EXPECT_EQ(currentTutorial, 1);
    // The buttons exist at once but ignore a press until the page's delay is over, about 100 ms on
    // page 1.
    Press(NextTutorial);
    EXPECT_EQ(currentTutorial, 1);
    RunEvents(110);
    Press(NextTutorial);
    EXPECT_EQ(currentTutorial, 2);
    // Page 2 holds its buttons longer: a press after 1000 ms is still ignored, and one after 1600
    // ms works.
    RunEvents(1000);
    Press(NextTutorial);
    EXPECT_EQ(currentTutorial, 2);
    RunEvents(600);
    Press(PrevTutorial);
    EXPECT_EQ(currentTutorial, 1);
    // Page 1 away from the menu goes back to it, which takes the card and its buttons away until
    // the menu deals the card again.
    EXPECT_FALSE(TutorialCardShown());
    EXPECT_EQ(PrevTutorial, nullptr);
}

TEST_F(TutorialTest, LastPagesBringButtonsAtOnceThenClose)
{
    // Page 22 answers without any wait, and Next takes the card away although NextTutorialPage(22)
    // gives 23.
    Open(22);
    EXPECT_EQ(currentTutorial, 22);
    Press(NextTutorial);
    EXPECT_FALSE(TutorialCardShown());
}

TEST_F(TutorialTest, ClosingDuringADelayLeavesNoPendingReset)
{
    ShowFirstTutorial();
    RunEvents(110);
    // Turning to page 2 starts its long delay, and the card is closed while that is still pending.
    Press(NextTutorial);
    CloseTutorials();
    // The closed windows are freed now, so a reset that fired later would reach buttons that are
    // gone. The 2000 ms below outlast the delay.
    mManager->ClearDestroyedWindows();
    EXPECT_FALSE(TutorialCardShown());
    RunEvents(2000);
    EXPECT_FALSE(NextTutorial);
}

TEST_F(TutorialTest, WildcardPageLaysTheWilds)
{
    Open(7);
    ASSERT_TRUE(reelSet);
    EXPECT_EQ(reelSet->GetSymbolID(0, 1), unsigned(kWildSymbol));
    EXPECT_EQ(reelSet->GetSymbolID(1, 1), unsigned(kWildSymbol));
}

TEST_F(TutorialTest, ButterflyPagesSetTheFeatureFlags)
{
    Open(9);
    EXPECT_TRUE(ActivateButterflyFeature);
    EXPECT_TRUE(ShowTutorial);
    EXPECT_FALSE(ForcedJackpot);

    // The flag is cleared so that the check below sees page 13 raise it again. Only that page also
    // asks for the forced jackpot.
    ActivateButterflyFeature = false;
    currentTutorial = 12;
    ShowNextTutorial();
    EXPECT_TRUE(ActivateButterflyFeature);
    EXPECT_TRUE(ForcedJackpot);
}

TEST_F(TutorialTest, BigWildcardPageAddsTheReelWildOnceAndTheBananaPageRemovesIt)
{
    ASSERT_TRUE(reelSet);
    const unsigned symbols = reelSet->GetSymbolCount();
    // The count equals the reel wild's index, so the symbol added next gets exactly that number.
    ASSERT_EQ(symbols, unsigned(kReelWildSymbol));
    Open(15);
    EXPECT_EQ(reelSet->GetSymbolCount(), symbols + 1);
    EXPECT_EQ(reelSet->GetSymbolID(2, 0), unsigned(kReelWildSymbol));
    // Going to page 16 and back enters page 15 a second time, which must not add the symbol twice.
    // One more step back, to page 14, removes it.
    ShowNextTutorial();
    ShowPrevTutorial();
    EXPECT_EQ(reelSet->GetSymbolCount(), symbols + 1);
    ShowPrevTutorial();
    EXPECT_EQ(reelSet->GetSymbolCount(), symbols);
}

TEST_F(TutorialTest, ButterflyScreenOpensAndTheCoconutPageOpensTheStaticCoconutScreen)
{
    Open(9);
    // The page only raises a request; the screen opens when the game next runs.
    Step();
    ASSERT_TRUE(IsChild(ButterflyDialog));
    ShowNextTutorial();
    ShowNextTutorial();
    EXPECT_EQ(currentTutorial, 11);
    EXPECT_FALSE(IsChild(CoconutDialog));
    // The coconut screen comes up about a second after page 11 does, and turning to page 12 closes
    // it.
    RunEvents(1010);
    EXPECT_TRUE(IsChild(CoconutDialog));
    ShowNextTutorial();
    EXPECT_FALSE(IsChild(CoconutDialog));
}

// The tutorial over the running game: the bonus screens it opens come up under the card.
class TutorialFlowTest : public BonusFlowTest {
protected:
    TutorialFlowTest() { mPlayFromMenu = false; }
    void TearDown() override
    {
        CloseTutorials();
        BonusFlowTest::TearDown();
    }
    // The player's way in: the menu's Tutorials button, then the second page starts the game; from
    // there the test turns to the page.
    void Open(unsigned page)
    {
        TutorialsClick();
        ASSERT_TRUE(TutorialCardShown());
        ShowNextTutorial();
        ASSERT_TRUE(RunUntil(GameReady, 10000));
        // As in the other fixture, the page before is set by hand so that Next runs the wanted
        // page's set-up.
        currentTutorial = uint8_t(page - 1);
        ShowNextTutorial();
    }
    // Waits for the page's buttons, then clicks Next where the card shows it; the page it led to.
    unsigned ClickNextOnCard()
    {
        // The condition is never true, so this simply lets the page's own delay pass, with 400 ms
        // to spare.
        RunUntil([] { return false; }, TutorialPageLayout(currentTutorial).buttonsDelayMs + 400);
        TutorialLayout const& layout = TutorialPageLayout(currentTutorial);
        // The click goes to a screen position, the card's corner plus the middle of its Next
        // button. A bonus screen lying over the card would catch it, and the page would not
        // change.
        Click(layout.cardX + 146 + 47, layout.cardY + 203 + 12);
        return currentTutorial;
    }
    // The cards are dealt once the last one is among the windows.
    static bool Dealt() { return IsChild(ButterflyRevealers[kButterflyCards - 1]); }
};

TEST_F(TutorialFlowTest, TheCardStaysInReachOverEachBonusScreenItOpens)
{
    // Pages 9 to 14 are turned by real clicks while the butterfly, coconut and jackpot screens
    // come up in turn.
    Open(9);
    ASSERT_TRUE(RunUntil(Dealt, 5000));
    EXPECT_EQ(ClickNextOnCard(), 10u);
    EXPECT_EQ(ClickNextOnCard(), 11u);
    ASSERT_TRUE(RunUntil([] { return IsChild(CoconutDialog); }, 2000));
    EXPECT_EQ(ClickNextOnCard(), 12u);
    EXPECT_FALSE(IsChild(CoconutDialog));
    EXPECT_EQ(ClickNextOnCard(), 13u);
    ASSERT_TRUE(RunUntil([] { return IsChild(JackpotDialog); }, 2000));
    EXPECT_EQ(ClickNextOnCard(), 14u);
}

TEST_F(TutorialFlowTest, TheJackpotPageReopensAClosedButterflyScreenAndThenOpensTheJackpot)
{
    // Jumping straight to page 13 means no butterfly screen is open, so the page has to bring one
    // up itself. The deal uses up ForcedJackpot, which is why it is false once the cards are
    // there.
    Open(13);
    EXPECT_TRUE(ForcedJackpot);
    ASSERT_TRUE(RunUntil(Dealt, 5000));
    EXPECT_FALSE(ForcedJackpot);
    EXPECT_EQ(currentTutorial, 13u);
    EXPECT_EQ(ButterflyRevealers[1]->GetAnimation()->GetImage()->texture,
              CTVTexture::Get("graphics/bonus-jplay.jpg")->texture);
    // The jackpot screen then opens without a click, and the butterfly screen stays open beneath
    // it.
    ASSERT_TRUE(RunUntil([] { return IsChild(JackpotDialog); }, 1500));
    EXPECT_TRUE(IsChild(ButterflyDialog));
    EXPECT_EQ(ClickNextOnCard(), 14u);
}

TEST_F(TutorialFlowTest, ATutorialClosedOnTheJackpotPageLeavesTheNextRealButterflyToThePlayer)
{
    Open(13);
    // Closing comes right after page 13 has set ForcedJackpot, before any deal could use it up.
    CloseTutorials();
    ASSERT_TRUE(RunUntil(MainMenuShown, 10000));
    PlayClick();
    ASSERT_TRUE(RunUntil(GameReady, 10000));
    // This butterfly comes from play. Its cards must become ready and wait for the player, with no
    // jackpot screen opening by itself.
    ASSERT_TRUE(DealButterflyPrize(3));
    EXPECT_FALSE(ForcedJackpot);
    EXPECT_TRUE(RunUntil(CardsArmed, 5000));
    EXPECT_FALSE(IsChild(JackpotDialog));
}

}  // namespace
