// The shell's screens as a player reaches them in the running game, through the engine's own turns: the
// quit question, the pause overlay, the rules, the shortcuts and the full-screen toggle.
#include <gtest/gtest.h>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/sliceddialog.h"
#include "game/features.h"
#include "game/gamestate.h"
#include "game/pays.h"
#include "game/shelldialogs.h"
#include "game/tutorial.h"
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

constexpr int kEsc = 27, kF1 = 112, kF2 = 113;
// Centres of the quit question's buttons once it rests at (225, 125).
constexpr int kContinueX = 402, kContinueY = 211;
constexpr int kQuitToMenuX = 401, kQuitToMenuY = 278;
// The rules picture's spots and the menu's Help button.
constexpr int kRulesBackX = 725, kRulesBackY = 546;
constexpr int kRulesTutorialsX = 614, kRulesTutorialsY = 546;
constexpr int kMenuHelpX = 218, kMenuHelpY = 497;

CTVDialog* QuestionOf(CTVWindow* back)
{
    return back ? back->GetParent()->GetCast<CTVDialog>() : nullptr;
}

TEST_F(ShellTest, EscAsksWithTwoButtonsOnTheMenuAndThreeOverTheGameWhoseMenuButtonGoesBack)
{
    EnterMenu();
    Key(kEsc);
    Run(1500);
    CTVDialog* question = QuestionOf(Named("dialogBack"));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->GetWindowPos().x, 225);
    EXPECT_NEAR(question->GetBackgroundLevel(), 0.5f, 1e-4f);
    EXPECT_EQ(CountUnder<CTVButton>(question), 2u);
    // Where the menu button sits over the game, the menu's question has nothing.
    Click(kQuitToMenuX, kQuitToMenuY);
    EXPECT_TRUE(QuitQuestionShown());
    Click(kContinueX, kContinueY);
    EXPECT_FALSE(QuitQuestionShown());
    Run(1500);
    EXPECT_FALSE(Named("dialogBack"));
    EXPECT_TRUE(MainMenuShown());

    PressPlay();
    Key(kEsc);
    Run(1500);
    question = QuestionOf(Named("dialogBack"));
    ASSERT_TRUE(question);
    EXPECT_EQ(CountUnder<CTVButton>(question), 3u);
    Click(kQuitToMenuX, kQuitToMenuY);
    EXPECT_FALSE(QuitQuestionShown());
    EXPECT_FALSE(MainMenuShown());
    ASSERT_TRUE(RunUntil(MainMenuShown, 1000));
    EXPECT_FALSE(Named("dialogBack"));

    EnterMenu();
    PressPlay();
}

// The menu's veil darkens the whole screen by half, not only the question's own square.
TEST_F(ShellTest, QuestionVeilsTheWholeScreenByHalf)
{
    EnterMenu();
    auto brightness = [] {
        unsigned sum = 0;
        for (auto [x, y] : {std::pair{60, 200}, {100, 300}, {700, 120}, {760, 560}})
            sum += (Pixel(x, y) & 0xFF) + ((Pixel(x, y) >> 8) & 0xFF) + ((Pixel(x, y) >> 16) & 0xFF);
        return double(sum);
    };
    const double before = brightness();
    ExitClick();
    Run(1500);
    EXPECT_NEAR(brightness() / before, 0.5, 0.05);
}

TEST_F(ShellTest, PauseFreezesASpinUnderTheOverlayAndPResumesIt)
{
    EnterMenu();
    PressPlay();
    EXPECT_FALSE(PauseShown());
    Key(' ');
    Turn();
    ASSERT_TRUE(reelSet->Running());
    const float offset = reelSet->GetSpinState(4).offset;
    const unsigned top = reelSet->GetSpinState(4).top;

    Key('P');
    EXPECT_TRUE(IsPaused());
    EXPECT_TRUE(PauseShown());
    Run(10000);
    EXPECT_EQ(reelSet->GetSpinState(4).offset, offset);
    EXPECT_EQ(reelSet->GetSpinState(4).top, top);

    Key('P');
    EXPECT_FALSE(IsPaused());
    EXPECT_FALSE(PauseShown());
    EXPECT_TRUE(RunUntil([] { return SpinEnabled() && !reelSet->Running(); }, 10000));
}

TEST_F(ShellTest, EscWhilePausedResumesTheGameUnderTheQuestion)
{
    EnterMenu();
    PressPlay();
    Key('P');
    ASSERT_TRUE(PauseShown());
    Key(kEsc);
    EXPECT_FALSE(IsPaused());
    EXPECT_FALSE(PauseShown());
    Run(1500);
    EXPECT_TRUE(Named("dialogBack"));
}

TEST_F(ShellTest, RulesOpenOnceFromF1AndTheHelpButtonAndTheBackSpotSlicesThemAway)
{
    EnterMenu();
    Key(kF1);
    Key(kF1);
    Run(2000);
    ASSERT_TRUE(RulesShown());
    EXPECT_EQ(CountUnder<CTVSlicedDialog>(mManager->GetScreen()), 1u);
    Click(kRulesBackX, kRulesBackY);
    Run(2000);
    EXPECT_FALSE(RulesShown());
    EXPECT_FALSE(Named("rulesBackground"));

    Click(kMenuHelpX, kMenuHelpY);
    Run(2000);
    EXPECT_TRUE(RulesShown());
}

// The tutorial starts once the rules have gone: on the menu at once, from the game back on the menu.
TEST_F(ShellTest, RulesTutorialsSpotStartsTheTutorialOnTheMenu)
{
    EnterMenu();
    Key(kF1);
    Run(2000);
    Click(kRulesTutorialsX, kRulesTutorialsY);
    ASSERT_TRUE(RunUntil(TutorialCardShown, 3000));
    EXPECT_FALSE(RulesShown());
    EXPECT_TRUE(MainMenuShown());
    EXPECT_EQ(currentTutorial, 1);
    CloseTutorials();

    Run(1000);
    PressPlay();
    Key(kF1);
    Run(2000);
    Click(kRulesTutorialsX, kRulesTutorialsY);
    ASSERT_TRUE(RunUntil(MainMenuShown, 3000));
    EXPECT_TRUE(RunUntil(TutorialCardShown, 5000));
    EXPECT_EQ(currentTutorial, 1);
    CloseTutorials();
}

TEST_F(ShellTest, F2DropsTheShortcutsInAndAClickAnywhereTakesThemAway)
{
    EnterMenu();
    Key(kF2);
    Run(2000);
    ASSERT_TRUE(ShortcutsShown());
    CTVWindow* back = Named("screenBack");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetParent()->GetCast<CTVDialog>()->GetWindowPos().y, 45);

    Click(120, 520);
    EXPECT_FALSE(ShortcutsShown());
    Run(2000);
    EXPECT_FALSE(Named("screenBack"));
    Key(kF2);
    EXPECT_TRUE(ShortcutsShown());
}

// A screen torn down by the return to the menu does not keep the next one from opening.
TEST_F(ShellTest, ShortcutsOpenAgainAfterTheMenuReturnTookThemDown)
{
    EnterMenu();
    PressPlay();
    Key(kF2);
    Run(1000);
    Key(kEsc);
    Run(1500);
    Click(kQuitToMenuX, kQuitToMenuY);
    ASSERT_TRUE(RunUntil(MainMenuShown, 2000));
    EXPECT_FALSE(ShortcutsShown());
    Key(kF2);
    Run(2000);
    EXPECT_TRUE(Named("screenBack"));
}

}  // namespace
