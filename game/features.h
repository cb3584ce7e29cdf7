// What the spin and the game tick ask of the features, the gambles and the dialogs over the game screen.
#pragma once

// Free games.
bool Symbol6FeatureCallback(unsigned count, float& pay);
void InitializeFeature();
void FeatureScreenClick();
void DeactivateFeature();
void ShowFeatureLabels();
void CheckWalkingMonkey();

// The butterfly bonus.
bool ButterflyFeatureCallback(unsigned count, float& pay);
void InitializeButterflyFeature();
void DestroyWildReels();

// The double-up and the roulette.
bool GambleIsOpen();

// The jackpot bonus: true when its won-amount counter was there to be hurried.
bool HurryJackpotCounter();

// The tutorial.
bool TutorialCardShown();

// High scores.
void TriggerNewHighscoreDialog();
void DismissNewHighScoreDialog();

// The gambles' start-up: their models and the game data they read.
void InitializeDoubleUp();
void InitializeRoulette();

// The main menu and its background, which the game screen takes over.
class CTVImage;
extern CTVImage* background;
void InitializeMainMenu();

// The shell's quit question.
void ExitClick();
