// Debug support: names and lines in error messages, stack inspection, the code checker.
#include "lua/ldebug.h"

#include <cstdarg>
#include <cstring>

#include "lua/ldo.h"
#include "lua/lfunc.h"
#include "lua/lopcodes.h"
#include "lua/lstring.h"
#include "lua/ltable.h"
#include "lua/ltm.h"
#include "lua/lvm.h"

#define isLua(ci) (!((ci)->state & CI_C))

// savedpc points past the instruction being run, and pcRel takes off that one: savedpc at code + 5
// gives 4. A host frame, or one without a saved position, gives -1.
static int currentpc(CallInfo* ci) {
  if (!isLua(ci) || ci->savedpc == nullptr) return -1;
  return pcRel(ci->savedpc, lclosure(ci_func(ci))->p);
}

static int currentline(CallInfo* ci) {
  int pc = currentpc(ci);
  if (pc < 0) return -1;
  return getline(lclosure(ci_func(ci))->p, pc);
}

// Walks from the current frame towards the base. Frames lost to tail calls count as levels too:
// level 1 below a Lua frame with tailcalls = 2 ends at -2, and the negative value marks a lost
// frame. i_ci = 0 can stand for that since the base entry is not reported as a level.
int lua_getstack(lua_State* L, int level, lua_Debug* ar) {
  CallInfo* ci;
  for (ci = L->ci; level > 0 && ci > L->base_ci; ci--) {
    level--;
    if (isLua(ci)) level -= ci->tailcalls;
  }
  if (level > 0 || ci == L->base_ci) return 0;
  ar->i_ci = level < 0 ? 0 : cast(int, ci - L->base_ci);
  return 1;
}

static void funcinfo(lua_Debug* ar, StkId func) {
  Closure* cl = clvalue(func);
  if (cl->isC) {
    ar->source = "=[C]";
    ar->linedefined = -1;
    ar->what = "C";
  } else {
    Proto* p = lclosure(cl)->p;
    // Without a source the name is "=?"; luaO_chunkid shows what follows an equals sign as it is.
    ar->source = p->source ? getstr(p->source) : "=?";
    ar->linedefined = p->lineDefined;
    ar->what = (ar->linedefined == 0) ? "main" : "Lua";
  }
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
}

static void info_tailcall(lua_Debug* ar) {
  ar->name = ar->namewhat = "";
  ar->what = "tail";
  ar->linedefined = ar->currentline = -1;
  ar->source = "=(tail call)";
  luaO_chunkid(ar->short_src, ar->source, LUA_IDSIZE);
  ar->nups = 0;
}

// Name of a global holding the function, for functions called from the host.
static const char* travglobals(lua_State* L, const TObject* o) {
  // Names are strings and so live in the hash part, which is scanned from end to end. The first
  // match wins when several globals hold the same function.
  Table* g = hvalue(gt(L));
  for (int i = sizenode(g) - 1; i >= 0; i--) {
    Node* n = gnode(g, i);
    if (luaO_rawequalObj(o, gval(n)) && ttisstring(gkey(n))) return getstr(tsvalue(gkey(n)));
  }
  return nullptr;
}

// ---- Symbolic execution: the code checker and the finder of names ----

#define check(x) \
  if (!(x)) return false;
#define checkreg(pt, reg) check((reg) < (pt)->maxstacksize)

// These tests come first because the walk relies on them. sizecode > 0 precedes the read of the
// final instruction, which must be a return so that running code cannot pass the end. The vararg
// flag counts as one more register, for the "arg" table.
static bool precheck(const Proto* pt) {
  check(pt->maxstacksize <= MAXSTACK);
  check(pt->numparams + pt->is_vararg <= pt->maxstacksize);
  check(pt->sizelineinfo == pt->sizecode || pt->sizelineinfo == 0);
  check(pt->sizecode > 0);
  check(GET_OPCODE(pt->code[pt->sizecode - 1]) == OP_RETURN);
  return true;
}

// An open call leaves its results up to the stack top, so the next instruction must take an open
// count. Reading pc + 1 stays within the code because the final instruction is a return, not a
// call.
static bool checkopenop(const Proto* pt, int pc) {
  Instruction i = pt->code[pc + 1];
  switch (GET_OPCODE(i)) {
    case OP_CALL:
    case OP_TAILCALL:
    case OP_RETURN:
      return GETARG_B(i) == 0;
    case OP_SETLISTO:
      return true;
    default:
      return false;
  }
}

