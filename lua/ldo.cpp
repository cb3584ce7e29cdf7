// Calls, stack growth, coroutines, protected execution and error raising.
#include "lua/ldo.h"

#include <cstdlib>
#include <cstring>

#include "lua/ldebug.h"
#include "lua/lfunc.h"
#include "lua/lgc.h"
#include "lua/lmem.h"
#include "lua/lopcodes.h"
#include "lua/lparser.h"
#include "lua/lstate.h"
#include "lua/lstring.h"
#include "lua/ltable.h"
#include "lua/ltm.h"
#include "lua/lundump.h"
#include "lua/lvm.h"

// One protected call in progress; errors are thrown at the innermost one.
struct lua_longjmp {
  // Records live on the host stack in runprotected and are linked outwards; the status travels
  // here, not in the exception.
  lua_longjmp* previous;
  int status;
};

// The exception that carries an error to its protected call.
struct LuaThrow {
  lua_longjmp* target;
};

static void seterrorobj(lua_State* L, int errcode, StkId oldtop) {
  switch (errcode) {
    case LUA_ERRMEM:
      setsvalue(oldtop, luaS_newliteral(L, MEMERRMSG));
      break;
    case LUA_ERRERR:
      setsvalue(oldtop, luaS_newliteral(L, "error in error handling"));
      break;
    case LUA_ERRSYNTAX:
    case LUA_ERRRUN:
      // The error value is copied down before the top is lowered over it.
      setobj(oldtop, L->top - 1);
      break;
  }
  L->top = oldtop + 1;
}

void luaD_throw(lua_State* L, int errcode) {
  if (L->errorJmp) {
    L->errorJmp->status = errcode;
    throw LuaThrow{L->errorJmp};
  }
  // With no protected call to receive the error, the panic function gets its turn, and if it
  // returns the process ends.
  if (G(L)->panic) G(L)->panic(L);
  exit(EXIT_FAILURE);
}

// Runs body with errors thrown at this level caught; gives their status, or 0.
template <typename Body>
static int runprotected(lua_State* L, Body body) {
  lua_longjmp lj;
  lj.status = 0;
  lj.previous = L->errorJmp;
  L->errorJmp = &lj;
  try {
    body();
  } catch (const LuaThrow& e) {
    L->errorJmp = lj.previous;
    // The chain of records is kept per state, so a throw can pass through a level set up for
    // another state. Such a level restores its own chain and passes the error on.
    if (e.target != &lj) throw;
    return lj.status;
  }
  L->errorJmp = lj.previous;
  return lj.status;
}

int luaD_rawrunprotected(lua_State* L, Pfunc f, void* ud) {
  return runprotected(L, [=] { f(L, ud); });
}

static void restore_stack_limit(lua_State* L) {
  // The frame array exceeds the limit after an overflow, to give the error handler room. It goes
  // back to the limit once the frames in use fit.
  if (L->size_ci > LUA_MAXCALLS) {
    int inuse = cast(int, L->ci - L->base_ci);
    if (inuse + 1 < LUA_MAXCALLS) luaD_reallocCI(L, LUA_MAXCALLS);
  }
}

// Rebases the pointers into the moved stack: the top, the open upvalues, and the base and top of
// the frames. Pointers held in local variables are not reached, which is why callers keep offsets
// through savestack.
static void correctstack(lua_State* L, TObject* oldstack) {
  L->top = (L->top - oldstack) + L->stack;
  for (GCObject* up = L->openupval; up != nullptr; up = up->next) {
    UpVal* uv = static_cast<UpVal*>(up);
    uv->v = (uv->v - oldstack) + L->stack;
  }
  for (CallInfo* ci = L->base_ci; ci <= L->ci; ci++) {
    ci->top = (ci->top - oldstack) + L->stack;
    ci->base = (ci->base - oldstack) + L->stack;
  }
  L->base = L->ci->base;
}

// A new block for the first stack or frame array, which live in the state's own block: the
// part that fits is copied.
template <typename T>
static T* leavefirst(lua_State* L, const T* first, int oldsize, int newsize) {
  // The old array is not freed, being part of the state's own block.
  T* block = luaM_newvector(L, newsize, T);
  memcpy(block, first, (oldsize < newsize ? oldsize : newsize) * sizeof(T));
  return block;
}

