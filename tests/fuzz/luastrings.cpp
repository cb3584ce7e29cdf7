// Fuzzes the script string library: patterns, formats, lualex, pack and unpack on script-made bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "lua/lualib.h"

namespace {

// Patterns and subjects stay short, so backtracking patterns cannot run for minutes.
constexpr size_t kMaxPattern = 12;
constexpr size_t kMaxSubject = 96;

// The library call chosen by the global op; a: the subject or data, b: the pattern or format.
const char* const kDriver =
    "if op == 0 then string.find(a, b)\n"
    "elseif op == 1 then string.gsub(a, b, '[%1%%]')\n"
    "elseif op == 2 then string.gsub(a, b, function(x) return x end)\n"
    "elseif op == 3 then for x, y in string.gfind(a, b) do end\n"
    "elseif op == 4 then string.unpack(a, b)\n"
    "elseif op == 5 then string.pack(b, 1, a, L\"w\", true, 2.5, a, 3)\n"
    "elseif op == 6 then string.format(b, a, 1, -2.5, true, L\"w\", a)\n"
    "else string.lualex(a, op - 7) end\n";

// Fields of millions of bytes are valid but only make the run slow.
bool HasLongNumber(std::string const& format) {
  size_t run = 0;
  for (char c : format) {
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    if (run > 6) return true;
  }
  return false;
}

template <typename Push>
void SetGlobal(lua_State* L, const char* name, Push push) {
  lua_pushstring(L, name);
  push(L);
  lua_settable(L, LUA_GLOBALSINDEX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  if (size < 1) return 0;
  std::string const input(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t const split = input.find('\0');
  std::string b = input.substr(0, split);
  std::string a = split == std::string::npos ? std::string() : input.substr(split + 1);
  int const op = data[0] % 9;
  if (op <= 3 && (b.size() > kMaxPattern || a.size() > kMaxSubject)) return 0;
  if (op == 5 && HasLongNumber(b)) return 0;

  lua_State* L = lua_open();
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  lua_settop(L, 0);
  SetGlobal(L, "op", [op](lua_State* S) { lua_pushnumber(S, op); });
  SetGlobal(L, "a", [&a](lua_State* S) { lua_pushlstring(S, a.data(), a.size()); });
  SetGlobal(L, "b", [&b](lua_State* S) { lua_pushlstring(S, b.data(), b.size()); });
  if (luaL_loadbuffer(L, kDriver, std::char_traits<char>::length(kDriver), "=driver") == 0) lua_pcall(L, 0, 0, 0);
  lua_close(L);
  return 0;
}
