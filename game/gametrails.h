// Sparkle trails around the game screen's buttons.
#pragma once

#include "core/rect.h"

class CTVFireworks;

extern CTVFireworks *exitFireworks, *bet10Fireworks, *bet100Fireworks, *bet200Fireworks, *bet500Fireworks,
    *bet1000Fireworks, *spinFireworks, *paytableFireworks, *bankFireworks, *gambleFireworks, *rouletteFireworks,
    *autoplayFireworks, *hidePaytableFireworks;

// Each starts its button's trail unless that trail is still running.
void Bet10MouseOver(TPoint const&);
void Bet100MouseOver(TPoint const&);
void Bet200MouseOver(TPoint const&);
void Bet500MouseOver(TPoint const&);
void Bet1000MouseOver(TPoint const&);
void PaytableMouseOver(TPoint const&);
void AutoplayMouseOver(TPoint const&);
void SpinMouseOver(TPoint const&);
void CloseMouseOver(TPoint const&);
void BankMouseOver(TPoint const&);
void GambleMouseOver(TPoint const&);
void RouletteMouseOver(TPoint const&);
void ExitPaytableMouseOver(TPoint const&);

// The trails around the gamble and roulette buttons after a won spin.
void HighlightGamble();
void HighlightRoulette();

// The twelve trails of the control strip, destroyed by the next spin.
void DestroyControlTrails();
void DestroyPaytableTrail();
// The trails, destroyed by a return to the menu.
void ForgetTrails();
