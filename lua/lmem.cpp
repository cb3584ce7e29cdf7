// Memory interface: sizes checked, blocks counted, failures raised as memory errors.
#include "lua/lmem.h"

#include "lua/ldebug.h"
#include "lua/ldo.h"
#include "lua/lstate.h"

// Passes every resize to the allocator held in the global state with both the old and the new byte
// size, and adjusts nblocks only after the call succeeds, so the total stays right only if callers
// pass the true old size.
#define MINSIZEARRAY 4

void* luaM_growaux(lua_State* L, void* block, int* size, int size_elems, int limit, const char* errormsg) {
  int newsize;
  // Doubling would reach the limit from here, so the size jumps to the limit itself: with limit
  // 100, 50 grows to 100, while 96 raises errormsg.
  if (*size >= limit / 2) {
    if (*size >= limit - MINSIZEARRAY) luaG_runerror(L, "%s", errormsg);
    newsize = limit;
  } else {
    newsize = (*size) * 2;
    if (newsize < MINSIZEARRAY) newsize = MINSIZEARRAY;
  }
  void* newblock = luaM_realloc(L, block, cast(lu_mem, *size) * cast(lu_mem, size_elems),
                                cast(lu_mem, newsize) * cast(lu_mem, size_elems));
  *size = newsize;
  return newblock;
}

void* luaM_realloc(lua_State* L, void* block, lu_mem oldsize, lu_mem size) {
  if (size > MAXBLOCKSIZE) luaG_runerror(L, "memory allocation error: block too big");
  global_State* g = G(L);
  void* newblock = g->alloc(g->allocud, block, cast(uint32_t, oldsize), cast(uint32_t, size), 0, L->allocflags);
  // Null is a normal result when size is 0.
  if (newblock == nullptr && size > 0) luaD_throw(L, LUA_ERRMEM);
  g->nblocks -= oldsize;
  g->nblocks += size;
  return newblock;
}

// Failure is left to the caller: null comes back, nblocks stays as it was.
void* luaM_tryrealloc(lua_State* L, void* block, lu_mem oldsize, lu_mem size) {
  global_State* g = G(L);
  void* newblock = g->alloc(g->allocud, block, cast(uint32_t, oldsize), cast(uint32_t, size), 0, L->allocflags);
  if (newblock != nullptr) {
    g->nblocks -= oldsize;
    g->nblocks += size;
  }
  return newblock;
}
