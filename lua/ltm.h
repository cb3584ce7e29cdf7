// Metamethods: event names and handler lookup, with per-type default metatables.
#pragma once

#include "lua/lobject.h"
#include "lua/ltable.h"

// Event numbers; keep the order of the names in ltm.cpp.
enum TMS {
  TM_INDEX,
  TM_NEWINDEX,
  TM_GC,
  TM_MODE,
  TM_EQ,  // last event with a fast-access flag
  TM_ADD,
  TM_SUB,
  TM_MUL,
  TM_DIV,
  TM_POW,
  TM_UNM,
  TM_LT,
  TM_LE,
  TM_CONCAT,
  TM_CALL,
  TM_N
};

#define gfasttm(g, et, e) (((et)->flags & (1u << (e))) ? nullptr : luaT_gettm(et, e, (g)->tmname[e]))
#define fasttm(l, et, e) gfasttm(G(l), et, e)

extern const char* const luaT_typenames[];

// The handler of event in events, or null; an absence is remembered in the flags.
inline const TObject* luaT_gettm(Table* events, TMS event, TString* ename) {
  const TObject* tm = luaH_getstr(events, ename);
  if (ttisnil(tm)) {
    events->flags |= cast(lu_byte, 1u << event);
    return nullptr;
  }
  return tm;
}
const TObject* luaT_gettmbyobj(lua_State* L, const TObject* o, TMS event);
Table* luaT_getmetatable(lua_State* L, const TObject* o);
// Metatable given to new tables and userdata of a type: its slot, else the shared default.
Table* luaT_typetable(lua_State* L, int tag);
void luaT_init(lua_State* L);
