// The jackpot bonus: a monkey steered past rolling boulders to the bottom of the screen against a clock.
#pragma once

void ActivateJackpotAwarded();
