// Speed of the script interpreter: calls, loops, tables and string building.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "lua/lua.h"
#include "lua/lualib.h"

namespace {

// Compiles a script once and times repeated runs of the compiled chunk, so parsing stays out of
// the result. The reader hands lua_load the whole text as one piece and notes that it has done so.
// Each script benchmark differs only in its text; opening a state is timed apart, with a new state
// per iteration.
struct Text {
  const char* text;
  bool done;
};

const char* readtext(lua_State*, void* data, size_t* size) {
  Text* t = static_cast<Text*>(data);
  // lua_load keeps asking for pieces until it gets null, so the second call must end the text.
  if (t->done) return nullptr;
  t->done = true;
  *size = strlen(t->text);
  return t->text;
}

void runScript(benchmark::State& state, const char* text) {
  lua_State* L = lua_open();
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  // Clears whatever the library openers left, so that the compiled chunk is the only value on the
  // stack.
  lua_settop(L, 0);
  Text t{text, false};
  if (lua_load(L, readtext, &t, "=bench") != 0) {
    state.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
    return;
  }
  for (auto _ : state) {
    // lua_pcall consumes the function it calls; running a copy keeps the chunk for the next
    // iteration.
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 0, 0) != 0) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
  }
  lua_close(L);
}

void BM_Fib30(benchmark::State& state) {
  // fib(30) makes 2,692,537 calls, so call overhead dominates.
  runScript(state, "local function fib(n) if n < 2 then return n end return fib(n-1) + fib(n-2) end fib(30)");
}
BENCHMARK(BM_Fib30)->Unit(benchmark::kMillisecond);

void BM_NumericFor10M(benchmark::State& state) {
  runScript(state, "local s = 0 for i = 1, 10000000 do s = s + i * 2 - 1 end");
}
BENCHMARK(BM_NumericFor10M)->Unit(benchmark::kMillisecond);

void BM_TableFillSum1M(benchmark::State& state) {
  runScript(state,
            "local t = {} for i = 1, 1000000 do t[i] = i end "
            "local s = 0 for i = 1, 1000000 do s = s + t[i] end");
}
BENCHMARK(BM_TableFillSum1M)->Unit(benchmark::kMillisecond);

void BM_Strings200K(benchmark::State& state) {
  runScript(state,
            "local parts = {} for i = 1, 200000 do parts[i] = string.format('item %d: %d;', i, i * 3) end "
            "local s = table.concat(parts)");
}
BENCHMARK(BM_Strings200K)->Unit(benchmark::kMillisecond);

// The interpreter's own share of start-up: a state with the game's libraries, made and closed.
// The counter is what the state holds once they are open.
void BM_OpenState(benchmark::State& state) {
  int kilobytes = 0;
  for (auto _ : state) {
    lua_State* L = lua_open();
    luaopen_base(L);
    luaopen_string(L);
    luaopen_table(L);
    // Must be read before the state closes; the last iteration's figure is reported.
    kilobytes = lua_getgccount(L);
    lua_close(L);
  }
  state.counters["heap_kB"] = kilobytes;
}
BENCHMARK(BM_OpenState)->Unit(benchmark::kMicrosecond);

}  // namespace
