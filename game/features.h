// What the spin and the game tick ask of the features, the gambles and the dialogs over the game screen.
#pragma once

// Free games.
bool Symbol6FeatureCallback(unsigned count, float& pay);
void InitializeFeature();
void FeatureScreenClick();
void DeactivateFeature();
void ShowFeatureLabels();
// "N FREE GAMES" in the free-games label, "1 FREE GAME" for the last one.
void ShowFreeGamesLeft();
void CheckWalkingMonkey();
// A change of reel view moves the multiplier and gives the monkey the view's path.
void FollowReelView();
// The whole-reel wild (symbol 13), never placed by the fill; kept until the next base-game spin.
void AddReelWildSymbol();

// The butterfly bonus.
bool ButterflyFeatureCallback(unsigned count, float& pay);
void InitializeButterflyFeature();
void DestroyWildReels();
// The prize's spin: the overlays go and the whole-reel wild stands on the second to fourth reels.
void LayWildReels();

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
