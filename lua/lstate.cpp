// Opening and closing states; creating and freeing threads.
#include "lua/lstate.h"

#include <cstdlib>
#include <cstring>

#include "lua/ldebug.h"
#include "lua/ldo.h"
#include "lua/lfunc.h"
#include "lua/lgc.h"
#include "lua/llex.h"
#include "lua/lmem.h"
#include "lua/lstring.h"
#include "lua/ltable.h"
#include "lua/ltm.h"

// The default allocation function: the system library's realloc and free.
static void* l_alloc(void*, void* block, uint32_t, uint32_t newsize, uint32_t, uint32_t) {
  // A new size of zero is the request to free, answered before realloc is reached because realloc
  // to zero bytes has no portable result.
  if (newsize == 0) {
    free(block);
    return nullptr;
  }
  if (block == nullptr) return malloc(newsize);
  return realloc(block, newsize);
}

lua_Alloc luaHelper_defaultAlloc = l_alloc;
void* luaHelper_defaultAllocUd = nullptr;

// Builds the stack and frames in the arrays inside the state, so nothing is allocated and nothing
// can fail. Slot 0 becomes the base frame's function slot and base starts at slot 1.
static void stack_init(lua_State* L1) {
  L1->stack = L1->firststack;
  L1->stacksize = BASIC_STACK_SIZE + EXTRA_STACK;
  static_assert(LUA_TNIL == 0, "a cleared slot is nil");
  memset(L1->firststack, 0, sizeof(L1->firststack));
  L1->top = L1->stack;
  L1->stack_last = L1->stack + (L1->stacksize - EXTRA_STACK) - 1;
  L1->base_ci = L1->firstci;
  L1->ci = L1->base_ci;
  L1->ci->state = CI_C;
  L1->ci->savedpc = nullptr;
  L1->ci->tailcalls = 0;
  setnilvalue(L1->top++);  // the function slot of the base frame
  L1->base = L1->ci->base = L1->top;
  L1->ci->top = L1->top + LUA_MINSTACK;
  L1->size_ci = BASIC_CI_SIZE;
  L1->end_ci = L1->base_ci + L1->size_ci;
}

// Only arrays that have outgrown the embedded ones are blocks of their own; freeing an embedded
// array would hand the allocator a pointer into the middle of the state.
static void freestack(lua_State* L, lua_State* L1) {
  if (L1->base_ci != L1->firstci) luaM_freearray(L, L1->base_ci, L1->size_ci, CallInfo);
  if (L1->stack != L1->firststack) luaM_freearray(L, L1->stack, L1->stacksize, TObject);
}

static void preinit_state(lua_State* L) {
  L->stack = nullptr;
  L->stacksize = 0;
  L->errorJmp = nullptr;
  L->top = L->base = nullptr;
  L->stack_last = nullptr;
  L->nCcalls = 0;
  L->base_ci = L->ci = L->end_ci = nullptr;
  L->size_ci = 0;
  L->openupval = nullptr;
  L->gclist = nullptr;
  L->errfunc = 0;
  L->allocflags = 0;
  setnilvalue(gt(L));
}

static void f_luaopen(lua_State* L, void*) {
  global_State* g = G(L);
  stack_init(L);
  Table* dm = luaH_new(L, 0, 0);
  dm->metatable = dm;
  sethvalue(defaultmeta(L), dm);
  for (int tag = 1; tag < NUM_TYPEMETA; tag++) {
    Table* t = luaH_new(L, 0, 0);
    t->metatable = dm;
    sethvalue(&g->typemeta[tag], t);
  }
  sethvalue(gt(L), luaH_new(L, 0, 4));
  // The registry's metatable is a table of its own that no script can reach, so no script
  // can make the host's anchors weak or trap its reads and writes.
  Table* reg = luaH_new(L, 4, 4);
  reg->metatable = luaH_new(L, 0, 0);
  reg->metatable->metatable = reg->metatable;
  sethvalue(registry(L), reg);
  // The string table needs its chains before the first string is interned, since luaS_newlstr
  // indexes the array at once and lua_open leaves it null.
  luaS_resize(L, MINSTRTABSIZE);
  luaT_init(L);
  luaX_init(L);
  // Interned and fixed now, the message is found in the table when memory runs out, with no new
  // allocation.
  luaS_fix(luaS_newliteral(L, MEMERRMSG));
  g->GCthreshold = 4 * g->nblocks;
}

