// The shortcuts screen: every key of the game in two groups; a click anywhere closes it.
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/identity.h"
#include "game/gamestart.h"
#include "game/gamestrings.h"
#include "game/shelldialogs.h"
#include "game/windowpointers.h"

namespace {

constexpr unsigned kCentred = 1;
constexpr unsigned kRightAligned = 2;

struct LabelSpec {
    char const* name;
    char const* text;  // the string-table label of the caption
    bool title;        // VerdanaMed at 24, else OptionsFont at 18
    int x, y;
    unsigned width, height;
    unsigned alignment;
    bool red;  // key names and the closing hint
};

const LabelSpec kLabels[] = {
    {"title", "shortcuts_title", true, 15, 17, 240, 28, 0, false},
    {"subtitle1", "shortcuts_subtitle1", false, 0, 50, 605, 18, kCentred, false},
    {"subtitle2", "shortcuts_subtitle2", false, 0, 230, 605, 18, kCentred, false},
    // Key names such as Shift+Ctrl+Return are wider than a column of 50: the keys end where they would,
    // at 240, and grow to the left; the actions take the rest of the line.
    {"set1", "shortcuts_set1", false, 20, 75, 220, 144, kRightAligned, true},
    {"actions1", "shortcuts_actions1", false, 250, 75, 340, 144, 0, false},
    {"set2", "shortcuts_set2", false, 20, 260, 220, 234, kRightAligned, true},
    {"actions2", "shortcuts_actions2", false, 250, 260, 340, 234, 0, false},
    // The font draws below its top, so the hint sits higher to stay clear of the card's rim.
    {"closetext", "close_dialog", false, 0, 483, 605, 18, kCentred, true},
};

CTVDialog* ShortcutsScreen;

void AddLabel(LabelSpec const& spec)
{
    auto* label = new CTVLabel(GameString(spec.text).c_str());
    label->SetWindowName(spec.name);
    label->SetCaptionAutoFormat(false);
    label->SetFont(spec.title ? VerdanaMed : OptionsFont, spec.title ? 24 : 18);
    label->SetAlignment(spec.alignment);
    label->SetBounds(spec.x, spec.y, spec.width, spec.height);
    if (spec.red)
        label->SetColor(1, 1, 0, 0);
    ShortcutsScreen->AdoptChild(label, true);
}

}  // namespace

bool ShortcutsShown()
{
    return IsChild(ShortcutsScreen);
}

// Keyed on liveness, not the pointer alone, so a screen torn down with the menu or the game does not
// keep it from opening again.
void ShowShortcutsScreen()
{
    if (ShortcutsShown())
        return;
    ShortcutsScreen = new CTVDialog(true);
    ShortcutsScreen->SetModal(true);
    ShortcutsScreen->SetAutoDelete(true);
    ShortcutsScreen->SetBounds(97, -511, 605, 511);
    ShortcutsScreen->SetTargetCoordinate(45);
    ShortcutsScreen->SetMovingDirection(kDialogDown);
    ShortcutsScreen->SetPopupSpeed(20);
    AdoptChild(ShortcutsScreen, true, nullptr);

    auto* back = new CTVImage(CTVTexture::Get("graphics/dialog.png"), 0, 0, true);
    back->SetWindowName("screenBack");
    back->SetBounds(0, 0, 605, 511);
    back->AddHotspot(TRect(0, 0, 605, 511), HideShortcutsScreen, nullptr, nullptr);
    ShortcutsScreen->AdoptChild(back, true);
    for (LabelSpec const& spec : kLabels)
        AddLabel(spec);

    ShortcutsScreen->PopIn();
    ShortcutsScreen->FadeIn(1.0f);
    ShortcutsScreen->FadeBackground(1.0f, 0.5f, 0.025f);
}

void HideShortcutsScreen()
{
    if (!ShortcutsShown())
        return;
    ShortcutsScreen->PopOut();
    ShortcutsScreen->FadeOut(0);
    ShortcutsScreen->FadeBackground(0.5f, 1.0f, 0.025f);
    ShortcutsScreen = nullptr;
}

void ForgetShortcutsScreen()
{
    Forget(ShortcutsScreen);
}
