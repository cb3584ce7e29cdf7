// The rules screen: the how-to-play picture, with a way back and a way into the tutorial.
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/sliceddialog.h"
#include "game/assetmanifest.h"
#include "game/gamestart.h"
#include "game/shelldialogs.h"
#include "game/tutorial.h"
#include "game/windowpointers.h"

namespace {

CTVSlicedDialog* RulesDialog;
// The dialog as adopted. It frees itself once sliced away, and a new window made at its address would
// pass IsChild for the bare pointer: the rules would then never open again.
CTVWindowRef RulesIdentity;
// One trail for both spots: a new one starts only when the last has burnt out.
CTVFireworks* hideScoresFireworks;

// The picture paints its two buttons where these spots lie.
TRect SpotOf(manifest::Rect const& r)
{
    return TRect(r.left, r.top, r.right, r.bottom);
}

void SliceOut()
{
    RulesDialog->PopOut(0.333f, false, true);
}

}  // namespace

bool RulesShown()
{
    return IsChild(RulesIdentity);
}

void HelpClick()
{
    if (RulesShown())
        return;
    PlayButtonSound();
    RulesDialog = new CTVSlicedDialog;
    auto* picture = new CTVImage(CTVTexture::Get("graphics/howtoplay.jpg"), 0, 0, true);
    picture->SetWindowName("rulesBackground");
    picture->SetBounds(0, 0, 800, 600);
    picture->AddHotspot(SpotOf(manifest::kRulesClose), HideGameRules, ExitRulesMouseOver, nullptr);
    picture->AddHotspot(SpotOf(manifest::kRulesTutorials), ShowTutorials, ShowTutorialsMouseOver, nullptr);
    AdoptChild(RulesDialog, true, nullptr);
    RulesIdentity = RulesDialog;
    RulesDialog->SetSliceDirection(SliceDirection(4));
    RulesDialog->SetBounds(0, 0, 800, 600);
    RulesDialog->AdoptChild(picture, true);
    RulesDialog->PopIn(0.333f, false, true);
}

void HideGameRules()
{
    if (!RulesShown())
        return;
    PlayButtonSound();
    SliceOut();
}

// The tutorial starts once the screen is gone, from whichever screen is under it.
void ShowTutorials()
{
    if (!RulesShown())
        return;
    SliceOut();
    RulesDialog->SetOnRelease(TutorialsClick);
}

void ExitRulesMouseOver(TPoint const&)
{
    StartShellTrail(RulesDialog, hideScoresFireworks, "resources/exitrules.path", 25, brightStar, 0);
}

void ShowTutorialsMouseOver(TPoint const&)
{
    StartShellTrail(RulesDialog, hideScoresFireworks, "resources/showtutorials.path", 25, brightStar, 0);
}

void ForgetRulesScreen()
{
    Forget(RulesDialog, hideScoresFireworks);
    RulesIdentity = CTVWindowRef();
}
