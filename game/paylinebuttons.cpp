// The payline buttons at both edges of the reels: a press shows the line behind the button.
#include "game/gamescreen.h"

#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/identity.h"
#include "game/assetmanifest.h"
#include "game/gamestate.h"
#include "game/pays.h"

// Lays one textureless button over each edge of the reels and finds out from the press position
// which payline button was hit. Both mouse-down handlers hand their half of the button table to
// ShowPaylineAt, which highlights the matching line on reelSet. A press does nothing without a
// reel set, while spinning is disabled or during a feature.
CTVButton* leftPaylinePanel = nullptr;
CTVButton* rightPaylinePanel = nullptr;

namespace {

const TRect kLeftPanel(10, 138, 50, 511);
const TRect kRightPanel(750, 138, 790, 511);

// Entries first to last of the button table, tested in the panel's own coordinates.
void ShowPaylineAt(TPoint const& p, unsigned first, unsigned last, TRect const& panel)
{
    if (!reelSet || !SpinEnabled() || FeatureActive)
        return;
    // Brings the press into the screen coordinates of the table: (5, 10) in the left panel becomes
    // (15, 148).
    const int x = int(p.x + panel.left);
    const int y = int(p.y + panel.top);
    for (unsigned i = first; i <= last; ++i) {
        manifest::Point const& b = manifest::kPaylineButtons[i];
        // Right and bottom edges are exclusive, so a press on the border of two touching buttons
        // belongs to one.
        if (b.x <= x && x < b.x + manifest::kPaylineButtonWidth && b.y <= y && y < b.y + manifest::kPaylineButtonHeight) {
            reelSet->NoHighlights();
            reelSet->HighlightPayline(unsigned(manifest::kPaylineOfButton[i]));
            return;
        }
    }
}

CTVButton* MakePanel(char const* name, TRect const& rect, void (*down)(TPoint const&, bool))
{
    auto* panel = new CTVButton(nullptr);
    panel->SetWindowName(name);
    panel->SetBoundsRect(int(rect.left), int(rect.top), int(rect.right), int(rect.bottom));
    panel->SetonMouseDown(down);
    AdoptChild(panel, false, nullptr);
    return panel;
}

}  // namespace

void CheckLeftPaylineButtons(TPoint const& p, bool)
{
    ShowPaylineAt(p, 0, 12, kLeftPanel);
}

void CheckRightPaylineButtons(TPoint const& p, bool)
{
    ShowPaylineAt(p, 13, 25, kRightPanel);
}

void InitializePaylineButtons()
{
    leftPaylinePanel = MakePanel("leftPaylines", kLeftPanel, CheckLeftPaylineButtons);
    rightPaylinePanel = MakePanel("rightPaylines", kRightPanel, CheckRightPaylineButtons);
}
