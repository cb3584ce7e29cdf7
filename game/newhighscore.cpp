// The new-high-score card: it drops in over fireworks with the win, a monkey swings onto it, and it
// rises away once the last rocket has burst, or at the next spin.
#include <cstdio>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/emitter.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/soundid.h"
#include "game/features.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "game/pays.h"
#include "game/scores.h"

namespace {

constexpr float kVeilStep = 0.025f;

// Held with its adoption's identity too: gone after leaving, its address may serve a new window.
CTVDialog* NewHighScoreDialog;
CTVWindowRef NewHighScoreWindow;
CTVImage* HighscoreMonkey;
float maxExplosionLifetime;

bool CardShown()
{
    return NewHighScoreDialog && IsChild(NewHighScoreWindow);
}

// Fires count rockets from random points of the bottom edge; maxExplosionLifetime becomes the longest flight.
void Explode(unsigned count)
{
    if (count == 0)
        return;
    maxExplosionLifetime = 0;
    auto* fireworks = new CTVFireworks;
    AdoptChild(fireworks, true, nullptr);
    const unsigned burstSound = GetSound("sounds/fireworks_end.ogg");
    for (unsigned i = 0; i < count; ++i) {
        const TVec2 origin(800 * MachineRandUnit(), 600);
        PlaySoundFX(GetSound("sounds/fireworks_start.ogg"), 0, true, true, false, nullptr);
        CTVEmitter* rocket = fireworks->GenerateFireworks(origin, starGraphic, particleGraphic, starGraphic,
                                                          sparksGraphic, burstSound);
        if (rocket && rocket->mLife > maxExplosionLifetime)
            maxExplosionLifetime = rocket->mLife;
    }
}

void ReelsetFullBright()
{
    if (reelSet && IsChild(reelSet))
        reelSet->FullHighlight();
}

void ShowHighscoreMonkey()
{
    if (!CardShown())
        return;
    HighscoreMonkey = new CTVImage(CTVTexture::Get("graphics/highscoremonkey.png"), 300, 360, true);
    HighscoreMonkey->SetBounds(-190, 69, 300, 360);
    HighscoreMonkey->SetAnimation(true, false, true);
    NewHighScoreDialog->AdoptChild(HighscoreMonkey, true);
}

// The card's time is up: it rises away as it expires and the reels light up again once it is gone.
void HideNewHighscore()
{
    if (!CardShown())
        return;
    NewHighScoreDialog->FadeBackground(0.5f, 1, kVeilStep);
    NewHighScoreDialog->SetMovingDirection(kDialogUp);
    NewHighScoreDialog->SetOnTransitionEnd(ReelsetFullBright);
    NewHighScoreDialog = nullptr;
}

CTVLabel* WinLabel()
{
    char amount[64];
    std::snprintf(amount, sizeof amount, "%.2f", double(Winnings));
    auto* label = new CTVLabel(amount);
    label->SetCaptionAutoFormat(true);
    label->SetAlignment(5);
    label->SetBounds(127, 265, 306, 137);
    label->SetFont(VerdanaBig, NewHighScoreFontSize(Winnings));
    return label;
}

}  // namespace

unsigned NewHighScoreFontSize(float winnings)
{
    return winnings > 1000000 ? 40 : 56;
}

void GenerateFireworks()
{
    Explode(15);
}

void TriggerNewHighscoreDialog()
{
    Explode(10 + MachineRandBelow(10));
    NewHighScoreDialog = new CTVDialog(false);
    NewHighScoreDialog->SetBounds(190, -500, 572, 500);
    NewHighScoreDialog->SetMovingDirection(kDialogDown);
    NewHighScoreDialog->SetTargetCoordinate(0);
    NewHighScoreDialog->SetPopupSpeed(30);
    // Gone once it has left, so a card a spin leaves no window behind.
    NewHighScoreDialog->SetAutoDelete(true);
    AdoptChild(NewHighScoreDialog, true, nullptr);
    NewHighScoreWindow = CTVWindowRef(NewHighScoreDialog);
    auto* back = new CTVImage(CTVTexture::Get("graphics/goodlians.png"), 0, 0, false);
    back->SetWindowName("newScoreBack");
    back->SetBounds(0, 0, 572, 500);
    NewHighScoreDialog->AdoptChild(back, true);
    NewHighScoreDialog->AdoptChild(WinLabel(), true);
    HighscoreMonkey = nullptr;
    NewHighScoreDialog->PopIn();
    NewHighScoreDialog->FadeBackground(1, 0.5f, kVeilStep);
    NewHighScoreDialog->SetAutoExpireInterval(unsigned(maxExplosionLifetime));
    NewHighScoreDialog->SetOnTimerExpire(HideNewHighscore);
    NewHighScoreDialog->SetOnTransitionEnd(ShowHighscoreMonkey);
}

void DismissNewHighScoreDialog()
{
    if (CardShown()) {
        // A slide keeps the direction it starts with.
        NewHighScoreDialog->SetMovingDirection(kDialogUp);
        NewHighScoreDialog->SetOnTransitionEnd(nullptr);
        NewHighScoreDialog->PopOut();
        NewHighScoreDialog->FadeBackground(0.5f, 1, kVeilStep);
    }
    NewHighScoreDialog = nullptr;
}

bool NewHighScoreShown()
{
    return CardShown();
}
