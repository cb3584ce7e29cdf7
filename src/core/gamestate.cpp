// The game-state store's lifetime: made on demand while the platform lives.
#include "core/gamestate.h"

#include "core/platform.h"

TGameState* TGameState::sInstance = nullptr;

TGameState::~TGameState()
{
    if (sInstance == this)
        sInstance = nullptr;
}

TGameState* TGameState::GetInstance()
{
    if (!sInstance && TPlatform::GetInstance())
        sInstance = new TGameState();
    return sInstance;
}