// Also clears up after a failed f_luaopen. L must be the main thread, because its block is freed
// last. The sweep precedes luaS_freeall, which releases only the chain array and not the strings
// on it.
static void close_state(lua_State* L) {
  global_State* g = G(L);
  if (L->stack) luaF_close(L, L->stack);
  luaC_sweep(L, 1);
  luaS_freeall(L);
  luaZ_freebuffer(L, &g->buff);
  freestack(L, L);
  lua_Alloc alloc = g->alloc;
  void* ud = g->allocud;
  alloc(ud, g, sizeof(global_State), 0, 0, 0);
  alloc(ud, L, sizeof(lua_State), 0, 0, 0);
}

lua_State* lua_open(void) {
  lua_Alloc alloc = luaHelper_defaultAlloc;
  void* ud = luaHelper_defaultAllocUd;
  lua_State* L = static_cast<lua_State*>(alloc(ud, nullptr, 0, sizeof(lua_State), 0, 0));
  if (L == nullptr) return nullptr;
  L->next = nullptr;
  L->tt = LUA_TTHREAD;
  L->marked = 0;
  preinit_state(L);
  global_State* g = static_cast<global_State*>(alloc(ud, nullptr, 0, sizeof(global_State), 0, 0));
  if (g == nullptr) {
    alloc(ud, L, sizeof(lua_State), 0, 0, 0);
    return nullptr;
  }
  L->l_G = g;
  g->mainthread = L;
  g->GCthreshold = 0;
  g->strt.size = 0;
  g->strt.nuse = 0;
  g->strt.hash = nullptr;
  setnilvalue(registry(L));
  setnilvalue(defaultmeta(L));
  luaZ_initbuffer(L, &g->buff);
  g->panic = nullptr;
  g->rootgc = nullptr;
  g->rootudata = nullptr;
  g->tmudata = nullptr;
  setnilvalue(gkey(g->dummynode));
  setnilvalue(gval(g->dummynode));
  g->dummynode->next = nullptr;
  // These two blocks came straight from the allocator, so they are counted by hand.
  g->nblocks = sizeof(lua_State) + sizeof(global_State);
  g->alloc = alloc;
  g->allocud = ud;
  for (int i = 0; i < TM_N; i++) g->tmname[i] = nullptr;
  for (int i = 0; i < NUM_TYPEMETA; i++) setnilvalue(&g->typemeta[i]);
  // An error in here, such as a failed allocation, comes back as a nonzero status instead of
  // leaving lua_open by a jump.
  if (luaD_rawrunprotected(L, f_luaopen, nullptr) != 0) {
    close_state(L);
    return nullptr;
  }
  return L;
}

// The new thread is not put on L's stack here, so the caller has to anchor it before a collection
// can run.
lua_State* luaE_newthread(lua_State* L) {
  lua_State* L1 = static_cast<lua_State*>(luaM_malloc(L, sizeof(lua_State)));
  luaC_link(L, L1, LUA_TTHREAD);
  preinit_state(L1);
  L1->l_G = G(L);
  stack_init(L1);
  setobj(gt(L1), gt(L));
  return L1;
}

void luaE_freethread(lua_State* L, lua_State* L1) {
  // Closed upvalues are linked at the head of rootgc, so the old head shows the loop below where
  // the new ones end.
  GCObject* before = G(L)->rootgc;
  if (L1->stack) luaF_close(L1, L1->stack);
  // Upvalues closed now may be held by live closures: keep them through this sweep.
  for (GCObject* o = G(L)->rootgc; o != before; o = o->next) o->marked |= MARKBIT;
  freestack(L, L1);
  luaM_free(L, L1, sizeof(lua_State));
}

static void callallgcTM(lua_State* L, void*) { luaC_callGCTM(L); }

void lua_close(lua_State* L) {
  L = G(L)->mainthread;
  luaF_close(L, L->stack);
  luaC_separateudata(L);
  L->errfunc = 0;
  // An error in a finalizer ends the pass with a nonzero status; the frame, stack and C call depth
  // are then reset and another pass takes up the finalizers left.
  do {
    L->ci = L->base_ci;
    L->base = L->top = L->ci->base;
    L->nCcalls = 0;
  } while (luaD_rawrunprotected(L, callallgcTM, nullptr) != 0);
  close_state(L);
}
