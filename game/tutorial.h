// The tutorial: a card over everything that walks the player through the game page by page.
#pragma once

#include <cstdint>

class CTVButton;
class CTVDialog;
class CTVImage;
class CTVLabel;

extern CTVDialog* TutorialDialog;
extern CTVImage* TutorialImage;
extern CTVLabel* TutorialLabel;
extern CTVButton *NextTutorial, *PrevTutorial, *CloseTutorial;
extern CTVDialog* TutorialHighlight;
extern uint8_t currentTutorial;

// The menu's Tutorials button.
void TutorialsClick();
void ShowFirstTutorial();
void ShowNextTutorial();
void ShowPrevTutorial();
void ActivateTutorial();
void ResetTutorialButtons();
void CloseTutorials();
void ContinueSpinTutorial();
// Puts the card over a screen that opened under it, so its buttons stay in reach.
void BringTutorialToFront();

void ShowSpinTutorial();
void ShowPaylinesTutorial();
void ShowPaylineOneTutorial();
void ShowBetTutorial();
void ShowFundsTutorial();
void ShowWildcardTutorial();
void ShowButterflyScatterTutorial();
void ShowButterflyFeatureTutorial();
void ShowCoconutWonTutorial();
void ShowCoconutFeatureTutorial();
void ShowJackpotFeatureTutorial();
void ShowBananaScatterTutorial();
void ShowBigWildcardTutorial();
void ShowChooseDoubleupTutorial();
void ShowDoubleupColorTutorial();
void ShowDoubleupSuitTutorial();
void ShowChooseRouletteTutorial();
void ShowRouletteTutorial();
void ShowRouletteSelectionTutorial();