void luaD_reallocstack(lua_State* L, int newsize) {
  TObject* oldstack = L->stack;
  if (oldstack == L->firststack) {
    L->stack = leavefirst(L, oldstack, L->stacksize, newsize);
  } else {
    luaM_reallocvector(L, L->stack, L->stacksize, newsize, TObject);
  }
  // Slots gained are set to nil, so that they hold valid values from the start.
  for (int i = L->stacksize; i < newsize; i++) setnilvalue(&L->stack[i]);
  L->stacksize = newsize;
  // EXTRA_STACK slots stay in reserve above the limit that stack checks use.
  L->stack_last = L->stack + newsize - 1 - EXTRA_STACK;
  correctstack(L, oldstack);
}

void luaD_reallocCI(lua_State* L, int newsize) {
  CallInfo* oldci = L->base_ci;
  if (oldci == L->firstci) {
    L->base_ci = leavefirst(L, oldci, L->size_ci, newsize);
  } else {
    luaM_reallocvector(L, L->base_ci, L->size_ci, newsize, CallInfo);
  }
  L->size_ci = cast(unsigned short, newsize);
  L->ci = (L->ci - oldci) + L->base_ci;
  L->end_ci = L->base_ci + L->size_ci;
}

void luaD_shrinkstack(lua_State* L, StkId max) {
  int used = cast(int, L->ci - L->base_ci);
  // An array is halved when less than a quarter is used and it is well above its basic size: with
  // 400 entries, 99 in use shrinks it and 100 does not. If the reallocation fails, the old block
  // simply stays.
  if (4 * used < L->size_ci && 2 * BASIC_CI_SIZE < L->size_ci) {
    int newsize = L->size_ci / 2;
    CallInfo* oldci = L->base_ci;
    void* block = luaM_tryrealloc(L, oldci, L->size_ci * sizeof(CallInfo), newsize * sizeof(CallInfo));
    if (block != nullptr) {
      L->base_ci = static_cast<CallInfo*>(block);
      L->size_ci = cast(unsigned short, newsize);
      L->ci = (L->ci - oldci) + L->base_ci;
      L->end_ci = L->base_ci + L->size_ci;
    }
  }
  used = cast(int, max - L->stack);
  if (4 * used < L->stacksize && 2 * (BASIC_STACK_SIZE + EXTRA_STACK) < L->stacksize) {
    int newsize = L->stacksize / 2;
    TObject* oldstack = L->stack;
    void* block = luaM_tryrealloc(L, oldstack, L->stacksize * sizeof(TObject), newsize * sizeof(TObject));
    if (block != nullptr) {
      L->stack = static_cast<TObject*>(block);
      L->stacksize = newsize;
      L->stack_last = L->stack + newsize - 1 - EXTRA_STACK;
      correctstack(L, oldstack);
    }
  }
}

void luaD_growstack(lua_State* L, int n) {
  // Doubling keeps repeated growth cheap. With 100 slots a need of 30 gives 200, while a need of
  // 150 gives 250 plus the reserve.
  if (n <= L->stacksize) {
    luaD_reallocstack(L, 2 * L->stacksize);
  } else {
    luaD_reallocstack(L, L->stacksize + n + EXTRA_STACK);
  }
}

static void luaD_growCI(lua_State* L) {
  // The first overflow enlarges the array and then raises an ordinary error, so a handler has
  // frames to run in. Overflowing again in that state ends as LUA_ERRERR.
  if (L->size_ci > LUA_MAXCALLS) luaD_throw(L, LUA_ERRERR);
  luaD_reallocCI(L, 2 * L->size_ci);
  if (L->size_ci > LUA_MAXCALLS) luaG_runerror(L, "stack overflow");
}

// Collects the extra arguments of a vararg function into its "arg" table.
static void adjust_varargs(lua_State* L, int nfixargs, StkId base) {
  // For one fixed parameter and three arguments, two extras go into the table with n = 2, and the
  // table takes their place after the parameter. Missing fixed arguments are filled with nil
  // first, which leaves an empty table.
  int actual = cast(int, L->top - base);
  if (actual < nfixargs) {
    luaD_checkstack(L, nfixargs - actual);
    for (; actual < nfixargs; ++actual) setnilvalue(L->top++);
  }
  actual -= nfixargs;
  Table* htab = luaH_new(L, actual, 1);
  for (int i = 0; i < actual; i++) setobj(luaH_setnum(L, htab, i + 1), L->top - actual + i);
  TObject nname;
  setsvalue(&nname, luaS_newliteral(L, "n"));
  setnvalue(luaH_set(L, htab, &nname), cast(lua_Number, actual));
  L->top -= actual;
  sethvalue(L->top, htab);
  incr_top(L);
}

