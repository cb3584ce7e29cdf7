// Closures, prototypes and upvalues.
#pragma once

#include "lua/lobject.h"

// Each struct already holds one upvalue slot, so that slot comes off before n are added: n = 3
// gives the struct plus two slots, n = 0 one slot less than the struct.
#define sizeCclosure(n) (sizeof(CClosure) - sizeof(TObject) + sizeof(TObject) * (n))
#define sizeLclosure(n) (sizeof(LClosure) - sizeof(UpVal*) + sizeof(UpVal*) * (n))

Proto* luaF_newproto(lua_State* L);
Closure* luaF_newCclosure(lua_State* L, int nelems);
Closure* luaF_newLclosure(lua_State* L, int nelems, TObject* e);
UpVal* luaF_findupval(lua_State* L, StkId level);
void luaF_close(lua_State* L, StkId level);
void luaF_freeproto(lua_State* L, Proto* f);
void luaF_freeclosure(lua_State* L, Closure* c);
const char* luaF_getlocalname(const Proto* func, int local_number, int pc);
