// Threads, the global state shared by them, and call frames.
#pragma once

#include "lua/lobject.h"
#include "lua/ltm.h"
#include "lua/lzio.h"

struct lua_longjmp;

// The allocation function: (ud, block, old size, new size, reserved, flags) -> block or null.
typedef void* (*lua_Alloc)(void* ud, void* block, uint32_t oldsize, uint32_t newsize, uint32_t reserved,
                           uint32_t flags);

// Process-wide allocation function and user pointer taken by every state that opens.
extern lua_Alloc luaHelper_defaultAlloc;
extern void* luaHelper_defaultAllocUd;

struct stringtable {
  GCObject** hash;
  lu_int32 nuse;
  int size;
};

// Call-frame state bits.
#define CI_C (1 << 0)
// A script frame called from a script frame by the same run of the opcode loop: its return
// goes on with the caller there.
#define CI_INLOOP (1 << 1)
#define CI_YIELD (1 << 2)

struct CallInfo {
  StkId base;
  StkId top;
  const Instruction* savedpc;  // script functions: one past the running instruction
  int state;
  int tailcalls;
};

#define ci_func(ci) (clvalue((ci)->base - 1))

struct global_State {
  stringtable strt;
  lua_Alloc alloc;
  void* allocud;
  GCObject* rootgc;
  GCObject* rootudata;
  GCObject* tmudata;  // userdata awaiting their finalizer
  Mbuffer buff;
  lu_mem GCthreshold;
  lu_mem nblocks;
  lua_CFunction panic;
  TObject _registry;
  TObject _defaultmeta;
  lua_State* mainthread;
  Node dummynode[1];
  TString* tmname[TM_N];
  TObject typemeta[NUM_TYPEMETA];
};

struct lua_State : GCObject {
  StkId top;
  StkId base;
  global_State* l_G;
  CallInfo* ci;
  StkId stack_last;  // last usable slot
  StkId stack;
  int stacksize;
  CallInfo* end_ci;
  CallInfo* base_ci;
  unsigned short size_ci;
  unsigned short nCcalls;
  TObject _gt;  // globals table
  GCObject* openupval;
  GCObject* gclist;
  lua_longjmp* errorJmp;
  ptrdiff_t errfunc;
  lu_int32 allocflags;
  // The first frame array and stack, in the state's own block: a new thread takes one
  // allocation, and only one that grows takes more.
  CallInfo firstci[BASIC_CI_SIZE];
  TObject firststack[BASIC_STACK_SIZE + EXTRA_STACK];
};

#define G(L) ((L)->l_G)
#define gt(L) (&(L)->_gt)
#define registry(L) (&G(L)->_registry)
#define defaultmeta(L) (&G(L)->_defaultmeta)

lua_State* luaE_newthread(lua_State* L);
void luaE_freethread(lua_State* L, lua_State* L1);
