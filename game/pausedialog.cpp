// The pause overlay: built with every menu, hidden until the engine is paused over it.
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/identity.h"
#include "game/gamestart.h"
#include "game/gamestrings.h"
#include "game/shelldialogs.h"

namespace {

// Builds a hidden dialog that holds a dark backing with a title and a text line, and shows or
// hides it as the engine is paused and resumed. InitializePauseDialog has to build the windows
// from the outside in, because AddPauseLabel adopts its labels into PauseBack. TogglePause reads
// the dialog's enabled state to choose between showing and hiding, and PauseShown reports the same
// state.
constexpr unsigned kCentredBothWays = 5;

CTVDialog* PauseDialog;
CTVImage* PauseBack;
CTVLabel* PauseLabel;
CTVLabel* PauseText;

CTVLabel* AddPauseLabel(char const* name, char const* text, unsigned size, int y, unsigned height)
{
    auto* label = new CTVLabel(GameString(text).c_str());
    label->SetWindowName(name);
    label->SetCaptionAutoFormat(false);
    label->SetFont(VerdanaMed, size);
    label->SetAlignment(kCentredBothWays);
    label->SetColor(1, 1, 1, 1);
    label->SetBounds(0, y, 400, height);
    PauseBack->AdoptChild(label, true);
    return label;
}

}  // namespace

void InitializePauseDialog()
{
    PauseDialog = new CTVDialog(false);
    PauseDialog->SetWindowName("PauseDialog");
    AdoptChild(PauseDialog, true, nullptr);
    PauseDialog->SetBounds(200, 250, 400, 100);

    PauseBack = new CTVImage(nullptr, 0, 0, false);
    PauseBack->SetWindowName("PauseBack");
    PauseBack->SetBounds(0, 0, 400, 100);
    PauseBack->SetColor(1, 1, 1, 1);
    // The background rectangle is in screen coordinates while the bounds are relative to the
    // dialog: 200 + 400 = 600 and 250 + 100 = 350, so moving or resizing the dialog means changing
    // both.
    PauseBack->SetBackgroundRect(TRect(200, 250, 600, 350));
    PauseBack->SetBackgroundColor(0.6f, 0, 0, 0);
    PauseDialog->AdoptChild(PauseBack, true);

    PauseLabel = AddPauseLabel("PauseLabel", "pauseTitle", 48, 0, 60);
    PauseText = AddPauseLabel("PauseText", "pauseText", 24, 50, 50);
    PauseDialog->Disable();
}

bool PauseShown()
{
    return IsChild(PauseDialog) && PauseDialog->IsEnabled();
}

// The paused engine draws nothing, so the overlay is drawn once here, with the cursor over it.
void TogglePause()
{
    Pause();
    // Pause has already been called by now, so the key works on the engine even where no overlay
    // exists.
    if (!IsChild(PauseDialog))
        return;
    if (!PauseDialog->IsEnabled()) {
        PauseDialog->SetModal(true);
        PauseDialog->Enable();
        PauseDialog->BringToFront();
        ForceDraw(true, true);
    } else {
        PauseDialog->SetModal(false);
        PauseDialog->Disable();
    }
}
