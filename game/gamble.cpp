// The double-up and roulette glue, in the minimal form the spin relies on: no gamble is ever open.
#include "game/features.h"

bool GambleIsOpen()
{
    return false;
}
