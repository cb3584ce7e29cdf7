// The shell over the menu and the game: the pause and the full-screen toggle.
#include "game/shelldialogs.h"

#include "Torvane/runtime/engine.h"
#include "game/features.h"
#include "game/gamestart.h"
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

// The quit question is not built yet: quitting asks nothing.
void ExitClick()
{
    ExitGame();
}
