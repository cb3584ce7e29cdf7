// The main menu, in the minimal form the start-up relies on: it goes straight to the game screen.
#include "game/features.h"

#include "game/gamescreen.h"

void InitializeMainMenu()
{
    ShowGameScreen();
}
