// The credits screen: a card that arrives in slices and pages through the credits roll, each page
// written row by row by a line of fire; a click anywhere on the card closes it.
#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/emitter.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/sliceddialog.h"
#include "game/gamestart.h"
#include "game/gamestrings.h"
#include "game/gamestate.h"
#include "game/scores.h"

namespace {

// The page's rows and, last, the trademark line.
constexpr unsigned kTrademarkLine = kCreditsPageRows;
constexpr unsigned kCreditsLabels = kCreditsPageRows + 1;
constexpr unsigned kFirstPageMs = 2000;
constexpr unsigned kNextPageMs = 3000;
constexpr float kVeilStep = 0.03f;

// Windows that go by themselves are held with their adoption's identity too, so that a new window
// at a freed address is never taken for them.
CTVSlicedDialog* CreditsScreen;
CTVWindowRef CreditsScreenWindow;
CTVLabel* CreditsNamesLabels[kCreditsLabels];
CTVTimer* CreditsTimer;
CTVWindowRef CreditsTimerWindow;
CTVWindowRef CreditsFireworks;

CTVLabel* CreditsLabel(char const* caption, unsigned size, int x, int y, unsigned width, unsigned height)
{
    auto* label = new CTVLabel(caption);
    label->SetFont(VerdanaMed, size);
    label->SetBounds(x, y, width, height);
    return label;
}

CTVLabel* RowLabel(unsigned row)
{
    if (row < kCreditsLabels && IsChild(CreditsNamesLabels[row]))
        return CreditsNamesLabels[row];
    return nullptr;
}

// The rows of a page and the trademark line, hidden until the fire line writes them.
void AddCreditsRows()
{
    for (unsigned k = 0; k < kCreditsPageRows; ++k)
        CreditsNamesLabels[k] = CreditsLabel("", 28, 50, int(60 + 27 * k), 300, 30);
    CTVLabel* trademark = CreditsLabel(GameString("credits_trademark").c_str(), 14, 0, 462, 600, 30);
    trademark->SetAlignment(1);
    CreditsNamesLabels[kTrademarkLine] = trademark;
    for (CTVLabel* label : CreditsNamesLabels)
        CreditsScreen->AdoptChild(label, true);
}

void ShowCreditsName(CTVEmitter* emitter)
{
    const CreditsRow row = NextCreditsRow();
    if (row.shown) {
        if (CTVLabel* label = RowLabel(row.row)) {
            label->SetCaption(row.text.c_str());
            if (row.title)
                label->SetColor(1, 1, 0, 0);
            label->Enable();
        }
    }
    if (!row.pageFull)
        return;
    if (CTVLabel* trademark = RowLabel(kTrademarkLine))
        trademark->Enable();
    ResetActivityTimer();
    if (IsChild(CreditsTimerWindow))
        CreditsTimer->SetInterval(kNextPageMs);
    emitter->KillSlowly();
}

// One page: once the last one has burnt out, a new line of fire writes the next.
void OnCreditsTimerTick()
{
    if (!CreditsShown() || IsChild(CreditsFireworks))
        return;
    StartCreditsPage();
    for (unsigned k = 0; k < kCreditsLabels; ++k)
        if (CTVLabel* label = RowLabel(k))
            label->Disable();
    auto* fire = new CTVFireworks;
    AdoptChild(fire, true, CreditsScreen);
    CreditsFireworks = CTVWindowRef(fire);
    GenerateRevealLine(fire, TVec2(300, 70), TVec2(-280, 0), TVec2(280, 0), 420, kCreditsPageRows,
                       ShowCreditsName);
}

void OnCreditsSliceLand(unsigned slice)
{
    if (slice != 4 || !CreditsShown())
        return;
    CreditsScreen->FadeBackground(1, 0.5f, kVeilStep);
    CreditsTimer = new CTVTimer;
    CreditsTimer->SetOnTickEvent(OnCreditsTimerTick);
    // Adoption starts the window's animation at its default pace: the interval comes after it.
    AdoptChild(CreditsTimer, true, CreditsScreen);
    CreditsTimerWindow = CTVWindowRef(CreditsTimer);
    CreditsTimer->SetInterval(kFirstPageMs);
    AddCreditsRows();
    CurrentCategory = 0;
    CurrentName = 0;
    OnCreditsTimerTick();
}

}  // namespace

bool CreditsShown()
{
    return IsChild(CreditsScreenWindow);
}

void CreditsClick()
{
    if (CreditsNames.empty() || CreditsShown())
        return;
    CurrentCategory = 0;
    CurrentName = 0;
    CreditsScreen = new CTVSlicedDialog;
    CreditsScreen->SetBounds(100, 50, 600, 500);
    CreditsScreen->SetOnSliceBouncedBack(OnCreditsSliceLand);
    CreditsScreen->SetBorder(10, 10);
    AdoptChild(CreditsScreen, true, nullptr);
    CreditsScreenWindow = CTVWindowRef(CreditsScreen);
    auto* background = new CTVImage(CTVTexture::Get("graphics/dialog.png"), 0, 0, true);
    background->SetWindowName("CreditsBackground");
    background->SetBounds(0, 0, 600, 500);
    background->SetShadow(true, 0.5f, 10, 10);
    CTVLabel* title = CreditsLabel(GameString("credits_title").c_str(), 24, 15, 17, 240, 28);
    title->SetWindowName("title");
    background->AddHotspot(TRect(0, 0, 800, 600), HideCreditsScreen, nullptr, nullptr);
    CreditsScreen->AdoptChild(background, true);
    CreditsScreen->AdoptChild(title, true);
    CreditsScreen->SetSliceDirection(SliceDirection(MachineRandBelow(8)));
    CreditsScreen->PopIn(0.333f, false, true);
}

void HideCreditsScreen()
{
    CurrentCategory = 0;
    CurrentName = 0;
    if (!CreditsShown())
        return;
    CreditsScreen->PopOut(0.333f, false, true);
    CreditsScreen->FadeBackground(0.5f, 1, kVeilStep);
    CreditsScreen = nullptr;
    CreditsScreenWindow = CTVWindowRef();
    DestroyGameWindow(CreditsTimerWindow);
    CreditsTimer = nullptr;
    ResetActivityTimer();
}