static bool checkRK(const Proto* pt, int r) {
  // Operands from MAXSTACK up are constants: MAXSTACK + 3 is constant 3. A value between
  // maxstacksize and MAXSTACK is neither and fails.
  return r < pt->maxstacksize || (r >= MAXSTACK && r - MAXSTACK < pt->sizek);
}

// Runs the code up to lastpc; *last gets the last instruction that changed reg.
static bool symbexec(const Proto* pt, int lastpc, int reg, Instruction* lastins) {
  // If nothing changes reg, the final return stays the answer, and getobjname finds no name in it.
  int last = pt->sizecode - 1;
  check(precheck(pt));
  for (int pc = 0; pc < lastpc; pc++) {
    const Instruction i = pt->code[pc];
    // The opcode is checked before it is used to look up its mode.
    check(cast(int, GET_OPCODE(i)) < NUM_OPCODES);
    OpCode op = GET_OPCODE(i);
    int a = GETARG_A(i);
    int b = 0;
    int c = 0;
    checkreg(pt, a);
    switch (getOpMode(op)) {
      case iABC:
        b = GETARG_B(i);
        c = GETARG_C(i);
        if (testOpMode(op, OpModeBreg)) {
          checkreg(pt, b);
        } else if (testOpMode(op, OpModeBrk)) {
          check(checkRK(pt, b));
        }
        if (testOpMode(op, OpModeCrk)) check(checkRK(pt, c));
        break;
      case iABx:
        b = GETARG_Bx(i);
        if (testOpMode(op, OpModeK)) check(b < pt->sizek);
        break;
      case iAsBx:
        b = GETARG_sBx(i);
        break;
    }
    if (testOpMode(op, OpModesetA) && a == reg) last = pc;
    // A test is followed by a jump, and both the jump and the instruction after it must exist.
    if (testOpMode(op, OpModeT)) {
      check(pc + 2 < pt->sizecode);
      check(GET_OPCODE(pt->code[pc + 1]) == OP_JMP);
    }
    switch (op) {
      case OP_LOADBOOL:
        check(c == 0 || pc + 2 < pt->sizecode);
        break;
      case OP_LOADNIL:
        // OP_LOADNIL fills the whole range a to b, so a register in the middle counts as changed
        // too.
        if (a <= reg && reg <= b) last = pc;
        break;
      case OP_GETUPVAL:
      case OP_SETUPVAL:
        check(b < pt->nups);
        break;
      case OP_GETGLOBAL:
      case OP_SETGLOBAL:
        check(ttisstring(&pt->k[b]));
        break;
      case OP_SELF:
        checkreg(pt, a + 1);
        if (reg == a + 1) last = pc;
        break;
      case OP_CONCAT:
        check(c < pt->maxstacksize && b < c);
        break;
      case OP_TFORPREP:
        checkreg(pt, a + 1);
        [[fallthrough]];
      case OP_JMP: {
        int dest = pc + 1 + b;
        check(0 <= dest && dest < pt->sizecode);
        // When looking for a register, a forward jump that lands at or before lastpc is followed,
        // so the skipped branch does not count. At pc 4 with b = 3 dest is 8: pc becomes 7 and the
        // loop adds one. The full check passes NO_REG and visits every instruction.
        if (reg != NO_REG && pc < dest && dest <= lastpc) pc += b;
        break;
      }
      case OP_TFORLOOP:
        checkreg(pt, a + c + 5);
        if (reg >= a) last = pc;
        break;
      case OP_FORLOOP: {
        checkreg(pt, a + 2);
        int dest = pc + 1 + b;
        check(0 <= dest && dest < pt->sizecode);
        break;
      }
      case OP_CALL:
      case OP_TAILCALL:
        if (b != 0) checkreg(pt, a + b - 1);
        // C holds the result count plus one, so 0 turns into LUA_MULTRET. Function and results
        // start at a, hence the last result is in a + c - 1.
        c--;
        if (c == LUA_MULTRET) {
          check(checkopenop(pt, pc));
        } else if (c != 0) {
          checkreg(pt, a + c - 1);
        }
        // A call may overwrite whatever lies from a upwards, so it counts as the last change for
        // those registers.
        if (reg >= a) last = pc;
        break;
      case OP_RETURN:
        b--;
        if (b > 0) checkreg(pt, a + b - 1);
        break;
      case OP_SETLIST:
        checkreg(pt, a + (b & (LFIELDS_PER_FLUSH - 1)) + 1);
        break;
      case OP_CLOSURE: {
        check(b < pt->sizep);
        int nup = pt->p[b]->nups;
        // The instructions after OP_CLOSURE describe its upvalues, one apiece; they must exist
        // before they are read.
        check(pc + nup < pt->sizecode);
        for (; nup > 0; nup--) {
          OpCode op1 = GET_OPCODE(pt->code[pc + nup]);
          check(op1 == OP_GETUPVAL || op1 == OP_MOVE);
        }
        break;
      }
      default:
        break;
    }
  }
  *lastins = pt->code[last];
  return true;
}

