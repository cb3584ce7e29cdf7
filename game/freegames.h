// The free games: the round's request, start and end, its picture, labels and the walking monkey.
#pragma once

#include "core/str.h"

enum MonkeySheet : unsigned { kMonkeyHidden = 0, kMonkeyWalkStart, kMonkeyWalkMove, kMonkeyWalkStop };

// What the round shows over the game screen.
struct FeatureView {
    bool pictureShown = false;  // "graphics/junglefeaturewon.jpg", dimming the screen behind it
    bool labelsShown = false;   // the multiplier and the jungle jackpot
    unsigned multiplierFrame = 0;
    str jackpotCaption;
    // The backdrop, and the one it cross-fades from.
    str backdrop = "graphics/gamebg.jpg";
    str backdropFadingOut;
    MonkeySheet monkeySheet = kMonkeyHidden;
    str monkeyPath;
    bool monkeyMirrored = false;
    bool monkeyLooping = false;
    float monkeyAnimationSpeed = 0;
    float monkeyTrajectorySpeed = 0;
    void (*monkeyAnimationEnd)() = nullptr;
};

extern FeatureView Feature;
extern unsigned WalkStopRefTime;  // when the monkey last stopped; 0 while it walks

void StartWalkingMonkey();
void WalkingMonkeyStarted();
void StopWalkingMonkey();
void WalkingMonkeyStopped();

// Ends the round after the spin in progress.
void TerminateFreeSpins();
// The feature screen, its labels and the walking monkey, destroyed by a return to the menu.
void ForgetFreeGamesWindows();
