// The quit question: quit the game, go back to the menu (only over the game) or go on playing.
#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/identity.h"
#include "game/features.h"
#include "game/gamestart.h"
#include "game/menu.h"
#include "game/shelldialogs.h"
#include "game/windowpointers.h"

namespace {

// Slides a modal question in from the left, with a button for each way on, and slides it out to
// the right when it is answered. ExitClick builds it; ContinueGame and QuitToMenu both leave
// through CloseQuestion, while the quit button calls ExitGame directly. ExitGameDialog is the
// shared state that QuitQuestionShown tests, and a question that is sliding away has already given
// it up. The mouse-over handlers start particle trails inside the dialog.
CTVDialog* ExitGameDialog;
CTVFireworks* terminateGameFireworks;
CTVFireworks* quitToMenuFireworks;
CTVFireworks* continueGameFireworks;

void AddExitButton(char const* texture, int x, int y, unsigned w, void (*click)(), void (*over)(TPoint const&))
{
    auto* button = new CTVButton(CTVTexture::Get(texture));
    button->GetImageSet()->SetPatternHeight(64);
    button->SetNormalID(0);
    // The image set is cut into patterns 64 high: 0 serves the normal, mouse-over and disabled
    // states, 1 the pressed one.
    button->SetMouseoverID(0);
    button->SetDisabledID(0);
    button->SetMousedownID(1);
    button->SetBounds(x, y, w, 64);
    button->SetonClick(click);
    button->SetonMouseOver(over);
    ExitGameDialog->AdoptChild(button, true);
}

void AddExitTrail(CTVFireworks*& trail, char const* path)
{
    StartShellTrail(ExitGameDialog, trail, path, 48, particleGraphic, 50);
}

// Both ways out slide the question off to the right and lift the veil; the global is free at once,
// so Esc during the slide asks again.
CTVDialog* CloseQuestion(void (*whenGone)())
{
    // The local pointer carries the dialog on after the global is cleared, also for QuitToMenu,
    // which still sets its fade speed.
    CTVDialog* closing = ExitGameDialog;
    ExitGameDialog = nullptr;
    closing->FadeOut(0);
    closing->SetOnTransitionEnd(whenGone);
    closing->PopOut();
    closing->FadeBackground(0.5f, 1.0f, 0.025f);
    return closing;
}

}  // namespace

void TerminateGameMouseOver(TPoint const&)
{
    AddExitTrail(terminateGameFireworks, "resources/quitmenu_quitgame.path");
}

void QuitToMenuMouseOver(TPoint const&)
{
    AddExitTrail(quitToMenuFireworks, "resources/quitmenu_mainmenu.path");
}

void ContinueGameMouseOver(TPoint const&)
{
    AddExitTrail(continueGameFireworks, "resources/quitmenu_continuegame.path");
}

bool QuitQuestionShown()
{
    return IsChild(ExitGameDialog);
}

void ExitClick()
{
    if (QuitQuestionShown())
        return;
    // A paused engine draws nothing, so the question could not be seen sliding in; resuming also
    // takes the pause overlay away.
    if (IsPaused())
        TogglePause();
    PlayButtonSound();
    ExitGameDialog = new CTVDialog(true);
    // Starts just off the left edge, at x -350 with a width of 350. The target of 225 set below
    // centres it on a screen 800 wide: (800 - 350) / 2.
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
    if (!MainMenuShown())
        AddExitButton("graphics/quittomenu.png", 59, 121, 234, QuitToMenu, QuitToMenuMouseOver);
    AddExitButton("graphics/continuegame.png", 56, 54, 242, ContinueGame, ContinueGameMouseOver);

    ExitGameDialog->SetPopupSpeed(27);
    ExitGameDialog->SetTargetCoordinate(225);
    ExitGameDialog->FadeIn(1.0f);
    ExitGameDialog->PopIn();
    // CloseQuestion starts its fade back to 1 from the 0.5 reached here, so change both together.
    ExitGameDialog->FadeBackground(1.0f, 0.5f, 0.025f);
}

void ContinueGame()
{
    PlayButtonSound();
    // A second click during the slide finds the global cleared and does not close the dialog
    // twice.
    if (QuitQuestionShown())
        CloseQuestion(nullptr);
}

// The slow fade keeps the question visible until it has left the screen, where the menu comes back.
void QuitToMenu()
{
    PlayButtonSound();
    if (QuitQuestionShown())
        CloseQuestion(ReturnToMainMenu)->SetFadeSpeed(0.02f);
}

void ForgetQuitDialog()
{
    Forget(ExitGameDialog, terminateGameFireworks, quitToMenuFireworks, continueGameFireworks);
}
