// The game-state store: string values by key shared with scripts, with counters, the "mute"
// key and queries that listeners may answer.
#pragma once

#include <list>
#include <map>

#include "core/str.h"

// How a host observes and steers the store.
class TGameStateListener {
public:
    virtual ~TGameStateListener() = default;
    // True when the listener took the change.
    virtual bool OnSetState(char const* key, char const* value) = 0;
    // The value to report instead of value.
    virtual str OnGetState(char const* key, char const* value) = 0;
    virtual bool QueryRestartMode() = 0;
    virtual bool QueryJumpToMenu() = 0;
    virtual bool QueryMuteGame() = 0;
};

class TGameState;

class TGameStateData {
public:
    // The store; null when none exists.
    static TGameState* mGameState;

    std::map<str, str> mValues;
    std::list<TGameStateListener*> mListeners;
    float mSavedVolume = 0;
};

class TGameState {
public:
    static char const* const kMute;

    TGameState(TGameState const&) = delete;
    TGameState& operator=(TGameState const&) = delete;
    // Deletes the listeners, then the data, and clears the singleton.
    virtual ~TGameState();

    // The store, made with its script globals while the platform exists; else null when none.
    static TGameState* GetInstance();

    str GetState(str key);
    // A key written with a leading "++" counts up; "mute" silences and restores the sound.
    void SetState(str key, str value);
    bool QueryMuteGame();
    bool QueryRestartMode();
    bool QueryJumpToMenu();
    // The store takes the listener.
    void AddListener(TGameStateListener* listener);

private:
    TGameState();
    bool AskListeners(bool (TGameStateListener::*query)());

    TGameStateData* mData;
};

// Makes the store when none exists and the platform does, then stores the value.
void SetState(str key, str value);
