// The shell's screens through the engine's own turns: the quit question, the rules, the shortcuts, the pause
// overlay and the full-screen toggle.
#include <gtest/gtest.h>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/sliceddialog.h"
#include "game/pays.h"
#include "game/gamestate.h"
#include "game/shelldialogs.h"
#include "shellfixture.h"

namespace {

TEST(Shell, FullScreenToggleFlipsTheCurrentPlayersOption)
{
    ResetGameState();
    const bool start = fullScreen[CurrentPlayerID];
    ToggleFS();
    EXPECT_EQ(fullScreen[CurrentPlayerID], !start);
    ToggleFS();
    EXPECT_EQ(fullScreen[CurrentPlayerID], start);
}

TEST(Shell, PauseTogglesTheEngine)
{
    const bool start = IsPaused();
    TogglePause();
    EXPECT_EQ(IsPaused(), !start);
    TogglePause();
    EXPECT_EQ(IsPaused(), start);
}

// Centres of the quit question's buttons once it rests at (225, 125).
constexpr int kContinueX = 402, kContinueY = 211;

CTVDialog* QuestionOf(CTVWindow* back)
{
    return back ? back->GetParent()->GetCast<CTVDialog>() : nullptr;
}

TEST_F(ShellTest, QuestionOverTheGameSlidesInWithThreeButtonsAndContinueSlidesItOut)
{
    ShowGameScreen();
    ExitClick();
    Run(1500);
    CTVDialog* question = QuestionOf(Named("dialogBack"));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->GetWindowPos().x, 225);
    EXPECT_NEAR(question->GetBackgroundLevel(), 0.5f, 1e-4f);
    EXPECT_EQ(CountUnder<CTVButton>(question), 3u);

    Click(kContinueX, kContinueY);
    EXPECT_FALSE(QuitQuestionShown());
    Run(1500);
    EXPECT_FALSE(Named("dialogBack"));
    EXPECT_TRUE(SpinEnabled());
}

TEST_F(ShellTest, QuestionResumesAPausedGameUnderIt)
{
    ShowGameScreen();
    InitializePauseDialog();
    TogglePause();
    ASSERT_TRUE(PauseShown());
    ExitClick();
    EXPECT_FALSE(IsPaused());
    EXPECT_FALSE(PauseShown());
    Run(1500);
    EXPECT_TRUE(Named("dialogBack"));
}

TEST_F(ShellTest, PauseFreezesASpinUnderTheOverlayAndResumingFinishesIt)
{
    ShowGameScreen();
    InitializePauseDialog();
    EXPECT_FALSE(PauseShown());
    Click(731, 545);
    Run(320);
    ASSERT_TRUE(reelSet->Running());
    const float offset = reelSet->GetSpinState(4).offset;
    const unsigned top = reelSet->GetSpinState(4).top;

    TogglePause();
    EXPECT_TRUE(IsPaused());
    EXPECT_TRUE(PauseShown());
    Run(10000);
    EXPECT_EQ(reelSet->GetSpinState(4).offset, offset);
    EXPECT_EQ(reelSet->GetSpinState(4).top, top);

    TogglePause();
    EXPECT_FALSE(PauseShown());
    for (unsigned turns = 0; turns < 1000 && !(SpinEnabled() && !reelSet->Running()); ++turns)
        Run(16);
    EXPECT_FALSE(reelSet->Running());
    EXPECT_TRUE(SpinEnabled());
}

// The rules picture's spots, as the player clicks them.
constexpr int kRulesBackX = 725, kRulesBackY = 546;

TEST_F(ShellTest, RulesOpenOnceAndTheBackSpotSlicesThemAway)
{
    ShowGameScreen();
    HelpClick();
    HelpClick();
    Run(2000);
    ASSERT_TRUE(RulesShown());
    EXPECT_EQ(CountUnder<CTVSlicedDialog>(mManager->GetScreen()), 1u);

    Click(kRulesBackX, kRulesBackY);
    Run(2000);
    EXPECT_FALSE(RulesShown());
    EXPECT_FALSE(Named("rulesBackground"));

    HelpClick();
    Run(2000);
    EXPECT_TRUE(RulesShown());
}

TEST_F(ShellTest, ShortcutsDropInAndAClickAnywhereTakesThemAway)
{
    ShowShortcutsScreen();
    Run(2000);
    ASSERT_TRUE(ShortcutsShown());
    CTVWindow* back = Named("screenBack");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetParent()->GetCast<CTVDialog>()->GetWindowPos().y, 45);
    EXPECT_TRUE(Named("set1") && Named("actions1") && Named("set2") && Named("actions2"));

    Click(120, 520);
    EXPECT_FALSE(ShortcutsShown());
    Run(2000);
    EXPECT_FALSE(Named("screenBack"));

    ShowShortcutsScreen();
    EXPECT_TRUE(ShortcutsShown());
}

// A screen torn down with the root's windows does not keep the next one from opening.
TEST_F(ShellTest, ShortcutsOpenAgainAfterTheRootWasTornDown)
{
    ShowShortcutsScreen();
    Run(500);
    delete mManager;
    mManager = new TWindowManager;
    mManager->SetScreen(new TScreen);
    EXPECT_FALSE(ShortcutsShown());
    ShowShortcutsScreen();
    Run(2000);
    EXPECT_TRUE(Named("screenBack"));
}

}  // namespace
