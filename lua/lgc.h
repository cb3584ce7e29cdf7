// Mark-and-sweep collector.
#pragma once

#include "lua/lobject.h"

// Bits of an object's marked byte and the collector's entry points; value 2 serves both userdata
// and tables, so check the type first.
#define MARKBIT 1
#define NOTFINALIZEDBIT 2
#define KEYWEAK 2
#define VALUEWEAK 4
#define FIXEDBIT 16

#define luaC_checkGC(L) { if (G(L)->nblocks >= G(L)->GCthreshold) luaC_collectgarbage(L); }

void luaC_separateudata(lua_State* L);
void luaC_callGCTM(lua_State* L);
void luaC_sweep(lua_State* L, int all);
void luaC_collectgarbage(lua_State* L);
void luaC_link(lua_State* L, GCObject* o, lu_byte tt);
