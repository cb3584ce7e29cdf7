// The tutorial as a player takes it: from the menu's button through every page by the card's own buttons,
// back to the menu, and the ways back from the game.
#include <gtest/gtest.h>

#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvtimer.h"
#include "game/features.h"
#include "game/scores.h"
#include "game/tutorial.h"
#include "game/tutorialpages.h"
#include "shellfixture.h"

namespace {

constexpr int kTutorialsX = 428, kTutorialsY = 511;

class MenuTutorialTest : public ShellTest {
protected:
    void TearDown() override
    {
        CloseTutorials();
        ShellTest::TearDown();
    }
    // Waits out the page's set-up, then presses the card's button as the player would.
    void Press(CTVButton* const& button)
    {
        const int delay = TutorialPageLayout(currentTutorial).buttonsDelayMs;
        Run(unsigned(delay) + 400);
        ClickCentre(button);
    }
};

TEST_F(MenuTutorialTest, FromTheMenuThroughEveryPageAndBackToTheMenu)
{
    EnterMenu();
    Click(kTutorialsX, kTutorialsY);
    ASSERT_TRUE(TutorialCardShown());
    ASSERT_EQ(currentTutorial, 1);
    for (unsigned page = 2; page <= kTutorialPages - 1; ++page) {
        Press(NextTutorial);
        ASSERT_EQ(currentTutorial, page);
        ASSERT_TRUE(TutorialCardShown()) << page;
        if (page == 2) {
            EXPECT_FALSE(MainMenuShown());
        }
    }
    Press(NextTutorial);
    EXPECT_FALSE(TutorialCardShown());
    EXPECT_FALSE(MainMenuShown());
    ASSERT_TRUE(RunUntil(MainMenuShown, 2000));
    EXPECT_FALSE(ShowTutorial);

    EnterMenu();
    PressPlay();
    ASSERT_TRUE(IsChild(GameTimer));
    EXPECT_TRUE(GameTimer->IsEnabled());
}

// The attract loop holds back while the card is up, and Play from the card takes away the attract
// screens that were up before it.
TEST_F(MenuTutorialTest, TheAttractLoopLeavesTheCardAloneAndPlayFromItClosesItsScreens)
{
    EnterMenu();
    Click(kTutorialsX, kTutorialsY);
    Run(10000);
    EXPECT_FALSE(HighScoresShown());
    CloseTutorials();

    ASSERT_TRUE(RunUntil(HighScoresShown, 10000));
    RunEngineTurn(nullptr, EventOf(TEvent::kKeyDown, 112));
    Run(2000);
    Click(614, 546);
    ASSERT_TRUE(RunUntil(TutorialCardShown, 3000));
    Run(500);
    ClickCentre(NextTutorial);
    ASSERT_TRUE(RunUntil(InTheGame, 10000));
    Run(2000);
    EXPECT_FALSE(HighScoresShown());
    EXPECT_FALSE(CreditsShown());
    EXPECT_TRUE(TutorialCardShown());
}

// Back from page 2 over the game goes to the menu, which deals a fresh card; the old card's buttons are gone.
TEST_F(MenuTutorialTest, BackToPageOneFromTheGameRestartsItOnTheMenu)
{
    EnterMenu();
    Click(kTutorialsX, kTutorialsY);
    Press(NextTutorial);
    Run(3000);
    ASSERT_EQ(currentTutorial, 2);
    ASSERT_FALSE(MainMenuShown());
    Press(PrevTutorial);
    EXPECT_TRUE(MainMenuShown());
    EXPECT_FALSE(TutorialCardShown());
    ASSERT_TRUE(RunUntil(TutorialCardShown, 5000));
    EXPECT_EQ(currentTutorial, 1);
    Press(NextTutorial);
    EXPECT_EQ(currentTutorial, 2);
}

TEST_F(MenuTutorialTest, ClosingOverTheGameReturnsToTheMenuAndOverTheMenuLeavesIt)
{
    EnterMenu();
    Click(kTutorialsX, kTutorialsY);
    Press(CloseTutorial);
    EXPECT_FALSE(TutorialCardShown());
    Run(2000);
    EXPECT_TRUE(MainMenuShown());

    Click(kTutorialsX, kTutorialsY);
    Press(NextTutorial);
    Run(3000);
    Press(CloseTutorial);
    EXPECT_FALSE(MainMenuShown());
    Run(2000);
    EXPECT_TRUE(MainMenuShown());
    EXPECT_FALSE(TutorialCardShown());
}

}  // namespace