static StkId tryfuncTM(lua_State* L, StkId func) {
  const TObject* tm = luaT_gettmbyobj(L, func, TM_CALL);
  ptrdiff_t funcr = savestack(L, func);
  if (!ttisfunction(tm)) luaG_typeerror(L, func, "call");
  TObject handler = *tm;
  incr_top(L);
  func = restorestack(L, funcr);
  // Shifting runs from the top down so that no value is overwritten before it is copied. The
  // called object becomes the first argument: [t, 1] turns into [handler, t, 1].
  for (StkId p = L->top - 1; p > func; p--) setobj(p, p - 1);
  setobj(func, &handler);
  return func;
}

// Returns null when a Lua function's frame is open and luaV_execute must still run it, or the
// first result of a host function that has run. The function is found again from its offset after
// steps that may move the stack.
StkId luaD_precall(lua_State* L, StkId func) {
  ptrdiff_t funcr = savestack(L, func);
  if (!ttisfunction(func)) func = tryfuncTM(L, func);
  if (L->ci + 1 == L->end_ci) luaD_growCI(L);
  Closure* cl = clvalue(restorestack(L, funcr));
  if (!cl->isC) {
    Proto* p = lclosure(cl)->p;
    if (p->is_vararg) adjust_varargs(L, p->numparams, restorestack(L, funcr) + 1);
    luaD_checkstack(L, p->maxstacksize);
    luaD_openframe(L, restorestack(L, funcr), p);
    return nullptr;
  }
  luaD_checkstack(L, LUA_MINSTACK);
  return luaD_callhost(L, restorestack(L, funcr));
}

void luaD_call(lua_State* L, StkId func, int nResults) {
  // At the limit an ordinary error is raised once; an eighth more is left for handling it, and
  // beyond that LUA_ERRERR is thrown. With a limit of 200 the error comes at 200 and the throw at
  // 225. An error skips the decrement below, so luaD_pcall restores the count.
  if (++L->nCcalls >= LUA_MAXCCALLS) {
    if (L->nCcalls == LUA_MAXCCALLS) {
      luaG_runerror(L, "C stack overflow");
    } else if (L->nCcalls >= (LUA_MAXCCALLS + (LUA_MAXCCALLS >> 3))) {
      luaD_throw(L, LUA_ERRERR);
    }
  }
  StkId firstResult = luaD_precall(L, func);
  if (firstResult == nullptr) firstResult = luaV_execute(L);
  luaD_poscall(L, nResults, firstResult);
  L->nCcalls--;
  luaC_checkGC(L);
}

static void resume(lua_State* L, int nargs) {
  CallInfo* ci = L->ci;
  if (ci == L->base_ci) {
    // On the first resume the body lies just below its arguments.
    StkId firstResult = luaD_precall(L, L->top - (nargs + 1));
    if (firstResult != nullptr) {
      // A host function as the body: it finished or yielded already.
      if (firstResult <= L->top) luaD_poscall(L, LUA_MULTRET, firstResult);
      return;
    }
  } else {
    // Finish the call instruction interrupted by the yield.
    const Instruction* callpc = (ci - 1)->savedpc - 1;
    // C - 1 is the number of results the interrupted call wants, with -1 for all. For a fixed
    // count the frame's full top is restored; for an open one the top must keep marking the last
    // result.
    int nresults = GETARG_C(*callpc) - 1;
    luaD_poscall(L, nresults, L->top - nargs);
    if (nresults >= 0) L->top = L->ci->top;
  }
  StkId firstResult = luaV_execute(L);
  if (firstResult != nullptr) luaD_poscall(L, LUA_MULTRET, firstResult);
}

static int resume_error(lua_State* L, const char* msg) {
  L->top = L->ci->base;
  setsvalue(L->top, luaS_new(L, msg));
  incr_top(L);
  return LUA_ERRRUN;
}

// Resumes nested inside resumes, on this system thread: each one holds host stack.
static thread_local int nestedResumes = 0;

