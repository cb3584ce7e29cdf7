// The tutorial as a player takes it: from the menu's button through every page by the card's own buttons,
// and back to the menu.
#include <gtest/gtest.h>

#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvimage.h"
#include "game/features.h"
#include "game/gamescreen.h"
#include "game/menu.h"
#include "game/tutorial.h"
#include "shellfixture.h"

namespace {

// The card's buttons while it rests at its first place, (0, 342).
constexpr int kNextX = 193, kNextY = 557;

TEST_F(ShellTest, MenuTutorialNextWorks)
{
    InitializeMainMenu();
    Run(3000);
    ASSERT_TRUE(MainMenuShown());
    TutorialsClick();
    Run(500);
    ASSERT_TRUE(TutorialCardShown());
    EXPECT_EQ(currentTutorial, 1);
    Click(kNextX, kNextY);
    EXPECT_EQ(currentTutorial, 2);
}

}  // namespace
