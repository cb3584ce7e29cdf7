// The butterfly bonus, in the minimal form the spin relies on: its request is taken, no bonus is shown.
#include "game/features.h"

#include "game/gamestate.h"

bool ButterflyFeatureCallback(unsigned, float& pay)
{
    return pay > 0;
}

void InitializeButterflyFeature()
{
    ActivateButterflyFeature = false;
}

void DestroyWildReels()
{
    for (CTVWindow*& overlay : WildReels)
        overlay = nullptr;
}
