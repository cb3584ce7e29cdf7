// What both gambles share apart from their windows.
#include "gamblemodel.h"

#include "Torvane/runtime/soundid.h"

// Keeps the won and lost tallies in counters the caller owns, skipping one whose pointer is null,
// and plays effects by id.
void GambleModel::SetWinTrackingVariables(int32_t* won, int32_t* lost)
{
    mWinCounter = won;
    mLossCounter = lost;
}

void GambleModel::PlayEffect(unsigned id)
{
    PlaySoundFX(id, 0, true, true, false, nullptr);
}

void GambleModel::CountOutcome(bool won)
{
    int32_t* counter = won ? mWinCounter : mLossCounter;
    if (counter)
        ++*counter;
}
