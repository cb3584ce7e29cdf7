// The pause and the full-screen toggle of the shell.
#include <gtest/gtest.h>

#include "Torvane/runtime/engine.h"
#include "game/gamestate.h"
#include "game/shelldialogs.h"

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
