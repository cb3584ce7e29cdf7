// The double-up and roulette glue, in the minimal form the game relies on: no gamble is ever open,
// and the game data is read without their histories.
#include "game/features.h"

#include "game/gamefiles.h"

bool GambleIsOpen()
{
    return false;
}

void InitializeDoubleUp()
{
    LoadGameData(nullptr, nullptr);
}

void InitializeRoulette() {}
