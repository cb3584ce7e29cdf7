// The new-high-score dialog, in the minimal form the spin relies on: nothing is shown.
#include "game/features.h"

void TriggerNewHighscoreDialog() {}

void DismissNewHighScoreDialog() {}
