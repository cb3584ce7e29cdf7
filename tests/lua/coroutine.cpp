// Coroutines driven through lua_resume and lua_yield, with their statuses and messages.
#include <gtest/gtest.h>

#include "script.h"

namespace {

// Runs coroutines from the host side: a thread is created, given a function and arguments, and
// resumed until it finishes or fails. yieldAll hands all its arguments to the resumer and returns
// the result of lua_yield directly. Values cross through the thread's own stack, so the tests
// clear it between resumes, and failures are read there as a status and a message.
int yieldAll(lua_State* L) { return lua_yield(L, lua_gettop(L)); }

// Tries to resume the thread that is already running. The refusal leaves a message on the stack,
// and the status pushed after it makes the two results.
int resumeSelf(lua_State* L) {
  int status = lua_resume(L, 0);
  lua_pushnumber(L, status);
  return 2;
}

class Coroutine : public ::testing::Test {
 protected:
  Coroutine() {
    lua_register(L, "yield", yieldAll);
    lua_register(L, "resumeself", resumeSelf);
  }

  // A new thread holding the global function name, ready to start.
  lua_State* start(const char* name) {
    // The new thread stays on L's stack, and that reference protects it from collection until the
    // caller pops it.
    lua_State* co = lua_newthread(L);
    lua_pushstring(co, name);
    lua_gettable(co, LUA_GLOBALSINDEX);
    return co;
  }

  Script s;
  lua_State* L = s.L;
};

TEST_F(Coroutine, YieldsAndResumesWithValues) {
  ASSERT_EQ(0, s.run("function body(a, b) local c = yield(a + b, 'x') return c * 2, 'end' end"));
  lua_State* co = start("body");
  lua_pushnumber(co, 1);
  lua_pushnumber(co, 2);
  ASSERT_EQ(0, lua_resume(co, 2));
  ASSERT_EQ(2, lua_gettop(co));
  EXPECT_EQ(3, lua_tonumber(co, 1));
  EXPECT_STREQ("x", lua_tostring(co, 2));
  // Yielded values are still on the thread's stack; without this they would be passed back in with
  // the 21, which is meant to be the result of yield.
  lua_settop(co, 0);
  lua_pushnumber(co, 21);
  ASSERT_EQ(0, lua_resume(co, 1));
  ASSERT_EQ(2, lua_gettop(co));
  EXPECT_EQ(42, lua_tonumber(co, 1));
  EXPECT_STREQ("end", lua_tostring(co, 2));
  lua_settop(co, 0);
  // The body has returned and no new function was pushed, so there is nothing left to run.
  EXPECT_EQ(LUA_ERRRUN, lua_resume(co, 0));
  EXPECT_STREQ("cannot resume dead coroutine", lua_tostring(co, -1));
}

TEST_F(Coroutine, YieldInsideNestedScriptCalls) {
  ASSERT_EQ(0, s.run("local function inner(n) for i = 1, n do yield(i) end return n end "
                     "function body() return inner(3) + 100 end"));
  lua_State* co = start("body");
  lua_Number seen = 0;
  int status;
  // Yields give 1, 2 and 3, which add up to 6. The final return value is 3 + 100 = 103, and
  // reaching 100 ends the loop.
  while ((status = lua_resume(co, 0)) == 0 && lua_gettop(co) > 0 && lua_tonumber(co, -1) < 100) {
    seen += lua_tonumber(co, -1);
    lua_settop(co, 0);
  }
  EXPECT_EQ(0, status);
  EXPECT_EQ(6, seen);
  EXPECT_EQ(103, lua_tonumber(co, -1));
}

TEST_F(Coroutine, ErrorLeavesThreadAtItsBase) {
  ASSERT_EQ(0, s.run("function body() yield(1) local x = nil + 1 end"));
  lua_State* co = start("body");
  ASSERT_EQ(0, lua_resume(co, 0));
  lua_settop(co, 0);
  EXPECT_EQ(LUA_ERRRUN, lua_resume(co, 0));
  // Only the message remains; the failed frames are gone from the thread's stack.
  EXPECT_EQ(1, lua_gettop(co));
  EXPECT_STREQ("test:1: attempt to perform arithmetic on a nil value", lua_tostring(co, -1));
}

TEST_F(Coroutine, RunningCoroutineCannotBeResumed) {
  ASSERT_EQ(0, s.run("function body() local msg, status = resumeself() return msg, status end"));
  lua_State* co = start("body");
  // The outer resume succeeds, because the inner failure comes back to the script as ordinary
  // return values.
  ASSERT_EQ(0, lua_resume(co, 0));
  EXPECT_STREQ("cannot resume non-suspended coroutine", lua_tostring(co, 1));
  EXPECT_EQ(LUA_ERRRUN, lua_tonumber(co, 2));
}

TEST_F(Coroutine, YieldAcrossMetamethodFails) {
  lua_State* co = lua_newthread(L);
  lua_pushcclosure(co, yieldAll, 0);
  // The first closure becomes upvalue 1 of this one. Calling it through lua_call puts a C frame
  // between the yield and the resume, and such a frame cannot be suspended.
  lua_pushcclosure(co, [](lua_State* L) -> int {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_call(L, 0, 0);
    return 0;
  }, 1);
  EXPECT_EQ(LUA_ERRRUN, lua_resume(co, 0));
  EXPECT_STREQ("attempt to yield across metamethod/C-call boundary", lua_tostring(co, -1));
}

TEST_F(Coroutine, HostFunctionBodyCannotYield) {
  lua_State* co = lua_newthread(L);
  lua_pushcclosure(co, yieldAll, 0);
  // Here the yielding host function is itself the body, with no script function beneath it to
  // continue, so the message differs.
  EXPECT_EQ(LUA_ERRRUN, lua_resume(co, 0));
  EXPECT_STREQ("cannot yield a C function", lua_tostring(co, -1));
}

TEST_F(Coroutine, CollectionWhileCoroutineRunsKeepsIt) {
  lua_register(L, "collect", [](lua_State* L) -> int {
    lua_setgcthreshold(L, 0);
    return 0;
  });
  ASSERT_EQ(0, s.run("function body() local t = {} for i = 1, 2000 do t[i] = {i} end collect() "
                     "return t[2000][1] end"));
  lua_State* co = start("body");
  lua_pop(L, 1);  // only the running thread refers to itself now
  ASSERT_EQ(0, lua_resume(co, 0));
  EXPECT_EQ(2000, lua_tonumber(co, -1));
}

// Resumes a new coroutine running the global "body"; returns what it returned, or its message.
int resumeNew(lua_State* L) {
  lua_State* co = lua_newthread(L);
  lua_pushstring(co, "body");
  lua_gettable(co, LUA_GLOBALSINDEX);
  // The status is ignored on purpose of the contract: results and an error message both end up on
  // co's stack and are moved to L alike.
  lua_resume(co, 0);
  lua_xmove(co, L, lua_gettop(co));
  // Leaves out the thread in slot 1, which is its place only when the function is called without
  // arguments.
  return lua_gettop(L) - 1;
}

TEST_F(Coroutine, EndlesslyNestedResumesStop) {
  lua_register(L, "resumenew", resumeNew);
  // Each body starts another coroutine that runs body again, so the resumes nest until the limit
  // is hit. The innermost message then travels outward as a normal return value, and the script
  // itself ends with status 0.
  ASSERT_EQ(0, s.run("function body() return resumenew() end print(body())"));
  EXPECT_EQ("C stack overflow\n", s.output());
}

}  // namespace
