// Metamethods: event names and handler lookup through own and per-type metatables.
#include "lua/ltm.h"

#include "lua/lstate.h"
#include "lua/lstring.h"
#include "lua/ltable.h"

// Fills the state's list of interned event names at start-up and answers which handler or
// metatable a value has. Tables and userdata carry their own metatable, while the other types
// share one slot per type in the global typemeta array, so the type tag picks the path of a
// lookup.
const char* const luaT_typenames[] = {"nil",   "boolean",  "userdata", "number", "string",
                                      "table", "function", "userdata", "thread", "wstring"};

void luaT_init(lua_State* L) {
  static const char* const eventname[] = {"__index", "__newindex", "__gc",  "__mode", "__eq",
                                          "__add",   "__sub",      "__mul", "__div",  "__pow",
                                          "__unm",   "__lt",       "__le",  "__concat", "__call"};
  for (int i = 0; i < TM_N; i++) {
    G(L)->tmname[i] = luaS_new(L, eventname[i]);
    // A fixed string is not collected, so the tmname pointers stay valid for the life of the
    // state.
    luaS_fix(G(L)->tmname[i]);
  }
}

const TObject* luaT_gettmbyobj(lua_State* L, const TObject* o, TMS event) {
  switch (ttype(o)) {
    case LUA_TTABLE:
      return luaH_getstr(hvalue(o)->metatable, G(L)->tmname[event]);
    case LUA_TUSERDATA:
      return luaH_getstr(uvalue(o)->metatable, G(L)->tmname[event]);
    default:
      // The event plays no part here: the type's slot itself is the answer, be it nil, a function
      // or a table.
      return &G(L)->typemeta[ttype(o)];
  }
}

Table* luaT_getmetatable(lua_State* L, const TObject* o) {
  switch (ttype(o)) {
    case LUA_TTABLE:
      return hvalue(o)->metatable;
    case LUA_TUSERDATA:
      return uvalue(o)->metatable;
    default: {
      const TObject* slot = &G(L)->typemeta[ttype(o)];
      return ttistable(slot) ? hvalue(slot) : nullptr;
    }
  }
}

Table* luaT_typetable(lua_State* L, int tag) {
  const TObject* slot = &G(L)->typemeta[tag];
  if (ttistable(slot)) return hvalue(slot);
  return ttistable(defaultmeta(L)) ? hvalue(defaultmeta(L)) : nullptr;
}
