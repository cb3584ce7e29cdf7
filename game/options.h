// The options screen and the bank: the rules behind its buttons, arrows and layout boxes.
#pragma once

#include "core/str.h"

// The autoplay delay's top, in seconds: the bonuses count it in milliseconds.
constexpr unsigned kMaxFeatureTimerInterval = 3600;

// Ten bets stay in play and the rest of the score goes to the bank; a score below ten bets
// is made up from the bank.
void BankMyWins(double& score, double& bank, double bet);
// A loan of 100 credits, with no limit on the debt.
void Borrow100(double& score, double& bank);
void ResetBank(double& score, double& bank);

// The autoplay-delay arrows: one second up to the top, one second down to 0.
unsigned RaiseFeatureTimer(unsigned seconds);
unsigned LowerFeatureTimer(unsigned seconds);
// "<before> <seconds> <after>", the delay label's caption.
str FeatureTimerCaption(str const& before, unsigned seconds, str const& after);

// The reel layouts as the stored reelCount gives them.
constexpr unsigned kFiveReels = 5;
constexpr unsigned kSixReels = 6;
constexpr unsigned kSixByFour = 7;

// The layout a click on a layout box selects: the box's own when the click checked it, the other
// layout when it unchecked it (six reels for five; five for six and for 6x4).
unsigned LayoutAfterClick(unsigned box, bool checked);


// The check boxes' handlers, given the box's state after the click: each stores it in the current
// player's option, which the options file keeps.
void PlayGeneralSoundsClick(bool checked);
void PlayWinMusicClick(bool checked);
void PlayFeatureMusicClick(bool checked);
void PlayVoiceoversClick(bool checked);
void PlayUltrafastClick(bool checked);
void PlayFullScreenClick(bool checked);
void PlayWindowedClick(bool checked);
void WinCounterOnClick(bool checked);
void AutoplayOffAfterFeatureClick(bool checked);
// The layout boxes; a click while the reels spin changes nothing.
void Play5ReelClick(bool checked);
void Play6ReelClick(bool checked);
void Play6x4Click(bool checked);

// The sliders, given their position (0 to 100).
void MusicVolumeOnClick(unsigned position);
void SoundVolumeOnClick(unsigned position);

// The buttons: the autoplay-delay arrows and the bank.
void OptionsUpArrowClick();
void OptionsDownArrowClick();
void BankMyWinsClick();
void Borrow100Click();
void ResetBankClick();

// The layout and mode switches, also bound to the game screen's keys.
void Set5Reels();
void Set6Reels();
void Set6x4();
void ToggleUltraFastMode();

// The screen: built and popped in over the menu or the game, closed by its button.
void OptionsClick();
void HideOptionsScreen();
// Whether the screen is open (and not closing).
bool OptionsShown();
// The options screen's windows, destroyed by a return to the menu.
void ForgetOptionsWindows();
