// The jackpot bonus: a monkey steered past rolling boulders to the bottom of the screen against a clock.
#pragma once

#include <cstdint>

#include "core/rect.h"
#include "core/vec.h"

// Declares the shared state and entry points of the jackpot bonus. Its windows, positions, time
// and multipliers are plain globals, so an including file can read or change them directly.
// Steering has two sets of handlers, one taking a point and a bool and one taking nothing, each
// with a start and a stop per direction.
class CTVCounter;
class CTVDialog;
class CTVImage;
class CTVLabel;
class CTVSlicedDialog;

// Sizes both Boulders and BoulderPositions, so one index serves the pair.
constexpr unsigned kBoulders = 15;
constexpr unsigned kCrates = 8;

// ReturnToMainMenu nulls this pointer itself and has ForgetGameWindows pass the other window
// pointers declared here to Forget or ForgetAll, so a new one needs adding there too.
extern CTVSlicedDialog* JackpotDialog;
extern CTVImage* JackpotBack;
extern CTVImage* JackpotFrame;
extern CTVLabel* AmountLabel;
extern CTVLabel* JackpotTimerLabel;
extern CTVImage* JackpotMonkey;
extern TVec2 MonkeyPosition;
extern bool moveUp, moveDown, moveLeft, moveRight;
extern CTVImage* Boulders[kBoulders];
extern float BoulderPositions[kBoulders];
extern uint8_t currentBoulder;
extern CTVImage* Crates[kCrates];
extern float CratesTurned[kCrates];
extern float BoulderSpeedMultiplier;
extern float BonusTime;
extern float JackpotMultiplier;
extern int32_t TimeLeft;
extern CTVDialog* JackpotHelp;
extern CTVCounter* WonAmount;

void ActivateJackpotAwarded();
void HideJackpotAwarded();
void ActivateJackpotFeature();
void PlayBoulderFlySound();
void OnBoulderLand();
void RemoveJackpotHelp();
void StartGameplay();
void UpdateJackpotTimer();
void UpdateBoulders();
void ShowCrateBonus();
void AwardBouldersSlow();
void AwardExtraTime();
void AwardJackpotDoubled();
void AwardJackpotTripled();
void ShowJackpotWon();
void GenerateGlow();
void PrepareRemoveJackpotFeature();
void ShowJackpotEndDialog(char const* image);
void RemoveJackpotFeature();
void TriggerStaticJackpot();
void JackpotHelpMouseOver(TPoint const&);

void MoveMonkeyUp(TPoint const&, bool);
void MoveMonkeyDown(TPoint const&, bool);
void MoveMonkeyLeft(TPoint const&, bool);
void MoveMonkeyRight(TPoint const&, bool);
void StopMonkeyUp(TPoint const&, bool);
void StopMonkeyDown(TPoint const&, bool);
void StopMonkeyLeft(TPoint const&, bool);
void StopMonkeyRight(TPoint const&, bool);
void UpKeyDown();
void DownKeyDown();
void LeftKeyDown();
void RightKeyDown();
void UpKeyRelease();
void DownKeyRelease();
void LeftKeyRelease();
void RightKeyRelease();

// Collision of two boxes, edges included.
bool BoxesTouch(TRect const& a, TRect const& b);
