// The free games, in the minimal form the spin relies on: requests are taken, no round is played.
#include "game/features.h"

#include "game/gamestate.h"

bool Symbol6FeatureCallback(unsigned, float& pay)
{
    return pay > 0;
}

void InitializeFeature()
{
    ActivateFeature = false;
}

void FeatureScreenClick()
{
    featureStarted = 0;
}

void DeactivateFeature()
{
    FeatureActive = false;
    GameType = 0;
    WinMultiplier = 1;
}

void ShowFeatureLabels() {}

void CheckWalkingMonkey() {}
