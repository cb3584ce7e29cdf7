// String table: every narrow and wide string is interned here; also creates userdata.
#pragma once

#include <cstring>

#include "lua/lobject.h"
#include "lua/lstate.h"

// Chains hold a string or two, each far from the last: a walk over all of them fetches the
// strings this many chains ahead early, so that their cache misses overlap.
#define STRINGSAHEAD 8

#define sizestring(l) (sizeof(TString) + (lu_mem)(l) + 1)
#define sizewstring(l) (sizeof(TString) + 2 * (lu_mem)(l) + 2)

#define luaS_new(L, s) (luaS_newlstr(L, s, strlen(s)))
#define luaS_newliteral(L, s) (luaS_newlstr(L, "" s, (sizeof(s) / sizeof(char)) - 1))
#define luaS_fix(s) ((s)->marked |= (1 << 4))

void luaS_resize(lua_State* L, int newsize);
Udata* luaS_newudata(lua_State* L, size_t s);
Udata* luaS_newudatabox(lua_State* L, void* p);
void luaS_freeall(lua_State* L);
TString* luaS_newlstr(lua_State* L, const char* str, size_t l);
TString* luaS_newlwstr(lua_State* L, const lua_WChar* str, size_t l);
