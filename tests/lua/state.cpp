// States, the allocation function and the collector: accounting, failures, weak tables, finalizers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "lua/lgc.h"
#include "lua/lmem.h"
#include "lua/lobject.h"
#include "lua/lstate.h"
#include "lua/lualib.h"
#include "script.h"

namespace {

// Counts live bytes and can fail the n-th allocation; records scratch-buffer flags.
struct Counter {
  long live = 0;
  // Counts allocations and resizes; releases are left out.
  long calls = 0;
  // Calls are numbered from 1, so -1 and 0 never match and nothing fails.
  long failAt = -1;
  bool sawScratchFlag = false;
};

Counter counter;

void* countingAlloc(void*, void* block, uint32_t oldsize, uint32_t newsize, uint32_t, uint32_t flags) {
  if (flags == 1) counter.sawScratchFlag = true;
  // Releases return before the failure check, so an injected failure can't hit one.
  if (newsize == 0) {
    counter.live -= oldsize;
    free(block);
    return nullptr;
  }
  // The old block is left untouched and live stays as it was, matching what realloc does on
  // failure.
  if (++counter.calls == counter.failAt) return nullptr;
  void* p = realloc(block, newsize);
  // The cast makes the difference signed: shrinking from 100 to 40 adds -60.
  if (p) counter.live += static_cast<long>(newsize) - oldsize;
  return p;
}

// Routes the allocations of each test through the counter and demands that nothing is left at the
// end. States have to be closed before TearDown, which holds for a Script local to the test body.
class State : public ::testing::Test {
 protected:
  void SetUp() override {
    counter = Counter();
    luaHelper_defaultAlloc = countingAlloc;
  }
  void TearDown() override {
    luaHelper_defaultAlloc = saved;
    EXPECT_EQ(0, counter.live);
  }
  // Initialized when the fixture is constructed, before SetUp replaces the hook.
  lua_Alloc saved = luaHelper_defaultAlloc;
};

TEST_F(State, OpenAndCloseReturnEveryBlock) {
  lua_State* L = lua_open();
  ASSERT_NE(nullptr, L);
  EXPECT_EQ(static_cast<long>(G(L)->nblocks), counter.live);
  lua_close(L);
}

TEST_F(State, OpenFailsCleanlyAtEveryAllocation) {
  // The first round fails nothing and only counts how many allocations opening needs. The total is
  // read before closing.
  counter.failAt = 0;
  lua_State* L = lua_open();
  long total = counter.calls;
  lua_close(L);
  for (long n = 1; n <= total; n++) {
    // Each round starts from zero and fails one allocation, from the first to the last. lua_open
    // must return null and give back what it had already taken.
    counter = Counter();
    counter.failAt = n;
    L = lua_open();
    EXPECT_EQ(nullptr, L) << n;
    EXPECT_EQ(0, counter.live) << n;
  }
}

TEST_F(State, ScriptsReleaseEverythingAtClose) {
  {
    Script s;
    ASSERT_EQ(0, s.run("t = {} for i = 1, 1000 do t[i] = {tostring = i .. 'x', w = L\"w\" .. i} end "
                       "local co = function() return t end"));
    EXPECT_TRUE(counter.sawScratchFlag);
  }
}

TEST_F(State, MemoryErrorStatus) {
  Script s;
  // Opening the state has already used some calls, so the target is relative to the current count.
  // The test for equality hits one call only, so the allocations after it succeed again.
  counter.failAt = counter.calls + 50;
  EXPECT_EQ(LUA_ERRMEM, s.run("local t = {} for i = 1, 100000 do t[i] = {} end"));
  EXPECT_EQ("not enough memory", s.message());
  counter.failAt = -1;
}

TEST_F(State, BlockTooBig) {
  Script s;
  lua_pushcclosure(s.L, [](lua_State* L) -> int {
    // 5 << 30 is 5368709120, more than the allocator's 32-bit sizes can hold. The request runs in
    // a C function under lua_pcall because the error needs a protected call to catch it.
    lua_newuserdata(L, static_cast<size_t>(5) << 30);
    return 0;
  }, 0);
  EXPECT_EQ(LUA_ERRRUN, lua_pcall(s.L, 0, 0, 0));
  EXPECT_EQ("memory allocation error: block too big", s.message());
}

TEST_F(State, UserdataLengths) {
  Script s;
  lua_newuserdata(s.L, 5);
  // A request for 5 bytes is recorded as 6, while the box below is recorded as 1.
  EXPECT_EQ(6u, uvalue(s.L->top - 1)->len);
  int x;
  lua_newuserdatabox(s.L, &x);
  EXPECT_EQ(1u, uvalue(s.L->top - 1)->len);
}

// Runs a full collection.
void collect(lua_State* L) { lua_setgcthreshold(L, 0); }

TEST_F(State, WeakTablesKeepStringsAndDropTables) {
  Script s;
  ASSERT_EQ(0, s.run("weak = {}"));
  lua_State* L = s.L;
  lua_pushstring(L, "weak");
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_newtable(L);
  lua_pushstring(L, "__mode");
  lua_pushstring(L, "k");
  lua_settable(L, -3);
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
  // The keys are two strings joined at run time and a table that nothing else refers to. Strings
  // count as values, so weak keys must not drop them.
  ASSERT_EQ(0, s.run("weak[L\"a\" .. L\"b\"] = 1 weak['n' .. 'x'] = 2 weak[{}] = 3"));
  collect(L);
  // The sum is 1 + 2 = 3; the table's entry would have made it 6.
  ASSERT_EQ(0, s.run("local n = 0 for k, v in weak do n = n + v end print(n, weak[L\"ab\"], weak.nx)"));
  EXPECT_EQ("3\t1\t2\n", s.output());
}

TEST_F(State, ReplacedTypeSlotIsCollected) {
  Script s;
  lua_State* L = s.L;
  ASSERT_EQ(0, s.run("probe = {}"));
  lua_pushstring(L, "probe");
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_newtable(L);
  lua_pushstring(L, "__mode");
  lua_pushstring(L, "k");
  lua_settable(L, -3);
  lua_setmetatable(L, -2);
  lua_getdefaultmetatable(L, LUA_TNUMBER);
  lua_pushboolean(L, 1);
  // The stack holds probe, the old metatable and true, so index -3 is probe. Its weak key then
  // shows whether anything else still holds the old metatable.
  lua_settable(L, -3);  // probe[old number table] = true
  lua_pop(L, 1);
  lua_newtable(L);
  // Replacing the slot removes the last strong reference, so the collection must empty probe.
  lua_setdefaultmetatable(L, LUA_TNUMBER);
  collect(L);
  ASSERT_EQ(0, s.run("local n = 0 for k in probe do n = n + 1 end print(n)"));
  EXPECT_EQ("0\n", s.output());
}

// A global, because the finalizer is a lambda without captures and has no other place to count.
int finalized;

TEST_F(State, FinalizersRunOnCollectionAndClose) {
  finalized = 0;
  {
    Script s;
    lua_State* L = s.L;
    lua_newtable(L);
    lua_pushstring(L, "__gc");
    lua_pushcclosure(L, [](lua_State*) -> int {
      finalized++;
      return 0;
    }, 0);
    lua_settable(L, -3);
    for (int i = 0; i < 3; i++) {
      lua_newuserdata(L, 8);
      lua_pushvalue(L, -2);
      lua_setmetatable(L, -2);
      // The first two userdata become unreachable. The third stays on the stack, so the collection
      // finds two and closing the state finalizes the last.
      if (i < 2) lua_pop(L, 1);
    }
    collect(L);
    EXPECT_EQ(2, finalized);
  }
  EXPECT_EQ(3, finalized);
}

// Between the two scripts the wide string is held only by the constants of f. If marking passed
// over them, the call would return freed memory.
TEST_F(State, WideConstantKeptAliveByItsPrototype) {
  Script s;
  ASSERT_EQ(0, s.run("function f() return L\"only here\" end"));
  collect(s.L);
  collect(s.L);
  ASSERT_EQ(0, s.run("print(f())"));
  EXPECT_EQ("only here\n", s.output());
}

TEST_F(State, ArrayGrowth) {
  Script s;
  lua_State* L = s.L;
  struct {
    int size;
    int limit;
    int grown;
  } cases[] = {{0, 100, 4}, {2, 100, 4}, {10, 100, 20}, {50, 100, 100}, {60, 100, 100}};
  for (const auto& c : cases) {
    // The capacity is updated through the pointer, so a copy keeps the table of cases intact and
    // gives luaM_free the true size.
    int size = c.size;
    // Capacity doubles, but to no less than 4 and no more than the limit: 10 becomes 20, and 60
    // becomes 100 and not 120.
    void* block = luaM_growaux(L, luaM_malloc(L, size), &size, 1, c.limit, "overflow");
    EXPECT_EQ(c.grown, size) << c.size;
    luaM_free(L, block, size);
  }
  lua_pushcclosure(L, [](lua_State* L) -> int {
    // Only 3 places are left below the limit of 100, less than the smallest step of 4, so the
    // given message is raised.
    int size = 97;
    luaM_growaux(L, nullptr, &size, 1, 100, "constant table overflow");
    return 0;
  }, 0);
  EXPECT_EQ(LUA_ERRRUN, lua_pcall(L, 0, 0, 0));
  EXPECT_EQ("constant table overflow", s.message());
}

TEST_F(State, RegistryIsNotReachableThroughTableMetatables) {
  Script s;
  lua_State* L = s.L;
  lua_getmetatable(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  lua_getmetatable(L, -1);
  // Index -3 is the registry's metatable and -1 the one that a new table gets. If they were the
  // same, a script could change the registry through any table.
  EXPECT_EQ(0, lua_rawequal(L, -1, -3));
}

TEST_F(State, HostAnchorsSurviveScriptsThatChangeEveryReachableMetatable) {
  Script s;
  lua_State* L = s.L;
  // Adds getmetatable and collectgarbage, which the script below calls and Script doesn't
  // register.
  luaopen_base(L);
  lua_pushstring(L, "anchor");
  lua_newtable(L);
  // From here only the registry holds the table. If a script could make the registry weak, the
  // collection would drop it.
  lua_rawset(L, LUA_REGISTRYINDEX);
  ASSERT_EQ(0, s.run("local mt = getmetatable({})\n"
                     "local shared = getmetatable(mt)\n"
                     "mt.__mode = 'kv'; shared.__mode = 'kv'\n"
                     "getmetatable(shared).__mode = 'kv'\n"
                     "collectgarbage()")) << s.message();
  lua_pushstring(L, "anchor");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_istable(L, -1));
  lua_getmetatable(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  lua_getmetatable(L, -1);
  lua_getmetatable(L, -1);
  // Compares one level further up: -1 is the metatable of a new table's metatable, and -4 is the
  // registry's.
  EXPECT_EQ(0, lua_rawequal(L, -1, -4));
}

}  // namespace
