// The game-state store: values, counters, the mute key and the listener queries.
#include "gui/gamestate.h"

#include "script/lpcd.h"
#include "sound/soundmanager.h"
#include "windows/windowhost.h"
#include "windows/windowmanager.h"
#include "windows/windowmanagerscript.h"

// A single store keeps named text values and lets listeners rewrite reads, react to writes and
// answer queries. Script functions and the free SetState lead to the same object, which
// GetInstance makes on first use once a window host exists. Writing the mute key also silences the
// sound or brings its volume back.
TGameState* TGameStateData::mGameState = nullptr;
char const* const TGameState::kMute = "mute";

TGameState::TGameState() : mData(new TGameStateData)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TScript* script = manager ? manager->GetScript() : nullptr;
    // Without a script the store still works for C++ callers, but no script functions are
    // registered.
    if (!script)
        return;
    lua_State* L = script->GetState();
    LPCD::Register(L, "GetState", this, &TGameState::GetState);
    LPCD::Register(L, "_SetState", &::SetState);
    LPCD::Register(L, "QueryMuteGame", this, &TGameState::QueryMuteGame);
    LPCD::Register(L, "QueryRestartMode", this, &TGameState::QueryRestartMode);
    LPCD::Register(L, "QueryJumpToMenu", this, &TGameState::QueryJumpToMenu);
}

TGameState::~TGameState()
{
    // The store owns its listeners, and they go before the data that lists them.
    for (TGameStateListener* listener : mData->mListeners)
        delete listener;
    delete mData;
    if (TGameStateData::mGameState == this)
        TGameStateData::mGameState = nullptr;
}

TGameState* TGameState::GetInstance()
{
    // Returns null while there is no window host, so callers must check.
    if (!TGameStateData::mGameState && TWindowHost::GetInstance())
        TGameStateData::mGameState = new TGameState();
    return TGameStateData::mGameState;
}

str TGameState::GetState(str key)
{
    str value = mData->mValues[key];
    // Each listener receives the previous one's answer, so the last has the final word. The stored
    // value stays as it is.
    for (TGameStateListener* listener : mData->mListeners)
        value = listener->OnGetState(key.c_str(), value.c_str());
    return value;
}

void TGameState::SetState(str key, str value)
{
    // "++lives" with "4" stored writes "5"; the passed value is ignored. The count starts from
    // GetState, so listeners can affect it.
    if (key.substr(0, 2) == str("++")) {
        key = key.substr(2);
        value = str::getFormatted("%d", GetState(key).to_int() + 1);
    }
    auto found = mData->mValues.find(key);
    // Must be read before the new value replaces the old one.
    bool wasOn = found != mData->mValues.end() && found->second.to_int() != 0;
    mData->mValues[key] = value;
    for (TGameStateListener* listener : mData->mListeners) {
        // The first listener to return true hides the change from later ones; the value is already
        // stored and mute handling still runs.
        if (listener->OnSetState(key.c_str(), value.c_str()))
            break;
    }
    if (key != str(kMute))
        return;
    TSoundManager* sound = TSoundManager::GetInstance();
    bool on = value.to_int() != 0;
    // Only a change from off to on saves the volume. Writing "1" twice would otherwise save the
    // silenced 0 over the real volume, and "0" could not restore it.
    if (on && !wasOn) {
        mData->mSavedVolume = sound ? sound->GetVolume(-1) : 0;
        if (sound)
            sound->SetVolume(0);
    } else if (!on && wasOn) {
        if (sound)
            sound->SetVolume(mData->mSavedVolume);
        mData->mSavedVolume = 0;
    }
}

bool TGameState::AskListeners(bool (TGameStateListener::*query)())
{
    for (TGameStateListener* listener : mData->mListeners) {
        // The first yes settles it, and later listeners are not asked.
        if ((listener->*query)())
            return true;
    }
    return false;
}

bool TGameState::QueryMuteGame()
{
    return AskListeners(&TGameStateListener::QueryMuteGame) || GetState(kMute).to_int() != 0;
}

bool TGameState::QueryRestartMode()
{
    return AskListeners(&TGameStateListener::QueryRestartMode);
}

bool TGameState::QueryJumpToMenu()
{
    return AskListeners(&TGameStateListener::QueryJumpToMenu);
}

// Takes ownership: pass a non-null object made with new, and add it once, because the destructor
// deletes each entry.
void TGameState::AddListener(TGameStateListener* listener)
{
    mData->mListeners.push_back(listener);
}

void SetState(str key, str value)
{
    TGameState* state = TGameState::GetInstance();
    // Without a store the value is dropped silently.
    if (state)
        state->SetState(key, value);
}
