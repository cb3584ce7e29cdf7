// The shell dialogs, in the minimal form the game screen relies on: quitting asks nothing.
#include "game/features.h"

#include "game/gamestart.h"

void ExitClick()
{
    ExitGame();
}
