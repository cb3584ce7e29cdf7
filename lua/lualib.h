// The libraries a script state can open: base, string (with pack and unpack) and table.
#pragma once

#include "lua/lua.h"

#define LUA_COLIBNAME "coroutine"
#define LUA_STRLIBNAME "string"
#define LUA_TABLIBNAME "table"

int luaopen_base(lua_State* L);
int luaopen_string(lua_State* L);
int luaopen_table(lua_State* L);

// Adds "pack" and "unpack" to the string table and leaves that table on the stack.
void luaopen_pack(lua_State* L);
