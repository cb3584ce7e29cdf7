// The game screen: the control strip, the read-outs, the reel set and the bets.
#pragma once

#include "core/color.h"
#include "core/str.h"

// What the screen's controls show and accept; the spin and the features read and set them.
struct GameControls {
    bool spinEnabled = false;
    bool betsEnabled = false;
    bool gambleEnabled = false;  // the gamble and roulette buttons
    bool paytableShown = false;
    str betCaption;
    TColor betColour = TColor(1, 1, 1, 1);
    bool powerBetShown = false;
    unsigned powerBetFrame = 0;
    str scoreCaption;
    str freeGamesCaption;
    unsigned buttonsFrame = 0;
    // The credit meter, in dollars: what it shows and what it rolls towards.
    float meterCurrent = 0;
    float meterTarget = 0;
    float meterSpeed = 1;
};

extern GameControls Controls;
class CTVTimer;
extern CTVTimer* GameTimer;

void ShowGameScreen();
void InitializeReelSet();

void Bet10Click();
void Bet100Click();
void Bet200Click();
void Bet500Click();
void Bet1000Click();

// Spin and the five bets, in this order.
void EnableButtons();
void DisableButtons();

void AutoplayClick();
void AutoplayButtonDown();
void GameButtonUp();

void PaytableClick();
void RemovePaytable();
bool IsPaytableShown();

void ShowScore();

// The credit meter: a rolling target, or a value shown at once.
void SetMeterTarget(float value, float speed);
void SetMeterCurrent(float value);
// One 16-ms step of the meter's roll.
void StepMeter();

// The reel set's step and the game tick, as the game timer runs them.
void StepGameScreen();

// Destroys the reel set and clears the controls (the return to the menu, the end of a run).
void DestroyGameScreen();
