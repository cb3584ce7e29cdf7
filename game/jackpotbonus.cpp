// The jackpot bonus, in the minimal form the butterfly bonus relies on: the award closes the bonus.
#include "game/jackpotbonus.h"

#include "game/butterflybonus.h"
#include "game/features.h"

void ActivateJackpotAwarded()
{
    DeactivateButterflyFeature();
}

bool HurryJackpotCounter()
{
    return false;
}
