// The jackpot bonus, in the minimal form the spin relies on: there is no won-amount counter to hurry.
#include "game/features.h"

bool HurryJackpotCounter()
{
    return false;
}
