// The main menu, in the minimal form the start-up relies on: its background, then straight to the game screen.
#include "game/features.h"

#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/identity.h"
#include "game/gamescreen.h"
#include "game/menu.h"

CTVImage* background = nullptr;
CTVDialog* BackgroundFadeDialog = nullptr;
CTVImage* BackgroundFadeImage = nullptr;

void InitializeMainMenu()
{
    background = new CTVImage(CTVTexture::Get("graphics/menuscreen.jpg"), 0, 0, false);
    background->SetWindowName("background");
    AdoptChild(background, true, nullptr);
    background->SetBounds(0, 0, 800, 600);
    ShowGameScreen();
}

void PlayClick() {}

void ReturnToMainMenu() {}

bool MainMenuShown()
{
    return false;
}
