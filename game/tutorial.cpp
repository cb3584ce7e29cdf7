// The tutorial, in the minimal form the spin relies on: no card is ever up.
#include "game/features.h"

bool TutorialCardShown()
{
    return false;
}
