// canopy-lua FILE [ARGS...]: runs a script in a state with exactly the game's libraries.
#include <cstdio>
#include <string>

#include "files/file.h"
#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "lua/lualib.h"

// The script's folder serves its resources under their relative names, as the assets folder
// does; they are looked up when asked for, so a large folder costs nothing. Returns the
// script's own resource name.
static std::string UseScriptFolder(std::string const& path) {
  std::string::size_type const slash = path.rfind('/');
  std::string const folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  TFile::mLookupFolder = folder.c_str();
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

static void OpenLibraries(lua_State* L) {
  lua_CFunction const openers[] = {luaopen_base, luaopen_string, luaopen_table};
  for (lua_CFunction open : openers) {
    open(L);
    lua_settop(L, 0);
  }
}

// The global "arg": the script's name at 0, its arguments from 1, and their count in "n".
static void SetArguments(lua_State* L, int argc, char** argv) {
  lua_pushliteral(L, "arg");
  lua_newtable(L);
  for (int i = 1; i < argc; i++) {
    lua_pushstring(L, argv[i]);
    lua_rawseti(L, -2, i - 1);
  }
  lua_pushliteral(L, "n");
  lua_pushnumber(L, argc - 2);
  lua_rawset(L, -3);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

static int Run(lua_State* L, int argc, char** argv) {
  SetArguments(L, argc, argv);
  int status = luaL_loadfile(L, UseScriptFolder(argv[1]).c_str());
  if (status != 0) return status;
  return lua_pcall(L, 0, 0, 0);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: canopy-lua FILE [ARGS...]\n");
    return 1;
  }
  lua_State* L = lua_open();
  if (L == nullptr) {
    fprintf(stderr, "canopy-lua: cannot create a script state\n");
    return 1;
  }
  OpenLibraries(L);
  int status = Run(L, argc, argv);
  fflush(stdout);
  if (status != 0) {
    const char* msg = lua_tostring(L, -1);
    if (msg != nullptr) {
      fprintf(stderr, "canopy-lua: %s\n", msg);
    } else {
      fprintf(stderr, "canopy-lua: (error object is a %s value)\n", lua_typename(L, lua_type(L, -1)));
    }
  }
  lua_close(L);
  TFile::ShutDownFileSystem();
  return status == 0 ? 0 : 1;
}
