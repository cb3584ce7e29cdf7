// Speed of the script libraries: string.format, gsub and find, and table.sort over 100,000 elements.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "lua/lualib.h"

namespace {

// A state with the game's libraries in which `setup` has run; `run()` is the measured call.
class ScriptBench {
public:
  // No benchmark state is at hand here, so a failure in the setup script is kept in mError and
  // reported by the first Call.
  explicit ScriptBench(const char* setup) : L(lua_open()) {
    luaopen_base(L);
    luaopen_string(L);
    luaopen_table(L);
    lua_settop(L, 0);
    // The setup runs only if it compiled; either failure leaves its message on top of the stack.
    if (luaL_loadbuffer(L, setup, strlen(setup), "=bench") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
      mError = lua_tostring(L, -1);
    }
  }
  ~ScriptBench() { lua_close(L); }

  // Runs a global function without arguments or results. On false the benchmark is already marked
  // as skipped and the caller must leave its loop.
  bool Call(benchmark::State& state, const char* name) {
    if (!mError.empty()) {
      state.SkipWithError(mError.c_str());
      return false;
    }
    lua_pushstring(L, name);
    // Replaces the name with the global's value. The call then pops that, so a successful Call
    // leaves the stack as it found it. An unknown name gives nil, and calling nil ends in the
    // error branch.
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_pcall(L, 0, 0, 0) != 0) {
      mError = lua_tostring(L, -1);
      state.SkipWithError(mError.c_str());
      return false;
    }
    return true;
  }

private:
  lua_State* L;
  std::string mError;
};

// The sentence with its space is 45 characters, so the text is 2000 * 45 + 11 = 90,011 long. The
// newline at the end separates this line from the function appended to it.
const char* const kText =
    "text = string.rep('The quick brown fox jumps over the lazy dog. ', 2000) .. 'end of text'\n";

void BM_LuaStringFormat(benchmark::State& state) {
  ScriptBench bench(
      "function run() for i = 1, 1000 do "
      "local s = string.format('%d %s %5.2f %x %q', i, 'item', i / 3, i, 'a\\nb') end end");
  for (auto _ : state) {
    if (!bench.Call(state, "run")) break;
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LuaStringFormat);

void BM_LuaStringGsub(benchmark::State& state) {
  // Nine words a sentence and three at the end make 18,003 replacements per run.
  ScriptBench bench((std::string(kText) + "function run() string.gsub(text, '(%w+)', '<%1>') end").c_str());
  for (auto _ : state) {
    if (!bench.Call(state, "run")) break;
  }
  state.SetBytesProcessed(state.iterations() * 90000);
}
BENCHMARK(BM_LuaStringGsub);

void BM_LuaStringFind(benchmark::State& state) {
  // The text has " of " only in its last words, so both searches have to scan to the end. That is
  // two passes over about 90,000 bytes, hence the 180,000 below.
  ScriptBench bench((std::string(kText) +
                     "function run() string.find(text, '(%a+) of (%a+)$'); string.find(text, 'end of', 1, true) end")
                        .c_str());
  for (auto _ : state) {
    if (!bench.Call(state, "run")) break;
  }
  state.SetBytesProcessed(state.iterations() * 180000);
}
BENCHMARK(BM_LuaStringFind);

// Sorts a fresh copy of 100,000 numbers each time; the copy is not measured.
void BM_LuaTableSort(benchmark::State& state) {
  // Each number is computed from the one before, starting at 1, so every run sorts the same data.
  ScriptBench bench(
      "local x = 1\n"
      "source = {}\n"
      "for i = 1, 100000 do x = x ^ (x << 13); x = x ^ (x >> 17); x = x ^ (x << 5); source[i] = x end\n"
      "function copy() work = {} for i = 1, 100000 do work[i] = source[i] end end\n"
      "function run() table.sort(work) end\n"
      "function runcmp() table.sort(work, function(a, b) return a > b end) end\n");
  // Argument 1 sorts downwards through a script function, which adds a script call to each
  // comparison.
  const char* run = state.range(0) ? "runcmp" : "run";
  for (auto _ : state) {
    state.PauseTiming();
    // The sort works in place, so without a new copy later iterations would get sorted input.
    bool copied = bench.Call(state, "copy");
    state.ResumeTiming();
    if (!copied || !bench.Call(state, run)) break;
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_LuaTableSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
