// The new-high-score dialog and the credits screen, in the minimal form the spin relies on: nothing is shown.
#include "game/features.h"
#include "game/scores.h"

void TriggerNewHighscoreDialog() {}

void DismissNewHighScoreDialog() {}

void CreditsClick() {}

void HideCreditsScreen() {}

bool CreditsShown()
{
    return false;
}

void GenerateFireworks() {}
