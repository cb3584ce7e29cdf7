// The butterfly bonus: a pick-a-pair game over fifteen cards, and the wild reels it may lay.
#pragma once

#include <cstdint>

class CTVDialog;
class CTVImage;

constexpr unsigned kButterflyCards = 15;
constexpr unsigned kButterflyPrizeKinds = 7;

extern CTVDialog* ButterflyDialog;
extern CTVImage* ButterflyRevealers[kButterflyCards];
extern uint8_t RevealerBonuses[kButterflyCards];
// 0 while the kind has not been turned; else the index + 1 of the first card that showed it.
extern uint8_t BonusAwarded[kButterflyPrizeKinds];
extern uint8_t LastRevealer;
extern uint8_t LastBonus;
extern bool CanSelectRevealer;
extern bool SkipBonus;

void InitializeButterflyFeature();
void FillButterflyScreen();
void ActivateButterflyHotspots();
void ShowButterflyBonus();
void DetermineButterflyWin();
void CheckButterflyAutoplay();
void DeactivateButterflyFeature();
void ActivateTheGameTimer();
void TriggerWildReels();
void RemoveWildReels();

void ClickButterflyRevealer0();
void ClickButterflyRevealer1();
void ClickButterflyRevealer2();
void ClickButterflyRevealer3();
void ClickButterflyRevealer4();
void ClickButterflyRevealer5();
void ClickButterflyRevealer6();
void ClickButterflyRevealer7();
void ClickButterflyRevealer8();
void ClickButterflyRevealer9();
void ClickButterflyRevealer10();
void ClickButterflyRevealer11();
void ClickButterflyRevealer12();
void ClickButterflyRevealer13();
void ClickButterflyRevealer14();

// The autoplay threshold in milliseconds, wide enough for any stored delay.
int64_t FeatureAutoplayDelayMs();