int luaG_checkcode(const Proto* pt) {
  Instruction ins;
  return symbexec(pt, pt->sizecode, NO_REG, &ins) ? 1 : 0;
}

static const char* kname(const Proto* p, int c) {
  // Below MAXSTACK the key is in a register, whose value is not known from the code, so the name
  // is "?".
  c = c - MAXSTACK;
  if (c >= 0 && ttisstring(&p->k[c])) return svalue(&p->k[c]);
  return "?";
}

// An active local gives its name at once; otherwise the instruction that last loaded the register
// tells where the value came from. Local names are counted from 1, hence stackpos + 1.
static const char* getobjname(CallInfo* ci, int stackpos, const char** name) {
  if (!isLua(ci)) return nullptr;
  const Proto* p = lclosure(ci_func(ci))->p;
  int pc = currentpc(ci);
  *name = luaF_getlocalname(p, stackpos + 1, pc);
  if (*name) return "local";
  Instruction i;
  if (!symbexec(p, pc, stackpos, &i)) return nullptr;
  switch (GET_OPCODE(i)) {
    case OP_GETGLOBAL:
      *name = svalue(&p->k[GETARG_Bx(i)]);
      return "global";
    case OP_MOVE: {
      int a = GETARG_A(i);
      int b = GETARG_B(i);
      // A copy takes the name of its source. Following it just to lower registers makes the
      // recursion end.
      if (b < a) return getobjname(ci, b, name);
      break;
    }
    case OP_GETTABLE:
      *name = kname(p, GETARG_C(i));
      return "field";
    case OP_SELF:
      *name = kname(p, GETARG_C(i));
      return "method";
    default:
      break;
  }
  return nullptr;
}

static const char* getfuncname(lua_State* L, CallInfo* ci, const char** name) {
  // The name comes from the caller's call instruction. That is gone after a tail call and does not
  // exist when the caller is a host function; the base test comes before ci - 1 is used.
  if ((isLua(ci) && ci->tailcalls > 0) || ci == L->base_ci || !isLua(ci - 1)) return nullptr;
  ci--;
  Instruction i = lclosure(ci_func(ci))->p->code[currentpc(ci)];
  if (GET_OPCODE(i) == OP_CALL || GET_OPCODE(i) == OP_TAILCALL) return getobjname(ci, GETARG_A(i), name);
  return nullptr;
}

static int getinfo(lua_State* L, const char* what, lua_Debug* ar, StkId f, CallInfo* ci) {
  int status = 1;
  for (; *what; what++) {
    switch (*what) {
      case 'S':
        funcinfo(ar, f);
        break;
      case 'l':
        ar->currentline = ci ? currentline(ci) : -1;
        break;
      case 'u':
        ar->nups = clvalue(f)->nupvalues;
        break;
      case 'n':
        ar->namewhat = ci ? getfuncname(L, ci, &ar->name) : nullptr;
        // When the call site gives no name, the globals are searched for the function itself.
        if (ar->namewhat == nullptr) {
          ar->name = travglobals(L, f);
          ar->namewhat = ar->name ? "global" : "";
        }
        break;
      case 'f':
        // For a query with '>' f is the slot at the top itself, so this just takes the function
        // back onto the stack.
        setobj(L->top, f);
        incr_top(L);
        break;
      default:
        status = 0;
    }
  }
  return status;
}

