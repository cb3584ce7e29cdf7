// The coconut bonus: three monkeys climb their palms under falling coconuts; the backed one's
// place decides the free games won.
#pragma once

#include <cstdint>

#include "core/rect.h"

class CTVDialog;
class CTVFireworks;
class CTVImage;
class CTVTileDialog;
class TWindow;

constexpr unsigned kCoconutsPerTree = 8;
constexpr unsigned kMonkeys = 3;

extern CTVTileDialog* CoconutDialog;
extern CTVImage* ClimbButtons;
extern CTVImage* Monkey1;
extern CTVImage* Monkey2;
extern CTVImage* Monkey3;
extern float MonkeyHeight[kMonkeys];
extern CTVImage* Coconuts[kMonkeys * kCoconutsPerTree];
extern bool CoconutsFalling[kMonkeys * kCoconutsPerTree];
extern uint8_t CoconutsFell[kMonkeys];
extern uint32_t LastFallenCoconut[kMonkeys];
extern uint8_t SelectedMonkey;
extern CTVImage* MonkeyArrow;
extern CTVDialog* CFHelp;
extern CTVDialog* CFWin;
// The looping jungle chatter of the coconut or the jackpot bonus; 0 when none plays.
extern unsigned ChatterID;

void ActivateCoconutFeature();
void ShowCoconutHelp();
void RemoveCoconutHelp();
void SelectMonkey1();
void SelectMonkey2();
void SelectMonkey3();
void CheckCoconutAutoplay();
void StartMonkeys();
void UpdateMonkeys();
void SetExpiration();
void HideCoconutWin();
void CloseCoconutFeature();
void SelectMonkey1MouseOver(TPoint const&);
void SelectMonkey2MouseOver(TPoint const&);
void SelectMonkey3MouseOver(TPoint const&);
void RemoveHelpMouseOver(TPoint const&);
void TriggerStaticCoconut();

// The backed monkey's place, 0 to 2, from the heights at the end; a tie for the top is first.
unsigned CoconutPlace(float const heights[kMonkeys], unsigned backed);
// 10 games for each coconut left in the tree when first, 10 second, 5 last.
unsigned CoconutGamesWon(unsigned place, unsigned coconutsLeft);

// Hover sparks: unless the previous trail is still alive, a trail of orange sparks along the path
// in a new fireworks window under parent.
void StartHoverSparks(CTVFireworks*& trail, TWindow* parent, char const* pathFile);
