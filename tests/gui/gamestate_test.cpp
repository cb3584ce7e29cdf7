// The game-state store: counters, the mute key, listeners and its script globals.
#include <gtest/gtest.h>

#include <string>

#include "gui/gamestate.h"
#include "gui/windowscript.h"
#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "platform/platform.h"
#include "sound/soundmanager.h"
#include "support/soundplatform.h"
#include "windows/windowmanager.h"

namespace {

// Each test gets a platform with sound and the game-state store that belongs to it. The order of
// the members matters: sound comes first, because GetInstance gives null while there is no
// platform, as the last test in the file shows.
class GameStateTest : public testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the store is deleted while the
    // sound platform still exists.
    ~GameStateTest() override { delete TGameState::GetInstance(); }

    SoundPlatform sound;
    TGameState* state = TGameState::GetInstance();
};

TEST_F(GameStateTest, CountersCountFromNothing)
{
    ASSERT_NE(state, nullptr);
    EXPECT_STREQ(state->GetState("level").c_str(), "");
    // The ++ prefix adds one to the named key and ignores the value passed in. An unset key reads
    // as an empty string and counts as 0, so the first call gives 1.
    state->SetState("++level", "ignored");
    EXPECT_STREQ(state->GetState("level").c_str(), "1");
    // The free function works on the same store, so the count goes on to 2.
    SetState("++level", "");
    EXPECT_STREQ(state->GetState("level").c_str(), "2");
}

TEST_F(GameStateTest, MuteSavesAndRestoresTheVolume)
{
    sound.manager->SetVolume(0.75f);
    EXPECT_FALSE(state->QueryMuteGame());
    state->SetState(TGameState::kMute, "1");
    EXPECT_EQ(sound.manager->GetVolume(-1), 0.0f);
    EXPECT_TRUE(state->QueryMuteGame());
    sound.manager->SetVolume(0.5f);
    // Muting while already muted does nothing: the volume of 0.5 set in between is neither
    // silenced nor saved. Unmuting therefore brings back 0.75, the volume saved by the first mute.
    state->SetState(TGameState::kMute, "1");
    EXPECT_EQ(sound.manager->GetVolume(-1), 0.5f);
    state->SetState(TGameState::kMute, "0");
    EXPECT_EQ(sound.manager->GetVolume(-1), 0.75f);
    EXPECT_FALSE(state->QueryRestartMode());
    EXPECT_FALSE(state->QueryJumpToMenu());
}

// OnGetState receives the stored value and returns what the caller is to see, so it passes other
// keys through unchanged.
struct Listener : TGameStateListener {
    bool OnSetState(char const* key, char const*) override { return std::string(key) == "taken"; }
    str OnGetState(char const* key, char const* value) override
    {
        return std::string(key) == "secret" ? str("hidden") : str(value);
    }
    bool QueryRestartMode() override { return true; }
    bool QueryJumpToMenu() override { return false; }
    bool QueryMuteGame() override { return false; }
};

TEST_F(GameStateTest, ListenersAnswerFirst)
{
    state->AddListener(new Listener);
    // The store accepts the plain value, but reading it goes through the listener, which answers
    // with its own text.
    state->SetState("secret", "plain");
    EXPECT_STREQ(state->GetState("secret").c_str(), "hidden");
    // Without a listener this query answers false, as the mute test shows, so true can only come
    // from the listener.
    EXPECT_TRUE(state->QueryRestartMode());
    EXPECT_FALSE(state->QueryJumpToMenu());
}

TEST_F(GameStateTest, ScriptsReachTheStore)
{
    lua_State* L = TWindowManager::GetInstance()->GetScript()->GetState();
    // The script's true is stored as 1 and the counter goes from nothing to 1. The result joins
    // the level 1, the mute answer true and the restart answer false.
    ASSERT_EQ(lua_dostring(L, "SetState(kMute, true) SetState('++' .. kLevel) gResult = GetState(kLevel) .. "
                              "tostring(QueryMuteGame()) .. tostring(QueryRestartMode())"),
              0);
    lua_pushstring(L, "gResult");
    lua_gettable(L, LUA_GLOBALSINDEX);
    // The string belongs to Lua, so it is compared before the pop takes it off the stack.
    EXPECT_STREQ(lua_tostring(L, -1), "1truefalse");
    lua_pop(L, 1);
    EXPECT_STREQ(state->GetState("mute").c_str(), "1");
}

// This is a plain TEST without the fixture, so no platform exists. The free SetState has to cope
// with a missing store and must not create one.
TEST(GameStateLifetime, NoStoreWithoutThePlatform)
{
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
    SetState("level", "1");
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
}

}  // namespace
