// Calls, stack growth, protected execution and error raising.
#pragma once

#include "lua/lobject.h"
#include "lua/lstate.h"
#include "lua/lzio.h"

#define luaD_checkstack(L, n) \
  if ((char*)(L)->stack_last - (char*)(L)->top <= (n) * (int)sizeof(TObject)) luaD_growstack(L, n);

#define incr_top(L) { luaD_checkstack(L, 1); (L)->top++; }

#define savestack(L, p) ((char*)(p) - (char*)(L)->stack)
#define restorestack(L, n) ((TObject*)((char*)(L)->stack + (n)))
#define saveci(L, p) ((char*)(p) - (char*)(L)->base_ci)
#define restoreci(L, n) ((CallInfo*)((char*)(L)->base_ci + (n)))

typedef void (*Pfunc)(lua_State* L, void* ud);

int luaD_protectedparser(lua_State* L, ZIO* z, int bin);
StkId luaD_precall(lua_State* L, StkId func);
void luaD_call(lua_State* L, StkId func, int nResults);
int luaD_pcall(lua_State* L, Pfunc func, void* u, ptrdiff_t oldtop, ptrdiff_t ef);

// Opens the frame of script function p at func with the given state bits: its fixed arguments
// are in place, the frame array and the stack have room, and the frame's other registers start nil.
inline void luaD_openframe(lua_State* L, StkId func, const Proto* p, int state = 0) {
  CallInfo* ci = ++L->ci;
  StkId base = func + 1;
  StkId top = base + p->maxstacksize;
  L->base = ci->base = base;
  ci->top = top;
  ci->savedpc = p->code;
  ci->tailcalls = 0;
  ci->state = state;
  for (StkId slot = L->top; slot < top; slot++) setnilvalue(slot);
  L->top = top;
}

// Calls host function func in a frame of its own, the frame array and the stack having room;
// gives its first result, or one past the top when it yielded.
inline StkId luaD_callhost(lua_State* L, StkId func) {
  CallInfo* ci = ++L->ci;
  L->base = ci->base = func + 1;
  ci->top = L->top + LUA_MINSTACK;
  ci->state = CI_C;
  ci->savedpc = nullptr;
  ci->tailcalls = 0;
  int n = (*cclosure(clvalue(func))->f)(L);
  return L->top - n;
}

// Closes the running frame: its results from firstResult move to the function's slot,
// padded with nil or cut to wanted unless that is LUA_MULTRET.
inline void luaD_poscall(lua_State* L, int wanted, StkId firstResult) {
  StkId res = L->base - 1;
  L->ci--;
  L->base = L->ci->base;
  while (wanted != 0 && firstResult < L->top) {
    setobj(res++, firstResult++);
    wanted--;
  }
  while (wanted-- > 0) setnilvalue(res++);
  L->top = res;
}
void luaD_reallocCI(lua_State* L, int newsize);
void luaD_reallocstack(lua_State* L, int newsize);
void luaD_growstack(lua_State* L, int n);
// Halves a mostly unused stack or frame array; used by the collector, so it never raises.
void luaD_shrinkstack(lua_State* L, StkId max);
[[noreturn]] void luaD_throw(lua_State* L, int errcode);
int luaD_rawrunprotected(lua_State* L, Pfunc f, void* ud);
