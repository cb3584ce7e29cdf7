// The game screen: the control strip, the read-outs, the reel set, the paytable and the bets.
#pragma once

#include "core/rect.h"
#include "core/str.h"

class CTVButton;
class CTVCounter;
class CTVDialog;
class CTVImage;
class CTVLabel;
class CTVPaytable;
class CTVTimer;

extern CTVImage* ButtonsImage;
extern CTVButton *bet10, *bet100, *bet200, *bet500, *bet1000;
extern CTVButton *paytableButton, *bankButton, *gambleButton, *rouletteButton, *autoplayButton, *spinButton,
    *quitButton;
extern CTVLabel *BetLabel, *ScoreLabel, *FreeGamesLabel;
extern CTVCounter* WinningsCounter;
extern CTVImage* PowerBetImage;
extern CTVPaytable* Paytable;
extern CTVDialog* PaytableDialog;
extern CTVTimer* GameTimer;

void ShowGameScreen();
void LoadGameScreen();
void InitializeGameLabels();
void InitializeGameMenu();
void InitializeReelSet();
void InitializePaytable();
void InitializePaylineButtons();
// The payline panels' presses, in the panel's own coordinates.
void CheckLeftPaylineButtons(TPoint const& p, bool);
void CheckRightPaylineButtons(TPoint const& p, bool);
extern CTVButton *leftPaylinePanel, *rightPaylinePanel;

void Bet10Click();
void Bet100Click();
void Bet200Click();
void Bet500Click();
void Bet1000Click();

// Spin and the five bets, in this order.
void EnableButtons();
void DisableButtons();

void AutoplayClick();
void PaytableClick();
void RemovePaytable();
bool IsPaytableShown();

void Set2DMode();
void Set3DMode();
void SetSecond3DMode();
void SetThird3DMode();

void ShowScore();

bool SpinEnabled();
void SetFreeGamesCaption(str const& text);
// The free-games label's font size and place: the count, or the smaller tip.
void StyleFreeGamesLabel(bool tip);
char const* FreeGamesCaption();
// The control strip's picture: 0 released, 5 autoplay on, else the pressed button's frame.
void SetButtonsFrame(unsigned frame);
unsigned ButtonsFrame();
// The gamble and roulette buttons together.
void SetGamblesEnabled(bool on);
bool GamblesEnabled();

// The credit meter: a rolling target, or a value shown at once.
void SetMeterTarget(float value, float speed);
void SetMeterCurrent(float value);
float MeterCurrent();
float MeterTarget();

// Destroys the screen's windows (the return to the menu, the end of a run).
void DestroyGameScreen();
