// The options screen, the quit question and the high-score table over a root screen: each opens once, closes, and is gone with the root.
#include <gtest/gtest.h>

#include "Torvane/runtime/engine.h"
#include "core/clock.h"
#include "game/gamestate.h"
#include "game/options.h"
#include "game/scores.h"
#include "game/shelldialogs.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

class ShellScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        playGeneralSounds[CurrentPlayerID] = false;
        manager = new TWindowManager;
        manager->SetScreen(new TScreen);
        GetEngineClock()->Reset();
        GetEngineClock()->Start();
    }
    void TearDown() override
    {
        delete manager;
        GetEngineClock()->Pause();
    }

    TWindowManager* manager = nullptr;
};

TEST_F(ShellScreenTest, OpensOnceAndClosesAtOnce)
{
    EXPECT_FALSE(OptionsShown());
    OptionsClick();
    ASSERT_TRUE(OptionsShown());
    OptionsClick();
    EXPECT_TRUE(OptionsShown());
    // The switches reach the open screen's boxes without harm.
    ToggleFS();
    ToggleUltraFastMode();
    Set6Reels();
    OptionsUpArrowClick();
    HideOptionsScreen();
    EXPECT_FALSE(OptionsShown());
    EXPECT_EQ(reelCount[CurrentPlayerID], 6u);
}

// A screen torn down with the root's windows is not taken for open afterwards.
TEST_F(ShellScreenTest, TornDownScreenIsNotShown)
{
    OptionsClick();
    ASSERT_TRUE(OptionsShown());
    delete manager;
    manager = new TWindowManager;
    manager->SetScreen(new TScreen);
    EXPECT_FALSE(OptionsShown());
    Set5Reels();
    ToggleFS();
    EXPECT_EQ(reelCount[CurrentPlayerID], 5u);
}

TEST_F(ShellScreenTest, QuitQuestionResumesThePausedGameAndOpensOnce)
{
    if (!IsPaused())
        TogglePause();
    ExitClick();
    EXPECT_FALSE(IsPaused());
    ASSERT_TRUE(QuitQuestionShown());
    ExitClick();
    EXPECT_FALSE(IsPaused());
    ContinueGame();
    EXPECT_FALSE(QuitQuestionShown());
    // Closing, it is no longer the open question, so Esc asks again.
    ExitClick();
    EXPECT_TRUE(QuitQuestionShown());
}

TEST_F(ShellScreenTest, HighScoreTableOpensOnceAndCloses)
{
    ShowHighScores();
    ASSERT_TRUE(HighScoresShown());
    ShowHighScores();
    HighScoresClick();
    EXPECT_TRUE(HighScoresShown());
    HideHighScores();
    EXPECT_FALSE(HighScoresShown());
    HideHighScores();
    EXPECT_FALSE(HighScoresShown());
}
