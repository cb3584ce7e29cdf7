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

