// The shell over the menu and the game: the quit question, the pause and the full-screen toggle.
#include "game/shelldialogs.h"

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/emitter.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/shape.h"
#include "game/features.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "game/options.h"
#include "game/spin.h"

void TogglePause()
{
    Pause();
}

void ToggleFS()
{
    PlayFullScreenClick(!fullScreen[CurrentPlayerID]);
}

namespace {

char const kButtonSound[] = "sounds/buttonpress.ogg";

CTVDialog* ExitGameDialog;
CTVFireworks* terminateGameFireworks;
CTVFireworks* continueGameFireworks;

bool ExitDialogShown()
{
    return ExitGameDialog && IsChild(ExitGameDialog);
}

CTVButton* AddExitButton(char const* texture, int x, int y, unsigned w, void (*click)(), void (*over)(TPoint const&))
{
    auto* button = new CTVButton(CTVTexture::Get(texture));
    button->GetImageSet()->SetPatternHeight(64);
    button->SetNormalID(0);
    button->SetMouseoverID(0);
    button->SetDisabledID(0);
    button->SetMousedownID(1);
    button->SetBounds(x, y, w, 64);
    button->SetonClick(click);
    button->SetonMouseOver(over);
    ExitGameDialog->AdoptChild(button, true);
    return button;
}

void AddExitTrail(CTVFireworks*& trail, char const* path)
{
    if (!ExitDialogShown() || IsChild(trail))
        return;
    trail = new CTVFireworks;
    AdoptChild(trail, true, ExitGameDialog);
    auto* shape = new CTVShape;
    shape->LoadFromFile(path);
    if (CTVEmitter* emitter = trail->GeneratePathFollower(TVec2(0, 0), 48, particleGraphic, shape, TColor(1, 0.5f, 0, 1)))
        emitter->SetMaxParticles(50);
}

void TerminateGameMouseOver(TPoint const&)
{
    AddExitTrail(terminateGameFireworks, "resources/quitmenu_quitgame.path");
}

void ContinueGameMouseOver(TPoint const&)
{
    AddExitTrail(continueGameFireworks, "resources/quitmenu_continuegame.path");
}

}  // namespace

// Until the menu can be rebuilt from the game, the question offers quitting and going on.
void ExitClick()
{
    if (ExitDialogShown())
        return;
    if (IsPaused())
        TogglePause();
    PlayGameSound(kButtonSound);
    ExitGameDialog = new CTVDialog(true);
    ExitGameDialog->SetBounds(-350, 125, 350, 350);
    ExitGameDialog->SetBorder(10, 10);
    ExitGameDialog->SetModal(true);
    ExitGameDialog->SetAutoDelete(true);
    AdoptChild(ExitGameDialog, true, nullptr);

    auto* back = new CTVImage(CTVTexture::Get("graphics/quitscreen.png"), 0, 0, false);
    back->SetWindowName("dialogBack");
    back->SetShadow(true, 0.5f, 10, 10);
    back->SetBounds(0, 0, 350, 350);
    ExitGameDialog->AdoptChild(back, true);
    AddExitButton("graphics/quitgame.png", 59, 238, 234, ExitGame, TerminateGameMouseOver);
    AddExitButton("graphics/continuegame.png", 56, 54, 242, ContinueGame, ContinueGameMouseOver);

    ExitGameDialog->SetPopupSpeed(27);
    ExitGameDialog->SetTargetCoordinate(225);
    ExitGameDialog->FadeIn(1.0f);
    ExitGameDialog->PopIn();
    ExitGameDialog->FadeBackground(1.0f, 0.5f, 0.025f);
}

void ContinueGame()
{
    PlayGameSound(kButtonSound);
    if (!ExitDialogShown())
        return;
    ExitGameDialog->FadeOut(0);
    ExitGameDialog->PopOut();
    ExitGameDialog->FadeBackground(0.5f, 1.0f, 0.025f);
    ExitGameDialog = nullptr;
}

bool QuitQuestionShown()
{
    return ExitDialogShown();
}

void HelpClick() {}

void ShowShortcutsScreen() {}

void HideShortcutsScreen() {}

void InitializePauseDialog() {}
