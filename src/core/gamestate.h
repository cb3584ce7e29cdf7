// The game-state store scripts keep values in. This form holds nothing.
#pragma once

class TGameState {
public:
    TGameState(TGameState const&) = delete;
    TGameState& operator=(TGameState const&) = delete;
    ~TGameState();

    // The store, made on the first call while the platform exists; null once it is gone
    // and no store is left.
    static TGameState* GetInstance();

private:
    TGameState() = default;
    static TGameState* sInstance;
};
