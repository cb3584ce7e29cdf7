// The host interface: indices, wide strings, box userdata, metatables and stack growth.
#include <gtest/gtest.h>

#include <vector>

#include "script.h"

namespace {

// Calls the host interface directly and checks both what each call returns and what it leaves on
// the stack. Each test gets its own Script, whose lua_State starts with an empty stack, so
// absolute indices and lua_gettop counts can be asserted without setup. Values are pushed by the
// test, converted or moved by the call under test, and read back from the same stack. A few tests
// go further and run script source or host closures, to see an effect that shows only during a
// call.
class Api : public ::testing::Test {
 protected:
  Script s;
  lua_State* L = s.L;
};

TEST_F(Api, PushWideStrings) {
  lua_pushwstring(L, nullptr);
  EXPECT_EQ(LUA_TNIL, lua_type(L, -1));
  // The zero comes before 'x', so the text ends at once: the length is 0, but the value is a wide
  // string and not nil as for a null pointer.
  const lua_WChar empty[] = {0, 'x'};
  lua_pushwstring(L, empty);
  EXPECT_EQ(LUA_TWSTRING, lua_type(L, -1));
  EXPECT_EQ(0u, lua_strlen(L, -1));
  // With an explicit count the zero in the middle is content: the length stays 3 and 'B' is still
  // reachable at index 2.
  const lua_WChar inner[] = {'A', 0, 'B'};
  lua_pushlwstring(L, inner, 3);
  ASSERT_EQ(3u, lua_strlen(L, -1));
  EXPECT_EQ(0, lua_towstring(L, -1)[1]);
  EXPECT_EQ('B', lua_towstring(L, -1)[2]);
  // One unit past the length holds a terminator the caller did not supply.
  EXPECT_EQ(0, lua_towstring(L, -1)[3]);
}

TEST_F(Api, ToWideStringConvertsNumbersInPlace) {
  lua_pushnumber(L, 12.5);
  // The stack slot itself changes: after this call the number 12.5 is gone and a wide string
  // stands in its place. A narrow string is not converted and gives null, like a table, a nil or
  // an index above the top.
  const lua_WChar* w = lua_towstring(L, -1);
  ASSERT_NE(nullptr, w);
  EXPECT_EQ((std::vector<lua_WChar>{'1', '2', '.', '5', 0}), std::vector<lua_WChar>(w, w + 5));
  EXPECT_EQ(LUA_TWSTRING, lua_type(L, -1));
  lua_pushstring(L, "abc");
  EXPECT_EQ(nullptr, lua_towstring(L, -1));
  lua_newtable(L);
  EXPECT_EQ(nullptr, lua_towstring(L, -1));
  lua_pushnil(L);
  EXPECT_EQ(nullptr, lua_towstring(L, -1));
  EXPECT_EQ(nullptr, lua_towstring(L, lua_gettop(L) + 1));
}

// A wide string passes lua_isstring, yet lua_tostring returns null for it, so a host must check
// the pointer even after lua_isstring says 1.
TEST_F(Api, WideStringsAreStringsWithoutNarrowText) {
  const lua_WChar text[] = {'h', 'i', 0};
  lua_pushwstring(L, text);
  EXPECT_EQ(nullptr, lua_tostring(L, -1));
  EXPECT_EQ(1, lua_isstring(L, -1));
  EXPECT_EQ(2u, lua_strlen(L, -1));
  EXPECT_STREQ("wstring", lua_typename(L, lua_type(L, -1)));
  EXPECT_STREQ("no value", lua_typename(L, LUA_TNONE));
}

TEST_F(Api, WideNumerals) {
  // Refused text must also read as 0 from lua_tonumber. Trailing space is accepted and leading
  // space is not; a minus sign works for decimal but not for hex. "0x1.8p1" is 1.5 * 2 = 3, while
  // "0x1p4", an exponent without a fraction, is refused.
  struct {
    const char* text;
    int isnumber;
    lua_Number value;
  } cases[] = {{"0x10", 1, 16}, {"12a", 0, 0},   {"0x1F", 1, 31}, {"0x1.8p1", 1, 3}, {"1e2", 1, 100},
               {"-2.5E-1", 1, -0.25}, {"5 ", 1, 5}, {"0x1p4", 0, 0}, {" 5", 0, 0},    {"-0x10", 0, 0},
               {"0.3", 1, 0.3}};
  for (const auto& c : cases) {
    std::vector<lua_WChar> w = widen(c.text);
    lua_pushlwstring(L, w.data(), w.size());
    EXPECT_EQ(c.isnumber, lua_isnumber(L, -1)) << c.text;
    EXPECT_EQ(c.value, lua_tonumber(L, -1)) << c.text;
    lua_pop(L, 1);
  }
  // The low byte of 0x0131 is 0x31, the digit '1'. Code that narrowed units by dropping the high
  // byte would read "11" here and accept it.
  const lua_WChar high[] = {'1', 0x0131, 0};
  lua_pushwstring(L, high);
  EXPECT_EQ(0, lua_isnumber(L, -1));
}

TEST_F(Api, BoxUserdataUnwrapsItsPointer) {
  int object = 0;
  // The box stores only the address, and both query calls return that address instead of the block
  // holding it. For plain userdata below they return the block itself.
  lua_newuserdatabox(L, &object);
  EXPECT_EQ(&object, lua_touserdata(L, -1));
  EXPECT_EQ(&object, lua_topointer(L, -1));
  void* payload = lua_newuserdata(L, 6);
  EXPECT_EQ(payload, lua_touserdata(L, -1));
  EXPECT_EQ(payload, lua_topointer(L, -1));
  const lua_WChar text[] = {'x', 0};
  lua_pushwstring(L, text);
  EXPECT_EQ(nullptr, lua_topointer(L, -1));
}

TEST_F(Api, MetatablesThroughTypeSlots) {
  lua_newtable(L);
  // On success the metatable is pushed, so -1 and -2 below are the table's metatable and the
  // slot's. On failure nothing is pushed, which the unchanged top of 1 shows further down.
  ASSERT_EQ(1, lua_getmetatable(L, -1));
  lua_getdefaultmetatable(L, LUA_TTABLE);
  EXPECT_EQ(1, lua_rawequal(L, -1, -2));
  lua_settop(L, 0);
  lua_pushnil(L);
  EXPECT_EQ(0, lua_getmetatable(L, -1));
  EXPECT_EQ(1, lua_gettop(L));
  EXPECT_EQ(0, lua_getmetatable(L, 5));
  lua_pushstring(L, "s");
  ASSERT_EQ(1, lua_getmetatable(L, -1));
  lua_getdefaultmetatable(L, LUA_TSTRING);
  EXPECT_EQ(1, lua_rawequal(L, -1, -2));
}

TEST_F(Api, ReplacingATypeSlotAffectsNewTablesOnly) {
  lua_newtable(L);  // old
  lua_newtable(L);
  lua_pushstring(L, "marker");
  lua_pushnumber(L, 1);
  lua_settable(L, -3);
  // Takes the marked table off the stack, leaving only the old table at index 1. A table picks up
  // its metatable when it is created, so the one made next sees the marker and the old one keeps
  // the former metatable.
  lua_setdefaultmetatable(L, LUA_TTABLE);
  lua_newtable(L);  // new
  lua_getmetatable(L, -1);
  lua_pushstring(L, "marker");
  lua_rawget(L, -2);
  EXPECT_EQ(1, lua_tonumber(L, -1));
  lua_settop(L, 1);
  lua_getmetatable(L, 1);
  lua_pushstring(L, "marker");
  lua_rawget(L, -2);
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(Api, SetDefaultMetatableRefusesNonTablesAndBadTags) {
  lua_getdefaultmetatable(L, LUA_TSTRING);
  lua_pushnumber(L, 3);
  // The number is refused but still popped, so the top returns to 1 and the slot keeps its earlier
  // table.
  lua_setdefaultmetatable(L, LUA_TSTRING);
  EXPECT_EQ(1, lua_gettop(L));
  lua_getdefaultmetatable(L, LUA_TSTRING);
  EXPECT_EQ(1, lua_rawequal(L, -1, -2));
  lua_newtable(L);
  // Tag 0 is nil's own. If the slot were filled, indexing nil could reach a metatable; the script
  // at the end must still fail with status 1.
  lua_setdefaultmetatable(L, 0);
  lua_newtable(L);
  lua_setdefaultmetatable(L, 99);
  lua_getdefaultmetatable(L, 0);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_getdefaultmetatable(L, 42);
  EXPECT_TRUE(lua_isnil(L, -1));
  EXPECT_EQ(1, s.run("local v = nil return v.x"));
}

TEST_F(Api, RegistryIntegerIndices) {
  lua_pushnumber(L, 7);
  lua_rawseti(L, LUA_REGISTRYINDEX, 1);
  EXPECT_EQ(7, lua_tonumber(L, lua_registryintindex(1)));
  // Registry integer n is addressed as -40000 - n, so -40001 is the entry that lua_rawseti wrote
  // at 1. An unset entry such as 77 reads as nil, not as LUA_TNONE, and lua_replace can write
  // through such an index too.
  EXPECT_EQ(7, lua_tonumber(L, -40001));
  EXPECT_EQ(LUA_TNIL, lua_type(L, -40077));
  lua_pushstring(L, "x");
  lua_replace(L, -40001);
  lua_rawgeti(L, LUA_REGISTRYINDEX, 1);
  EXPECT_STREQ("x", lua_tostring(L, -1));
}

int pushMany(lua_State* L) {
  // Pushes without asking lua_checkstack first, so the pushes themselves have to make the room.
  for (int i = 0; i < 5000; i++) lua_pushnumber(L, i);
  return 5000;
}

TEST_F(Api, PushesGrowTheStack) {
  lua_pushcclosure(L, pushMany, 0);
  ASSERT_EQ(0, lua_pcall(L, 0, LUA_MULTRET, 0));
  ASSERT_EQ(5000, lua_gettop(L));
  EXPECT_EQ(0, lua_tonumber(L, 1));
  EXPECT_EQ(4999, lua_tonumber(L, 5000));
  // lua_checkstack counts the values already held plus the request: 5010 and 3000 are over its
  // limit, 2000 is not. Plain pushes are not held to that limit, as the 5000 results show.
  EXPECT_EQ(0, lua_checkstack(L, 10));
  lua_settop(L, 0);
  EXPECT_EQ(0, lua_checkstack(L, 3000));
  EXPECT_EQ(1, lua_checkstack(L, 2000));
}

TEST_F(Api, QueriesOnUnacceptableIndices) {
  lua_pushnumber(L, 1);
  EXPECT_EQ(LUA_TNONE, lua_type(L, 2));
  // With one value on the stack, -2 points below the bottom. Queries answer LUA_TNONE, 0 or null
  // for such indices instead of raising an error.
  EXPECT_EQ(LUA_TNONE, lua_type(L, -2));
  EXPECT_EQ(0, lua_rawequal(L, 1, 2));
  EXPECT_EQ(0, lua_lessthan(L, 1, 2));
  EXPECT_EQ(nullptr, lua_tostring(L, 3));
  EXPECT_EQ(0u, lua_strlen(L, 3));
  EXPECT_EQ(0, lua_tonumber(L, 3));
  EXPECT_EQ(LUA_TNONE, lua_type(L, lua_upvalueindex(1)));
}

TEST_F(Api, StackManipulation) {
  for (int i = 1; i <= 4; i++) lua_pushnumber(L, i);
  lua_insert(L, 1);     // 4 1 2 3
  lua_remove(L, 2);     // 4 2 3
  lua_pushvalue(L, 1);  // 4 2 3 4
  lua_replace(L, 2);    // 4 4 3
  ASSERT_EQ(3, lua_gettop(L));
  EXPECT_EQ(4, lua_tonumber(L, 1));
  EXPECT_EQ(4, lua_tonumber(L, 2));
  EXPECT_EQ(3, lua_tonumber(L, 3));
  // Raising the top from 3 to 5 fills the new slots with nil; popping 4 then leaves one value.
  lua_settop(L, 5);
  EXPECT_TRUE(lua_isnil(L, 5));
  lua_pop(L, 4);
  EXPECT_EQ(1, lua_gettop(L));
}

TEST_F(Api, ConcatAndFormat) {
  lua_concat(L, 0);
  EXPECT_STREQ("", lua_tostring(L, -1));
  lua_pushstring(L, "a");
  lua_pushnumber(L, 2);
  lua_pushstring(L, "b");
  // Joins only the top three values, turning the number 2 into text; the empty string from the
  // first call stays beneath.
  lua_concat(L, 3);
  EXPECT_STREQ("a2b", lua_tostring(L, -1));
  EXPECT_STREQ("x=5 y=1.5 s=str c=! %", lua_pushfstring(L, "x=%d y=%f s=%s c=%c %%", 5, 1.5, "str", '!'));
}

TEST_F(Api, NextWalksEveryEntry) {
  ASSERT_EQ(0, s.run("t = {10, 20, x = 30}"));
  lua_pushstring(L, "t");
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_Number sum = 0;
  lua_pushnil(L);
  // lua_next pops the key and pushes the next key and value. Popping just the value leaves the key
  // for the next round; at the end nothing is pushed and the table is on top again.
  while (lua_next(L, -2)) {
    sum += lua_tonumber(L, -1);
    lua_pop(L, 1);
  }
  EXPECT_EQ(60, sum);
}

TEST_F(Api, ErrorHandlerGetsTheMessage) {
  ASSERT_EQ(0, s.run("function handler(m) return 'handled: ' .. m end function bad() error_here() end"));
  lua_pushstring(L, "handler");
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "bad");
  lua_gettable(L, LUA_GLOBALSINDEX);
  // The last argument is the stack index of the handler, which receives the message with its
  // position already added. A number at that index cannot be called, so the second attempt ends in
  // LUA_ERRERR.
  EXPECT_EQ(LUA_ERRRUN, lua_pcall(L, 0, 0, 1));
  EXPECT_STREQ("handled: test:1: attempt to call global `error_here' (a nil value)", lua_tostring(L, -1));
  lua_settop(L, 0);
  lua_pushnumber(L, 1);
  lua_pushstring(L, "bad");
  lua_gettable(L, LUA_GLOBALSINDEX);
  EXPECT_EQ(LUA_ERRERR, lua_pcall(L, 0, 0, 1));
  EXPECT_STREQ("error in error handling", lua_tostring(L, -1));
}

int raise(lua_State* L) {
  lua_pushstring(L, "raised");
  return lua_error(L);
}

TEST_F(Api, HostErrorsUnwindToThePcall) {
  struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
  };
  // Static because the lambda must capture nothing to convert to a plain function pointer. It is
  // reset before use since it would keep its value if the test ran again in one process.
  static bool destroyed;
  destroyed = false;
  lua_pushcclosure(L, [](lua_State* L) -> int {
    Guard g{&destroyed};
    return raise(L);
  }, 0);
  EXPECT_EQ(LUA_ERRRUN, lua_pcall(L, 0, 0, 0));
  EXPECT_STREQ("raised", lua_tostring(L, -1));
  // Holds only if the error unwinds the C++ frames between lua_error and lua_pcall, running their
  // destructors.
  EXPECT_TRUE(destroyed);
}

TEST_F(Api, GcThresholdInKilobytes) {
  // 5000000 KB is 5120000000 bytes, more than 32 bits can hold, and 4194303 KB lies just below 4
  // GB. A byte count wrapped or clamped to 32 bits would fail the next check.
  lua_setgcthreshold(L, 5000000);
  EXPECT_GT(lua_getgcthreshold(L), 4194303);
  lua_setgcthreshold(L, 0);
  EXPECT_GE(lua_getgcthreshold(L), lua_getgccount(L));
}

TEST_F(Api, FunctionEnvironment) {
  ASSERT_EQ(0, s.load("return x"));
  lua_newtable(L);
  lua_pushstring(L, "x");
  lua_pushnumber(L, 42);
  lua_settable(L, -3);
  // Index -2 is the chunk while the environment table is still on top. The call pops that table,
  // which leaves the chunk where lua_pcall needs it, and the global x then resolves to 42.
  EXPECT_EQ(1, lua_setfenv(L, -2));
  ASSERT_EQ(0, lua_pcall(L, 0, 1, 0));
  EXPECT_EQ(42, lua_tonumber(L, -1));
}

}  // namespace