struct ResumeDepth {
  // The destructor also runs when an exception leaves the resume, so the count stays balanced.
  ResumeDepth() { nestedResumes++; }
  ~ResumeDepth() { nestedResumes--; }
};

int lua_resume(lua_State* L, int nargs) {
  if (nestedResumes >= LUA_MAXCCALLS) return resume_error(L, "C stack overflow");
  ResumeDepth depth;
  if (L->ci == L->base_ci) {
    // A coroutine with no active call needs a body below its arguments: for two arguments there
    // must be at least three values.
    if (nargs >= L->top - L->base) return resume_error(L, "cannot resume dead coroutine");
  } else if (!(L->ci->state & CI_YIELD)) {
    return resume_error(L, "cannot resume non-suspended coroutine");
  }
  L->ci->state &= ~CI_YIELD;
  int status = runprotected(L, [=] { resume(L, nargs); });
  if (status != 0) {
    // An error unwinds the coroutine to its base for good, leaving the message as its one value.
    // Upvalues are closed before the message is written, or an open one could see its slot
    // overwritten.
    L->ci = L->base_ci;
    L->base = L->ci->base;
    L->nCcalls = 0;
    luaF_close(L, L->base);
    seterrorobj(L, status, L->base);
    restore_stack_limit(L);
  }
  return status;
}

int lua_yield(lua_State* L, int nresults) {
  CallInfo* ci = L->ci;
  // A count above zero means that host calls lie between here and the resume, and their C++ frames
  // cannot be suspended. resume itself calls luaD_precall directly and leaves the count at zero.
  if (L->nCcalls > 0) luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  if (ci == L->base_ci || ((ci - 1)->state & CI_C)) luaG_runerror(L, "cannot yield a C function");
  if (L->top - nresults > L->base) {
    // The yielded values move down to the frame's base, so lua_gettop of the coroutine counts just
    // these for auxresume.
    for (int i = 0; i < nresults; i++) setobj(L->base + i, L->top - nresults + i);
    L->top = L->base + nresults;
  }
  ci->state |= CI_YIELD;
  return -1;
}

int luaD_pcall(lua_State* L, Pfunc func, void* u, ptrdiff_t old_top, ptrdiff_t ef) {
  unsigned short oldnCcalls = L->nCcalls;
  // Frame and stack positions are kept as offsets, since both arrays may move while func runs.
  ptrdiff_t old_ci = saveci(L, L->ci);
  ptrdiff_t old_errfunc = L->errfunc;
  L->errfunc = ef;
  int status = luaD_rawrunprotected(L, func, u);
  if (status != 0) {
    StkId oldtop = restorestack(L, old_top);
    // Upvalues at or above the old top are closed first, while their slots still hold their
    // values.
    luaF_close(L, oldtop);
    seterrorobj(L, status, oldtop);
    L->nCcalls = oldnCcalls;
    L->ci = restoreci(L, old_ci);
    L->base = L->ci->base;
    restore_stack_limit(L);
  }
  L->errfunc = old_errfunc;
  return status;
}

struct SParser {
  ZIO* z;
  Mbuffer buff;
  int bin;
};

static void f_parser(lua_State* L, void* ud) {
  luaC_checkGC(L);
  SParser* p = static_cast<SParser*>(ud);
  // The mark 0xFEFF at the start announces wide source text; its two bytes are skipped and the
  // stream is switched to wide reading.
  if (luaZ_lookahead_2(p->z) == 0xFEFF) {
    zgetc(p->z);
    zgetc(p->z);
    p->z->wide = 1;
  }
  Proto* tf = p->bin ? luaU_undump(L, p->z, &p->buff) : luaY_parser(L, p->z, &p->buff);
  // The main function has no upvalues and gets the thread's globals as its environment.
  LClosure* cl = lclosure(luaF_newLclosure(L, 0, gt(L)));
  cl->p = tf;
  setclvalue(L->top, cl);
  incr_top(L);
}

int luaD_protectedparser(lua_State* L, ZIO* z, int bin) {
  SParser p;
  p.z = z;
  p.bin = bin;
  luaZ_initbuffer(L, &p.buff);
  // luaD_pcall returns on errors too, so the buffer is freed on both paths. The current handler is
  // passed on and stays in force.
  int status = luaD_pcall(L, f_parser, &p, savestack(L, L->top), L->errfunc);
  luaZ_freebuffer(L, &p.buff);
  return status;
}
