// The shell over the menu and the game: the pause and the full-screen toggle.
#include "game/shelldialogs.h"

#include "Torvane/runtime/engine.h"
#include "game/gamestate.h"
#include "game/options.h"

void TogglePause()
{
    Pause();
}

void ToggleFS()
{
    PlayFullScreenClick(!fullScreen[CurrentPlayerID]);
}
