// Collections forced in the middle of calls, metamethods, iterators and coroutines.
#include <gtest/gtest.h>

#include "lua/lstate.h"
#include "script.h"

namespace {

// Forces collections at awkward moments and checks that live values survive them. Setting the
// threshold to 0 starts a collection at once, so scripts that call collect choose the exact point.
// The fixture registers it together with yield, and the tests compare printed text, thread results
// or stack size.
int collect(lua_State* L) {
  lua_setgcthreshold(L, 0);
  return 0;
}

int yieldAll(lua_State* L) { return lua_yield(L, lua_gettop(L)); }

class Collector : public ::testing::Test {
 protected:
  Collector() {
    lua_register(L, "collect", collect);
    lua_register(L, "yield", yieldAll);
  }
  Script s;
  lua_State* L = s.L;
};

TEST_F(Collector, InsideMetamethodsAndIterators) {
  // iter returns 1 with {0}, 2 with {1} and 3 with {2}, so out becomes 102132. The closures are
  // built around collections at i = 10 and 40, and the first and last still add up to 51.
  ASSERT_EQ(0, s.run(R"(
    local mt = {__index = function(t, k) collect() return k .. '!' end,
                __concat = function(a, b) collect() return 'joined' end}
    local t = setmetatable({}, mt)
    local out = ''
    local function iter(n, i) collect() if i < n then return i + 1, {i} end end
    for i, box in iter, 3, 0 do out = out .. i .. box[1] end
    local fs = {}
    for i = 1, 50 do local v = {i} fs[i] = function() return v[1] end if i == 10 or i == 40 then collect() end end
    print(t.key, t .. 1, out, fs[1]() + fs[50]())
  )")) << s.message();
  EXPECT_EQ("key!\tjoined\t102132\t51\n", s.output());
}

TEST_F(Collector, SuspendedCoroutineKeepsItsUpvaluesAndStack) {
  ASSERT_EQ(0, s.run(R"(
    function body()
      local big = {}
      for i = 1, 100 do big[i] = 'v' .. i end
      getter = function() return big[100] end
      yield(1)
      collect()
      return big[1] .. getter()
    end
  )"));
  lua_State* co = lua_newthread(L);
  lua_pushstring(co, "body");
  lua_gettable(co, LUA_GLOBALSINDEX);
  ASSERT_EQ(0, lua_resume(co, 0));
  // Drops the yielded 1. The thread itself stays on L's stack, which keeps it alive, and getter
  // still reads big from the suspended frame.
  lua_settop(co, 0);
  ASSERT_EQ(0, s.run("collect() collect() print(getter())"));
  ASSERT_EQ(0, lua_resume(co, 0));
  EXPECT_STREQ("v1v100", lua_tostring(co, -1));
  EXPECT_EQ("v100\n", s.output());
}

TEST_F(Collector, DeadCoroutineClosesItsUpvalues) {
  ASSERT_EQ(0, s.run("function body() local x = {7} getter = function() return x[1] end yield() end"));
  lua_State* co = lua_newthread(L);
  lua_pushstring(co, "body");
  lua_gettable(co, LUA_GLOBALSINDEX);
  ASSERT_EQ(0, lua_resume(co, 0));
  lua_pop(L, 1);  // the suspended thread is now garbage
  // x lived on the stack of the collected thread, so its value must have moved into the closure
  // for getter to return 7.
  ASSERT_EQ(0, s.run("collect() collect() print(getter())"));
  EXPECT_EQ("7\n", s.output());
}

TEST_F(Collector, DeepStackShrinksAfterUse) {
  ASSERT_EQ(0, s.run("local function deep(n) if n == 0 then return 0 end return 1 + deep(n - 1) end "
                     "print(deep(3000))"));
  // Size after 3000 nested calls. Collections must shrink the stack to below half of this, and
  // deeper calls must still work afterwards.
  int grown = L->stacksize;
  ASSERT_EQ(0, s.run("collect() collect() local function deep(n) if n == 0 then return 0 end "
                     "return 1 + deep(n - 1) end print(deep(10))"));
  EXPECT_EQ("3000\n10\n", s.output());
  EXPECT_LT(L->stacksize, grown / 2);
}

}  // namespace