int lua_getinfo(lua_State* L, const char* what, lua_Debug* ar) {
  if (*what == '>') {
    StkId f = L->top - 1;
    if (!ttisfunction(f)) luaG_runerror(L, "value for `lua_getinfo' is not a function");
    TObject func = *f;
    L->top--;
    setobj(L->top, &func);  // keep it just above the top while it is inspected
    int status = getinfo(L, what + 1, ar, L->top, nullptr);
    return status;
  }
  // A lost frame has no function, but 'f' still pushes one value, so the caller's stack count
  // holds.
  if (ar->i_ci == 0) {
    info_tailcall(ar);
    if (strchr(what, 'f')) {
      setnilvalue(L->top);
      incr_top(L);
    }
    return 1;
  }
  CallInfo* ci = L->base_ci + ar->i_ci;
  return getinfo(L, what, ar, ci->base - 1, ci);
}

// ---- Errors ----

static int isinstack(CallInfo* ci, const TObject* o) {
  // The slots are compared one by one because o may point into a table or a constant, where
  // subtracting it from the stack base would mean nothing. luaG_typeerror relies on this before it
  // computes a register number.
  for (StkId p = ci->base; p < ci->top; p++) {
    if (o == p) return 1;
  }
  return 0;
}

void luaG_typeerror(lua_State* L, const TObject* o, const char* op) {
  const char* name = nullptr;
  const char* t = luaT_typenames[ttype(o)];
  const char* kind = isinstack(L->ci, o) ? getobjname(L->ci, cast(int, o - L->base), &name) : nullptr;
  if (kind) luaG_runerror(L, "attempt to %s %s `%s' (a %s value)", op, kind, name, t);
  luaG_runerror(L, "attempt to %s a %s value", op, t);
}

void luaG_concaterror(lua_State* L, StkId p1, StkId p2) {
  if (ttisstring(p1)) p1 = p2;
  luaG_typeerror(L, p1, "concatenate");
}

void luaG_aritherror(lua_State* L, const TObject* p1, const TObject* p2) {
  TObject temp;
  // The first operand is blamed if it does not convert to a number, otherwise the second.
  if (luaV_tonumber(p1, &temp) == nullptr) p2 = p1;
  luaG_typeerror(L, p2, "perform arithmetic on");
}

void luaG_ordererror(lua_State* L, const TObject* p1, const TObject* p2) {
  const char* t1 = luaT_typenames[ttype(p1)];
  const char* t2 = luaT_typenames[ttype(p2)];
  if (t1[2] == t2[2]) luaG_runerror(L, "attempt to compare two %s values", t1);
  luaG_runerror(L, "attempt to compare %s with %s", t1, t2);
}

static void addinfo(lua_State* L, const char* msg) {
  CallInfo* ci = L->ci;
  // In a host frame there is no line to add, and the message already on the stack stands as it is.
  if (!isLua(ci)) return;
  char buff[LUA_IDSIZE];
  const Proto* p = lclosure(ci_func(ci))->p;
  luaO_chunkid(buff, p->source ? getstr(p->source) : "=?", LUA_IDSIZE);
  luaO_pushfstring(L, "%s:%d: %s", buff, currentline(ci), msg);
}

// Expects the error value on top. With a handler installed, the handler is put below the value and
// called, and its one result is what gets thrown. The handler stays installed meanwhile, so its
// own errors come back here until luaD_call's depth limit ends them with LUA_ERRERR.
void luaG_errormsg(lua_State* L) {
  if (L->errfunc != 0) {
    StkId errfunc = restorestack(L, L->errfunc);
    if (!ttisfunction(errfunc)) luaD_throw(L, LUA_ERRERR);
    luaD_checkstack(L, 1);
    // Growing the stack may have moved it, so the pointer is made again from its offset.
    errfunc = restorestack(L, L->errfunc);
    setobj(L->top, L->top - 1);
    setobj(L->top - 1, errfunc);
    L->top++;
    luaD_call(L, L->top - 2, 1);
  }
  luaD_throw(L, LUA_ERRRUN);
}

void luaG_runerror(lua_State* L, const char* fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  addinfo(L, luaO_pushvfstring(L, fmt, argp));
  // va_end must come first, as luaG_errormsg does not return.
  va_end(argp);
  luaG_errormsg(L);
}
