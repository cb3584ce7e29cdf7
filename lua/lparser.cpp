// Parser: statements, scoping and expressions, with counted break/continue and table hints.
#include "lua/lparser.h"

#include <cmath>

#include "lua/lcode.h"
#include "lua/ldebug.h"
#include "lua/lfunc.h"
#include "lua/llex.h"
#include "lua/lmem.h"
#include "lua/lopcodes.h"
#include "lua/lstate.h"
#include "lua/lstring.h"
#include "lua/ltable.h"

// Compiles Lua source in one pass, with no syntax tree: recursive-descent functions read tokens
// and emit bytecode as they recognise each construct. luaY_parser opens the main function, runs
// chunk, and chunk loops over statement, which branches into blocks, expressions and nested
// functions. Expressions travel between functions as expdesc values, which the luaK_ routines turn
// into registers, constants or jumps as late as possible. FuncState records form a chain through
// prev, so a name can be looked up in enclosing functions, while BlockCnt records chain the open
// scopes inside one function. Active locals occupy the lowest registers in order of declaration
// and temporaries sit above them.
#define getlocvar(fs, i) ((fs)->f->locvars[(fs)->actvar[i]])

// Largest loop count after "break" and "continue", and largest constructor hint.
#define MAXLOOPCOUNT 100
#define MAXSIZEHINT (1 << 24)

// Longest "while" condition the parser moves after the loop body.
#define MAXEXPWHILE 100
#define EXTRAEXP 5

// One open scope. Each record lives on the C++ stack of the function parsing that scope and is
// linked through previous, so enterblock and leaveblock must pair up in strict nesting order.
struct BlockCnt {
  BlockCnt* previous;
  int breaklist;
  // Jumps waiting for the loop's continue point. leaveblock patches only breaklist, so each loop
  // parser must patch this list itself, before it emits its test.
  int continuelist;
  // Active locals at entry. It is also the first register that belongs to the block, so leaveblock
  // uses it both as the level to cut back to and as the operand of OP_CLOSE.
  int nactvar;
  // Set by markupval when an inner function captures a local of this block, which makes leaveblock
  // emit OP_CLOSE.
  int upval;
  int isbreakable;
};

static void chunk(LexState* ls);
static void expr(LexState* ls, expdesc* v);

// Takes the token saved by lookahead if there is one, with TK_EOS marking the slot as empty.
// lastline receives the line of the token being left behind, which funcargs compares with the line
// of an opening parenthesis.
static void next(LexState* ls) {
  ls->lastline = ls->linenumber;
  if (ls->lookahead.token != TK_EOS) {
    ls->t = ls->lookahead;
    ls->lookahead.token = TK_EOS;
  } else {
    ls->t.token = luaX_lex(ls, &ls->t.seminfo);
  }
}

// Peeks one token ahead. There is a single slot, so next must consume it before this is called
// again, or a token would be lost.
static void lookahead(LexState* ls) { ls->lookahead.token = luaX_lex(ls, &ls->lookahead.seminfo); }

[[noreturn]] static void error_expected(LexState* ls, int token) {
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "`%s' expected", luaX_token2str(ls, token)));
}

static int testnext(LexState* ls, int c) {
  if (ls->t.token == c) {
    next(ls);
    return 1;
  }
  return 0;
}

static void check(LexState* ls, int c) {
  if (!testnext(ls, c)) error_expected(ls, c);
}

#define check_condition(ls, c, msg) \
  { if (!(c)) luaX_syntaxerror(ls, msg); }

// Consumes the closing token of a construct opened at line "where". The opening line is mentioned
// in the error only when it differs from the current one.
static void check_match(LexState* ls, int what, int who, int where) {
  if (testnext(ls, what)) return;
  if (where == ls->linenumber) error_expected(ls, what);
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "`%s' expected (to close `%s' at line %d)",
                                        luaX_token2str(ls, what), luaX_token2str(ls, who), where));
}

static TString* str_checkname(LexState* ls) {
  check_condition(ls, (ls->t.token == TK_NAME), "<name> expected");
  // The string must be taken before next, which overwrites the current token and its value.
  TString* ts = ls->t.seminfo.ts;
  next(ls);
  return ts;
}

static void init_exp(expdesc* e, expkind k, int i) {
  e->f = e->t = NO_JUMP;
  e->k = k;
  e->info = i;
}

static void codestring(LexState* ls, expdesc* e, TString* s) { init_exp(e, VK, luaK_stringK(ls->fs, s)); }

static void checkname(LexState* ls, expdesc* e) { codestring(ls, e, str_checkname(ls)); }

// Appends a debug record for a variable and returns its index in locvars. These records outlive
// the scope, whereas actvar lists only what is declared now, so two variables that reuse one
// register still have separate records.
static int registerlocalvar(LexState* ls, TString* varname) {
  FuncState* fs = ls->fs;
  Proto* f = fs->f;
  int oldsize = f->sizelocvars;
  // Growth may add several slots at once, so the unused ones get a null name instead of garbage.
  luaM_growvector(ls->L, f->locvars, fs->nlocvars, f->sizelocvars, LocVar, MAX_INT, "");
  while (oldsize < f->sizelocvars) f->locvars[oldsize++].varname = nullptr;
  f->locvars[fs->nlocvars].varname = varname;
  return fs->nlocvars++;
}

// Declares the n-th pending variable past the active ones. It stays invisible to searchvar until
// adjustlocalvars raises nactvar, which is why in "local x = x" the right-hand x is the outer one.
static void new_localvar(LexState* ls, TString* name, int n) {
  FuncState* fs = ls->fs;
  luaX_checklimit(ls, fs->nactvar + n + 1, MAXVARS, "local variables");
  fs->actvar[fs->nactvar + n] = registerlocalvar(ls, name);
}

// Activates variables already declared with new_localvar and starts their debug range at the
// current instruction. With nactvar going from 2 to 4, the loop visits indexes 2 and 3.
static void adjustlocalvars(LexState* ls, int nvars) {
  FuncState* fs = ls->fs;
  fs->nactvar += nvars;
  for (; nvars; nvars--) getlocvar(fs, fs->nactvar - nvars).startpc = fs->pc;
}

// Ends the debug range of every local at or above tolevel and drops it from the active list.
// Registers are not released here; leaveblock resets freereg.
static void removevars(LexState* ls, int tolevel) {
  FuncState* fs = ls->fs;
  while (fs->nactvar > tolevel) getlocvar(fs, --fs->nactvar).endpc = fs->pc;
}

static void new_localvarstr(LexState* ls, const char* name, int n) { new_localvar(ls, luaS_new(ls->L, name), n); }

static void create_local(LexState* ls, const char* name) {
  new_localvarstr(ls, name, 0);
  adjustlocalvars(ls, 1);
}

// Returns the index of an upvalue in fs, adding it if needed. Here v describes the variable as the
// enclosing function sees it, a local register or one of its own upvalues, and that pair of kind
// and index identifies duplicates, so two captured variables with the same name stay distinct.
static int indexupvalue(FuncState* fs, TString* name, expdesc* v) {
  Proto* f = fs->f;
  for (int i = 0; i < f->nups; i++) {
    if (fs->upvalues[i].k == v->k && fs->upvalues[i].info == v->info) return i;
  }
  luaX_checklimit(fs->ls, f->nups + 1, MAXUPVALUES, "upvalues");
  int oldsize = f->sizeupvalues;
  luaM_growvector(fs->L, f->upvalues, f->nups, f->sizeupvalues, TString*, MAX_INT, "");
  while (oldsize < f->sizeupvalues) f->upvalues[oldsize++] = nullptr;
  f->upvalues[f->nups] = name;
  fs->upvalues[f->nups] = *v;
  return f->nups++;
}

// Searches from the newest local to the oldest so that an inner declaration shadows an outer one.
// Names are compared by pointer, which relies on Lua interning its strings. The index returned is
// also the variable's register.
static int searchvar(FuncState* fs, TString* n) {
  for (int i = fs->nactvar - 1; i >= 0; i--) {
    if (n == getlocvar(fs, i).varname) return i;
  }
  return -1;
}

// Flags the block that declared the local in register level. If blocks were entered with 0, 2 and
// 5 active locals, register 3 belongs to the one entered with 2. When no block matches, the local
// sits at function level and there is nothing to flag.
static void markupval(FuncState* fs, int level) {
  BlockCnt* bl = fs->bl;
  while (bl && bl->nactvar > level) bl = bl->previous;
  if (bl) bl->upval = 1;
}

// Resolves a name outward through the enclosing functions. On the way back, each function between
// the declaration and the use registers the variable as its own upvalue, so a closure can fetch it
// from its immediate parent. base is 1 only for the function where the name appears.
static void singlevaraux(FuncState* fs, TString* n, expdesc* var, int base) {
  if (fs == nullptr) {
    // Running past the outermost function means no local matched, so the name is global.
    init_exp(var, VGLOBAL, NO_REG);
    return;
  }
  int v = searchvar(fs, n);
  if (v >= 0) {
    init_exp(var, VLOCAL, v);
    // Found from an inner function, so the local is being captured and its block must close it on
    // exit.
    if (!base) markupval(fs, v);
    return;
  }
  singlevaraux(fs->prev, n, var, 0);
  if (var->k == VGLOBAL) {
    // The name constant goes only into the function that uses the global, not into those searched
    // on the way.
    if (base) var->info = luaK_stringK(fs, n);
  } else {
    var->info = indexupvalue(fs, n, var);
    var->k = VUPVAL;
  }
}

static void singlevar(LexState* ls, expdesc* var, int base) {
  TString* varname = str_checkname(ls);
  singlevaraux(ls->fs, varname, var, base);
}

// Makes nexps expressions yield nvars values in consecutive registers; e is the last expression,
// not yet placed.
static void adjust_assign(LexState* ls, int nvars, int nexps, expdesc* e) {
  FuncState* fs = ls->fs;
  int extra = nvars - nexps;
  if (e->k == VCALL) {
    // A final call can supply any number of values, so it covers its own slot and the shortfall.
    // For "local a, b, c = f()", extra goes from 2 to 3; the call already holds one register, so
    // two more are reserved and three results requested.
    extra++;
    if (extra <= 0) {
      extra = 0;
    } else {
      luaK_reserveregs(fs, extra - 1);
    }
    luaK_setcallreturns(fs, e, extra);
  } else {
    if (e->k != VVOID) luaK_exp2nextreg(fs, e);
    if (extra > 0) {
      int reg = fs->freereg;
      luaK_reserveregs(fs, extra);
      // Without a final call, the missing values become nil.
      luaK_nil(fs, reg, extra);
    }
  }
}

// Activates the parameters and sets up the function's first registers. numparams is taken after
// "self" is active but before "arg" is created, so "function t:f(a, ...)" has numparams 2 and
// keeps "arg" in register 2.
static void code_params(LexState* ls, int nparams, int dots) {
  FuncState* fs = ls->fs;
  adjustlocalvars(ls, nparams);
  luaX_checklimit(ls, fs->nactvar, MAXPARAMS, "parameters");
  fs->f->numparams = cast(lu_byte, fs->nactvar);
  fs->f->is_vararg = cast(lu_byte, dots);
  if (dots) create_local(ls, "arg");
  luaK_reserveregs(fs, fs->nactvar);
}

// Bounds the recursion of the parser itself, so deeply nested source ends in a syntax error
// instead of exhausting the C++ stack.
static void enterlevel(LexState* ls) {
  if (++ls->nestlevel > LUA_MAXPARSERLEVEL) luaX_syntaxerror(ls, "too many syntax levels");
}

#define leavelevel(ls) ((ls)->nestlevel--)

static void enterblock(FuncState* fs, BlockCnt* bl, int isbreakable) {
  bl->breaklist = NO_JUMP;
  bl->continuelist = NO_JUMP;
  bl->isbreakable = isbreakable;
  bl->nactvar = fs->nactvar;
  bl->upval = 0;
  bl->previous = fs->bl;
  fs->bl = bl;
}

// Closes the innermost scope: ends its locals, closes captured ones, frees its registers and
// resolves pending breaks. The breaks are patched last, so they land after the OP_CLOSE.
static void leaveblock(FuncState* fs) {
  BlockCnt* bl = fs->bl;
  fs->bl = bl->previous;
  removevars(fs->ls, bl->nactvar);
  if (bl->upval) luaK_codeABC(fs, OP_CLOSE, bl->nactvar, 0, 0);
  fs->freereg = fs->nactvar;
  luaK_patchtohere(fs, bl->breaklist);
}

// Emits OP_CLOSURE in the enclosing function for a finished inner one. close_func must already
// have run, since that is what makes ls->fs the enclosing function again.
static void pushclosure(LexState* ls, FuncState* func, expdesc* v) {
  FuncState* fs = ls->fs;
  Proto* f = fs->f;
  int oldsize = f->sizep;
  luaM_growvector(ls->L, f->p, fs->np, f->sizep, Proto*, MAXARG_Bx, "constant table overflow");
  while (oldsize < f->sizep) f->p[oldsize++] = nullptr;
  f->p[fs->np++] = func->f;
  init_exp(v, VRELOCABLE, luaK_codeABx(fs, OP_CLOSURE, 0, cast(unsigned int, fs->np - 1)));
  // One pseudo-instruction per upvalue follows OP_CLOSURE and tells it where to capture from:
  // OP_MOVE for a local of the enclosing function, OP_GETUPVAL for one of that function's own
  // upvalues. Nothing may be emitted in between, and the order must match the upvalue indexes.
  for (int i = 0; i < func->f->nups; i++) {
    OpCode o = (func->upvalues[i].k == VLOCAL) ? OP_MOVE : OP_GETUPVAL;
    luaK_codeABC(fs, o, 0, func->upvalues[i].info, 0);
  }
}

// Starts a new function and makes it current. The FuncState belongs to the caller and must stay
// alive until close_func and, for nested functions, pushclosure are done with it.
static void open_func(LexState* ls, FuncState* fs) {
  Proto* f = luaF_newproto(ls->L);
  fs->f = f;
  fs->prev = ls->fs;
  fs->ls = ls;
  fs->L = ls->L;
  ls->fs = fs;
  fs->pc = 0;
  fs->lasttarget = 0;
  fs->jpc = NO_JUMP;
  fs->freereg = 0;
  fs->nk = 0;
  fs->h = luaH_new(ls->L, 0, 0);
  fs->np = 0;
  fs->nlocvars = 0;
  fs->nactvar = 0;
  fs->bl = nullptr;
  f->source = ls->source;
  f->maxstacksize = 2;
}

// Finishes the current function and returns to the enclosing one.
static void close_func(LexState* ls) {
  lua_State* L = ls->L;
  FuncState* fs = ls->fs;
  Proto* f = fs->f;
  removevars(ls, 0);
  // Emitted even after an explicit return, so running off the end returns no values; B holds the
  // value count plus one.
  luaK_codeABC(fs, OP_RETURN, 0, 1, 0);
  // The arrays grew with spare room. Each is cut to the used count and its size field updated, so
  // afterwards the size fields serve as element counts.
  luaM_reallocvector(L, f->code, f->sizecode, fs->pc, Instruction);
  f->sizecode = fs->pc;
  luaM_reallocvector(L, f->lineinfo, f->sizelineinfo, fs->pc, int);
  f->sizelineinfo = fs->pc;
  luaM_reallocvector(L, f->k, f->sizek, fs->nk, TObject);
  f->sizek = fs->nk;
  luaM_reallocvector(L, f->p, f->sizep, fs->np, Proto*);
  f->sizep = fs->np;
  luaM_reallocvector(L, f->locvars, f->sizelocvars, fs->nlocvars, LocVar);
  f->sizelocvars = fs->nlocvars;
  luaM_reallocvector(L, f->upvalues, f->sizeupvalues, f->nups, TString*);
  f->sizeupvalues = f->nups;
  ls->fs = fs->prev;
}

Proto* luaY_parser(lua_State* L, ZIO* z, Mbuffer* buff) {
  LexState lexstate;
  FuncState funcstate;
  lexstate.buff = buff;
  luaX_setinput(L, &lexstate, z, luaS_new(L, zname(z)));
  open_func(&lexstate, &funcstate);
  // Loads the first token; the parsing functions expect the current token to be read already.
  next(&lexstate);
  chunk(&lexstate);
  // chunk also stops at tokens such as "end" or "else", so a stray one at top level is caught
  // here.
  check_condition(&lexstate, (lexstate.t.token == TK_EOS), "<eof> expected");
  close_func(&lexstate);
  return funcstate.f;
}

// ---- Rules for constructors ----

static void field(LexState* ls, expdesc* v) {
  FuncState* fs = ls->fs;
  expdesc key;
  luaK_exp2anyreg(fs, v);
  next(ls);
  checkname(ls, &key);
  luaK_indexed(fs, v, &key);
}

static void yindex(LexState* ls, expdesc* v) {
  next(ls);
  expr(ls, v);
  luaK_exp2val(ls->fs, v);
  check(ls, ']');
}

// State of one table constructor. List items are held in the registers just above the table and
// stored in batches, while record fields are stored at once.
struct ConsControl {
  expdesc v;   // last list item read
  expdesc* t;  // table descriptor
  int nh;      // record fields
  int na;      // list items
  int tostore; // list items pending a flush
  int hashhint;
  int arrayhint;
};

// Compiles "name = value" or "[key] = value" as a single OP_SETTABLE, then restores freereg. List
// items still waiting lie below that mark, so they survive.
static void recfield(LexState* ls, ConsControl* cc) {
  FuncState* fs = ls->fs;
  int reg = ls->fs->freereg;
  expdesc key, val;
  luaX_checklimit(ls, cc->nh, MAX_INT, "items in a constructor");
  cc->nh++;
  if (ls->t.token == TK_NAME) {
    checkname(ls, &key);
  } else {
    yindex(ls, &key);
  }
  check(ls, '=');
  // The key is settled in a register or constant before the value is parsed, since code for the
  // value may use further registers.
  luaK_exp2RK(fs, &key);
  expr(ls, &val);
  luaK_codeABC(fs, OP_SETTABLE, cc->t->info, luaK_exp2RK(fs, &key), luaK_exp2RK(fs, &val));
  fs->freereg = reg;
}

// Moves the previous list item to its register and flushes a full batch. It runs just before the
// next field is read, so the last item stays open for lastlistfield, which may need all the
// results of a call.
static void closelistfield(FuncState* fs, ConsControl* cc) {
  if (cc->v.k == VVOID) return;
  luaK_exp2nextreg(fs, &cc->v);
  cc->v.k = VVOID;
  if (cc->tostore == LFIELDS_PER_FLUSH) {
    luaK_codeABx(fs, OP_SETLIST, cc->t->info, cast(unsigned int, cc->na - 1));
    cc->tostore = 0;
    fs->freereg = cc->t->info + 1;
  }
}

// Stores what is left after the closing brace. A call as the very last field keeps all its
// results, as in "{f()}", but in "{f(), x=1}" closelistfield has already cut it to one value, so
// the kind is VVOID and the batch is simply flushed.
static void lastlistfield(FuncState* fs, ConsControl* cc) {
  if (cc->tostore == 0) return;
  if (cc->v.k == VCALL) {
    luaK_setcallreturns(fs, &cc->v, LUA_MULTRET);
    luaK_codeABx(fs, OP_SETLISTO, cc->t->info, cast(unsigned int, cc->na - 1));
  } else {
    if (cc->v.k != VVOID) luaK_exp2nextreg(fs, &cc->v);
    luaK_codeABx(fs, OP_SETLIST, cc->t->info, cast(unsigned int, cc->na - 1));
  }
  fs->freereg = cc->t->info + 1;
}

static void listfield(LexState* ls, ConsControl* cc) {
  expr(ls, &cc->v);
  luaX_checklimit(ls, cc->na, MAXARG_Bx, "items in a constructor");
  cc->na++;
  cc->tostore++;
}

// A size hint: '&' followed by a whole numeral from 0 to 2^24.
static int sizehint(LexState* ls) {
  next(ls);
  if (ls->t.token == TK_NUMBER) {
    lua_Number n = ls->t.seminfo.r;
    // The range test comes before the conversion to int, so the cast cannot overflow, and a
    // fractional hint is rejected.
    if (n >= 0 && n <= MAXSIZEHINT && n == std::floor(n)) {
      next(ls);
      return cast(int, n);
    }
  }
  luaX_syntaxerror(ls, luaO_pushfstring(ls->L, "size expected following & (line %d)", ls->linenumber));
}

// Emits OP_NEWTABLE with empty sizes, compiles the fields, then fills in the sizes once they are
// known. An opening "{&8 &16" asks for room for 8 record fields and 16 list items; a single hint
// concerns record fields only.
static void constructor(LexState* ls, expdesc* t) {
  FuncState* fs = ls->fs;
  int line = ls->linenumber;
  int pc = luaK_codeABC(fs, OP_NEWTABLE, 0, 0, 0);
  ConsControl cc;
  cc.na = cc.nh = cc.tostore = 0;
  cc.hashhint = cc.arrayhint = 0;
  cc.t = t;
  init_exp(t, VRELOCABLE, pc);
  init_exp(&cc.v, VVOID, 0);
  // The table is fixed in its register first, because items must occupy the registers directly
  // above it.
  luaK_exp2nextreg(ls->fs, t);
  check(ls, '{');
  if (ls->t.token == '&') {
    cc.hashhint = sizehint(ls);
    if (ls->t.token == '&') cc.arrayhint = sizehint(ls);
  }
  do {
    testnext(ls, ';');
    if (ls->t.token == '}') break;
    closelistfield(fs, &cc);
    switch (ls->t.token) {
      case TK_NAME:
        lookahead(ls);
        // A name may start a record field or an expression, as in "{x = 1}" and "{x}", and only
        // the token after it tells which.
        if (ls->lookahead.token != '=') {
          listfield(ls, &cc);
        } else {
          recfield(ls, &cc);
        }
        break;
      case '[':
        recfield(ls, &cc);
        break;
      default:
        listfield(ls, &cc);
        break;
    }
  } while (testnext(ls, ',') || testnext(ls, ';'));
  check_match(ls, '}', '{', line);
  lastlistfield(fs, &cc);
  // A hint can enlarge a table but never shrink it below the fields actually written.
  int na = cc.na > cc.arrayhint ? cc.na : cc.arrayhint;
  int nh = cc.nh > cc.hashhint ? cc.nh : cc.hashhint;
  SETARG_B(fs->f->code[pc], luaO_int2fb(cast(unsigned int, na)));
  // With 5 record fields and a hint of 8, nh is 8 and C is log2(8) + 1 = 4.
  SETARG_C(fs->f->code[pc], luaO_log2(cast(unsigned int, nh)) + 1);
}

// ---- Functions ----

static void parlist(LexState* ls) {
  int nparams = 0;
  int dots = 0;
  if (ls->t.token != ')') {
    do {
      switch (ls->t.token) {
        case TK_DOTS:
          dots = 1;
          next(ls);
          break;
        case TK_NAME:
          new_localvar(ls, str_checkname(ls), nparams++);
          break;
        default:
          luaX_syntaxerror(ls, "<name> or `...' expected");
      }
    } while (!dots && testnext(ls, ','));
  }
  code_params(ls, nparams, dots);
}

// Compiles a function from its parameter list to "end" and leaves the closure in e. "self" is
// created before the parameters so that it takes register 0, where a method call puts the object.
static void body(LexState* ls, expdesc* e, int needself, int line) {
  FuncState new_fs;
  open_func(ls, &new_fs);
  new_fs.f->lineDefined = line;
  check(ls, '(');
  if (needself) create_local(ls, "self");
  parlist(ls);
  check(ls, ')');
  chunk(ls);
  check_match(ls, TK_END, TK_FUNCTION, line);
  close_func(ls);
  pushclosure(ls, &new_fs, e);
}

// Parses a comma-separated list and returns its length. All but the last expression are placed in
// consecutive registers; the last is left open so that the caller can ask for several results or
// store it directly.
static int explist1(LexState* ls, expdesc* v) {
  int n = 1;
  expr(ls, v);
  while (testnext(ls, ',')) {
    luaK_exp2nextreg(ls->fs, v);
    expr(ls, v);
    n++;
  }
  return n;
}

// Compiles the arguments and the call; f must already hold the function in a register, with the
// arguments going right above it.
static void funcargs(LexState* ls, expdesc* f) {
  FuncState* fs = ls->fs;
  expdesc args;
  int line = ls->linenumber;
  switch (ls->t.token) {
    case '(':
      // A parenthesis on a new line could continue the call or begin another statement, so it is
      // refused.
      if (line != ls->lastline) luaX_syntaxerror(ls, "ambiguous syntax (function call x new statement)");
      next(ls);
      if (ls->t.token == ')') {
        args.k = VVOID;
      } else {
        explist1(ls, &args);
        // A call in last position passes on all its results.
        luaK_setcallreturns(fs, &args, LUA_MULTRET);
      }
      check_match(ls, ')', '(', line);
      break;
    case '{':
      constructor(ls, &args);
      break;
    case TK_STRING:
      codestring(ls, &args, ls->t.seminfo.ts);
      next(ls);
      break;
    case TK_WSTRING:
      init_exp(&args, VK, luaK_wstringK(fs, ls->t.seminfo.ts));
      next(ls);
      break;
    default:
      luaX_syntaxerror(ls, "function arguments expected");
  }
  int base = f->info;
  int nparams;
  if (args.k == VCALL) {
    nparams = LUA_MULTRET;
  } else {
    if (args.k != VVOID) luaK_exp2nextreg(fs, &args);
    // Counted from the registers in use: with base 3 and two arguments, freereg is 6 and nparams
    // is 6 - 4 = 2. An object placed by luaK_self is counted too.
    nparams = fs->freereg - (base + 1);
  }
  // Counts are stored plus one, so LUA_MULTRET (-1) becomes 0. The 2 asks for one result until
  // luaK_setcallreturns changes it.
  init_exp(f, VCALL, luaK_codeABC(fs, OP_CALL, base, nparams + 1, 2));
  luaK_fixline(fs, line);
  // The call replaces the function and its arguments with one result, in the function's old
  // register.
  fs->freereg = base + 1;
}

// ---- Expressions ----

static void prefixexp(LexState* ls, expdesc* v) {
  switch (ls->t.token) {
    case TK_NAME:
      singlevar(ls, v, 1);
      return;
    case '(': {
      int line = ls->linenumber;
      next(ls);
      expr(ls, v);
      check_match(ls, ')', '(', line);
      // Turns the inner expression into a plain value, so "(f())" gives exactly one result and a
      // parenthesised variable cannot be assigned to.
      luaK_dischargevars(ls->fs, v);
      return;
    }
    default:
      luaX_syntaxerror(ls, "unexpected symbol");
  }
}

// Parses a variable or parenthesised expression followed by any chain of indexing and calls, such
// as "a.b[c]:d(e)". v always describes the chain so far and becomes the table or function of the
// next link.
static void primaryexp(LexState* ls, expdesc* v) {
  FuncState* fs = ls->fs;
  prefixexp(ls, v);
  for (;;) {
    switch (ls->t.token) {
      case '.':
        field(ls, v);
        break;
      case '[': {
        expdesc key;
        luaK_exp2anyreg(fs, v);
        yindex(ls, &key);
        luaK_indexed(fs, v, &key);
        break;
      }
      case ':': {
        expdesc key;
        next(ls);
        checkname(ls, &key);
        luaK_self(fs, v, &key);
        funcargs(ls, v);
        break;
      }
      case '(':
      case TK_STRING:
      case TK_WSTRING:
      case '{':
        luaK_exp2nextreg(fs, v);
        funcargs(ls, v);
        break;
      default:
        return;
    }
  }
}

static void simpleexp(LexState* ls, expdesc* v) {
  switch (ls->t.token) {
    case TK_NUMBER:
      init_exp(v, VK, luaK_numberK(ls->fs, ls->t.seminfo.r));
      next(ls);
      break;
    case TK_STRING:
      codestring(ls, v, ls->t.seminfo.ts);
      next(ls);
      break;
    case TK_WSTRING:
      init_exp(v, VK, luaK_wstringK(ls->fs, ls->t.seminfo.ts));
      next(ls);
      break;
    case TK_NIL:
      init_exp(v, VNIL, 0);
      next(ls);
      break;
    case TK_TRUE:
      init_exp(v, VTRUE, 0);
      next(ls);
      break;
    case TK_FALSE:
      init_exp(v, VFALSE, 0);
      next(ls);
      break;
    case '{':
      constructor(ls, v);
      break;
    case TK_FUNCTION:
      next(ls);
      body(ls, v, 0, ls->linenumber);
      break;
    default:
      primaryexp(ls, v);
      break;
  }
}

static UnOpr getunopr(int op) {
  switch (op) {
    case TK_NOT:
      return OPR_NOT;
    case '-':
      return OPR_MINUS;
    default:
      return OPR_NOUNOPR;
  }
}

static BinOpr getbinopr(int op) {
  switch (op) {
    case '+': return OPR_ADD;
    case '-': return OPR_SUB;
    case '*': return OPR_MULT;
    case '/': return OPR_DIV;
    case '&': return OPR_BAND;
    case '|': return OPR_BOR;
    case TK_SHL: return OPR_SHL;
    case TK_SHR: return OPR_SHR;
    case '^': return OPR_POW;
    case TK_CONCAT: return OPR_CONCAT;
    case TK_NE: return OPR_NE;
    case TK_EQ: return OPR_EQ;
    case '<': return OPR_LT;
    case TK_LE: return OPR_LE;
    case '>': return OPR_GT;
    case TK_GE: return OPR_GE;
    case TK_AND: return OPR_AND;
    case TK_OR: return OPR_OR;
    default: return OPR_NOBINOPR;
  }
}

// Binding strength on each side, indexed by BinOpr, so the rows must stay in the order of that
// enum. A right value below the left one makes the operator right associative, as for "^" and
// "..".
static const struct {
  lu_byte left;
  lu_byte right;
} priority[] = {
    {6, 6},  {6, 6}, {7, 7}, {7, 7},          // + - * /
    {8, 8},  {8, 8}, {8, 8}, {8, 8},          // & | << >>
    {10, 9}, {5, 4},                          // ^ ..
    {3, 3},  {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3},  // comparisons
    {2, 2},  {1, 1}                           // and or
};

// Above "*" but below the left side of "^", so "-x^2" means -(x^2). It equals the bitwise level,
// so "-a & b" means (-a) & b.
#define UNARY_PRIORITY 8

// Reads an operand, then takes operators while their left priority exceeds limit, and returns the
// first operator it did not take. In "a - b - c" the right side runs with limit 6 and the second
// minus (6) is not above it, so the result groups to the left. In "a ^ b ^ c" the limit is 9 and
// the second "^" (10) is taken, so it groups to the right.
static BinOpr subexpr(LexState* ls, expdesc* v, int limit) {
  enterlevel(ls);
  UnOpr uop = getunopr(ls->t.token);
  if (uop != OPR_NOUNOPR) {
    next(ls);
    subexpr(ls, v, UNARY_PRIORITY);
    luaK_prefix(ls->fs, uop, v);
  } else {
    simpleexp(ls, v);
  }
  BinOpr op = getbinopr(ls->t.token);
  while (op != OPR_NOBINOPR && cast(int, priority[op].left) > limit) {
    expdesc v2;
    next(ls);
    // The left operand must be settled before the right one is parsed, as that emits code of its
    // own; for "and" and "or" the skipping jump belongs here too.
    luaK_infix(ls->fs, op, v);
    BinOpr nextop = subexpr(ls, &v2, cast(int, priority[op].right));
    luaK_posfix(ls->fs, op, v, &v2);
    op = nextop;
  }
  leavelevel(ls);
  return op;
}

static void expr(LexState* ls, expdesc* v) { subexpr(ls, v, -1); }

// ---- Statements ----

static int block_follow(int token) {
  switch (token) {
    case TK_ELSE:
    case TK_ELSEIF:
    case TK_END:
    case TK_UNTIL:
    case TK_EOS:
      return 1;
    default:
      return 0;
  }
}

static void block(LexState* ls) {
  FuncState* fs = ls->fs;
  BlockCnt bl;
  enterblock(fs, &bl, 0);
  chunk(ls);
  leaveblock(fs);
}

// One target of a multiple assignment. The records sit in successive frames of assignment and link
// back towards the first target.
struct LHS_assign {
  LHS_assign* prev;
  expdesc v;
};

// A local assigned in a multiple assignment may index an earlier target: copy it first.
static void check_conflict(LexState* ls, LHS_assign* lh, expdesc* v) {
  FuncState* fs = ls->fs;
  int extra = fs->freereg;
  int conflict = 0;
  for (; lh; lh = lh->prev) {
    if (lh->v.k == VINDEXED) {
      if (lh->v.info == v->info) {
        conflict = 1;
        lh->v.info = extra;
      }
      if (lh->v.aux == v->info) {
        conflict = 1;
        lh->v.aux = extra;
      }
    }
  }
  if (conflict) {
    luaK_codeABC(fs, OP_MOVE, fs->freereg, v->info, 0);
    luaK_reserveregs(fs, 1);
  }
}

// Recurses once per target, so all targets are read before the values, then stores on the way
// back.
static void assignment(LexState* ls, LHS_assign* lh, int nvars) {
  expdesc e;
  check_condition(ls, VLOCAL <= lh->v.k && lh->v.k <= VINDEXED, "syntax error");
  if (testnext(ls, ',')) {
    LHS_assign nv;
    nv.prev = lh;
    primaryexp(ls, &nv.v);
    if (nv.v.k == VLOCAL) check_conflict(ls, lh, &nv.v);
    enterlevel(ls);
    assignment(ls, &nv, nvars + 1);
    leavelevel(ls);
  } else {
    check(ls, '=');
    int nexps = explist1(ls, &e);
    if (nexps != nvars) {
      adjust_assign(ls, nvars, nexps, &e);
      // With surplus values, the extra registers are dropped so that the last wanted value is on
      // top.
      if (nexps > nvars) ls->fs->freereg -= nexps - nvars;
    } else {
      luaK_setcallreturns(ls->fs, &e, 1);
      // When the counts match, the last value goes straight to the last target without passing
      // through a new register.
      luaK_storevar(ls->fs, &lh->v, &e);
      return;
    }
  }
  // Each remaining target takes the value on top of the registers. luaK_storevar then frees it,
  // which exposes the value for the target before.
  init_exp(&e, VNONRELOC, ls->fs->freereg - 1);
  luaK_storevar(ls->fs, &lh->v, &e);
}

// Compiles a condition that falls through when true; v->f is left holding the jumps to take when
// false, and the caller must patch them. nil is folded into false since both fail a test.
static void cond(LexState* ls, expdesc* v) {
  expr(ls, v);
  if (v->k == VNIL) v->k = VFALSE;
  luaK_goiftrue(ls->fs, v);
  luaK_patchtohere(ls->fs, v->t);
}

// The condition is coded after the body, saving one jump per iteration.
static void whilestat(LexState* ls, int line) {
  Instruction codeexp[MAXEXPWHILE + EXTRAEXP];
  FuncState* fs = ls->fs;
  expdesc v;
  BlockCnt bl;
  next(ls);
  // The first iteration jumps over the body to the condition.
  int whileinit = luaK_jump(fs);
  int expinit = luaK_getlabel(fs);
  expr(ls, &v);
  if (v.k == VK) v.k = VTRUE;
  int lineexp = ls->linenumber;
  luaK_goiffalse(fs, &v);
  // Jumps pending for the end of the condition would otherwise attach to the first instruction of
  // the body, so they join the false list.
  luaK_concat(fs, &v.f, fs->jpc);
  fs->jpc = NO_JUMP;
  int sizeexp = fs->pc - expinit;
  // Checked before the copy so that the code fits in codeexp.
  if (sizeexp > MAXEXPWHILE) luaX_syntaxerror(ls, "`while' condition too complex");
  for (int i = 0; i < sizeexp; i++) codeexp[i] = fs->f->code[expinit + i];
  // Rewinding makes the body overwrite the condition's code.
  fs->pc = expinit;
  enterblock(fs, &bl, 1);
  check(ls, TK_DO);
  int blockinit = luaK_getlabel(fs);
  block(ls);
  luaK_patchtohere(fs, whileinit);
  // "continue" goes to the condition, which is emitted next.
  luaK_patchtohere(fs, bl.continuelist);
  // The jump lists hold instruction positions and must move with the code. If the condition began
  // at 5 and is now placed at 20, a jump at 6 becomes 21. Jumps inside the copied code are
  // relative and need no change.
  if (v.t != NO_JUMP) v.t += fs->pc - expinit;
  if (v.f != NO_JUMP) v.f += fs->pc - expinit;
  for (int i = 0; i < sizeexp; i++) luaK_code(fs, codeexp[i], lineexp);
  check_match(ls, TK_END, TK_WHILE, line);
  leaveblock(fs);
  // A true condition goes back to the body; a false one leaves the loop.
  luaK_patchlist(fs, v.t, blockinit);
  luaK_patchtohere(fs, v.f);
}

// The body's block is closed before the condition is parsed, so its locals are not visible after
// "until". "continue" lands on the condition, and a false condition jumps back to the start.
static void repeatstat(LexState* ls, int line) {
  FuncState* fs = ls->fs;
  int repeat_init = luaK_getlabel(fs);
  expdesc v;
  BlockCnt bl;
  enterblock(fs, &bl, 1);
  next(ls);
  block(ls);
  luaK_patchtohere(fs, bl.continuelist);
  check_match(ls, TK_UNTIL, TK_REPEAT, line);
  cond(ls, &v);
  luaK_patchlist(fs, v.f, repeat_init);
  leaveblock(fs);
}

static int exp1(LexState* ls) {
  expdesc e;
  expr(ls, &e);
  int k = e.k;
  luaK_exp2nextreg(ls->fs, &e);
  return k;
}

// Shared end of both kinds of "for". The caller must have emitted the entry jump as its last
// instruction, since prep - 1 is taken to be that jump and is pointed at the loop instruction
// after the body.
static void forbody(LexState* ls, int base, int line, int nvars, int isnum) {
  BlockCnt bl;
  FuncState* fs = ls->fs;
  adjustlocalvars(ls, nvars);
  check(ls, TK_DO);
  enterblock(fs, &bl, 1);
  int prep = luaK_getlabel(fs);
  block(ls);
  luaK_patchtohere(fs, prep - 1);
  // "continue" lands on the loop instruction, so the loop still advances.
  luaK_patchtohere(fs, bl.continuelist);
  // OP_TFORLOOP gets the number of names after the first: "for k, v in" has nvars 4, counting
  // generator and state, and so passes 1.
  int endfor = isnum ? luaK_codeAsBx(fs, OP_FORLOOP, base, NO_JUMP)
                     : luaK_codeABC(fs, OP_TFORLOOP, base, 0, nvars - 3);
  luaK_fixline(fs, line);
  luaK_patchlist(fs, isnum ? endfor : luaK_jump(fs), prep);
  leaveblock(fs);
}

// Lays out index, limit and step in three consecutive registers from base; the user's variable is
// the index itself.
static void fornum(LexState* ls, TString* varname, int line) {
  FuncState* fs = ls->fs;
  int base = fs->freereg;
  new_localvar(ls, varname, 0);
  new_localvarstr(ls, "(for limit)", 1);
  new_localvarstr(ls, "(for step)", 2);
  check(ls, '=');
  exp1(ls);
  check(ls, ',');
  exp1(ls);
  if (testnext(ls, ',')) {
    exp1(ls);
  } else {
    luaK_codeABx(fs, OP_LOADK, fs->freereg, cast(unsigned int, luaK_numberK(fs, 1)));
    luaK_reserveregs(fs, 1);
  }
  // The step is subtracted once beforehand because OP_FORLOOP adds it before testing. "for i = 1,
  // 10" starts from 0, and the first pass brings it to 1.
  luaK_codeABC(fs, OP_SUB, fs->freereg - 3, fs->freereg - 3, fs->freereg - 1);
  luaK_jump(fs);
  forbody(ls, base, line, 3, 1);
}

// Two hidden locals, generator and state, come before the user's names, and the expression list is
// adjusted to fill all of them.
static void forlist(LexState* ls, TString* indexname) {
  FuncState* fs = ls->fs;
  expdesc e;
  int nvars = 0;
  int base = fs->freereg;
  new_localvarstr(ls, "(for generator)", nvars++);
  new_localvarstr(ls, "(for state)", nvars++);
  new_localvar(ls, indexname, nvars++);
  while (testnext(ls, ',')) new_localvar(ls, str_checkname(ls), nvars++);
  check(ls, TK_IN);
  int line = ls->linenumber;
  adjust_assign(ls, nvars, explist1(ls, &e), &e);
  // Room for calling the generator: the function and its two arguments.
  luaK_checkstack(fs, 3);
  luaK_codeAsBx(fs, OP_TFORPREP, base, NO_JUMP);
  forbody(ls, base, line, nvars, 0);
}

static void forstat(LexState* ls, int line) {
  FuncState* fs = ls->fs;
  BlockCnt bl;
  // This outer block owns the loop variables, while forbody opens the breakable one inside it. The
  // variables thus last through every iteration and end with the loop.
  enterblock(fs, &bl, 0);
  next(ls);
  TString* varname = str_checkname(ls);
  switch (ls->t.token) {
    case '=':
      fornum(ls, varname, line);
      break;
    case ',':
    case TK_IN:
      forlist(ls, varname);
      break;
    default:
      luaX_syntaxerror(ls, "`=' or `in' expected");
  }
  check_match(ls, TK_END, TK_FOR, line);
  leaveblock(fs);
}

static void test_then_block(LexState* ls, expdesc* v) {
  next(ls);
  cond(ls, v);
  check(ls, TK_THEN);
  block(ls);
}

// Each branch that is followed by another ends with a jump collected in escapelist, and the false
// jumps of its condition go to the next branch. Without "else", the last false list joins
// escapelist, so all of them meet after the statement.
static void ifstat(LexState* ls, int line) {
  FuncState* fs = ls->fs;
  expdesc v;
  int escapelist = NO_JUMP;
  test_then_block(ls, &v);
  while (ls->t.token == TK_ELSEIF) {
    luaK_concat(fs, &escapelist, luaK_jump(fs));
    luaK_patchtohere(fs, v.f);
    test_then_block(ls, &v);
  }
  if (ls->t.token == TK_ELSE) {
    luaK_concat(fs, &escapelist, luaK_jump(fs));
    luaK_patchtohere(fs, v.f);
    next(ls);
    block(ls);
  } else {
    luaK_concat(fs, &escapelist, v.f);
  }
  luaK_patchtohere(fs, escapelist);
  check_match(ls, TK_END, TK_IF, line);
}

static void localfunc(LexState* ls) {
  expdesc v, b;
  FuncState* fs = ls->fs;
  new_localvar(ls, str_checkname(ls), 0);
  init_exp(&v, VLOCAL, fs->freereg);
  luaK_reserveregs(fs, 1);
  // Activated before the body is compiled, so the function can call itself by name; localstat
  // activates its names only after the values.
  adjustlocalvars(ls, 1);
  body(ls, &b, 0, ls->linenumber);
  luaK_storevar(fs, &v, &b);
  // The debug range is moved to start here, because the register holds no function until the store
  // is done.
  getlocvar(fs, fs->nactvar - 1).startpc = fs->pc;
}

static void localstat(LexState* ls) {
  int nvars = 0;
  int nexps;
  expdesc e;
  do {
    new_localvar(ls, str_checkname(ls), nvars++);
  } while (testnext(ls, ','));
  if (testnext(ls, '=')) {
    nexps = explist1(ls, &e);
  } else {
    e.k = VVOID;
    nexps = 0;
  }
  adjust_assign(ls, nvars, nexps, &e);
  // Activation comes last, so the initial values cannot refer to the new names.
  adjustlocalvars(ls, nvars);
}

// Parses "a.b.c" or "a.b:c" into an assignable target and returns 1 for the colon form, which
// makes body add "self".
static int funcname(LexState* ls, expdesc* v) {
  int needself = 0;
  singlevar(ls, v, 1);
  while (ls->t.token == '.') field(ls, v);
  if (ls->t.token == ':') {
    needself = 1;
    field(ls, v);
  }
  return needself;
}

static void funcstat(LexState* ls, int line) {
  expdesc v, b;
  next(ls);
  int needself = funcname(ls, &v);
  body(ls, &b, needself, line);
  luaK_storevar(ls->fs, &v, &b);
  // The store is charged to the line of the definition rather than to that of "end".
  luaK_fixline(ls->fs, line);
}

// An expression statement is either a call, whose results are discarded, or the first target of an
// assignment.
static void exprstat(LexState* ls) {
  FuncState* fs = ls->fs;
  LHS_assign v;
  primaryexp(ls, &v.v);
  if (v.v.k == VCALL) {
    luaK_setcallreturns(fs, &v.v, 0);
  } else {
    v.prev = nullptr;
    assignment(ls, &v, 1);
  }
}

static void retstat(LexState* ls) {
  FuncState* fs = ls->fs;
  expdesc e;
  int first, nret;
  next(ls);
  if (block_follow(ls->t.token) || ls->t.token == ';') {
    first = nret = 0;
  } else {
    nret = explist1(ls, &e);
    if (e.k == VCALL) {
      luaK_setcallreturns(fs, &e, LUA_MULTRET);
      // Only a call that is the sole returned value can reuse the frame; in "return 1, f()" the
      // other values must be kept.
      if (nret == 1) SET_OPCODE(getcode(fs, &e), OP_TAILCALL);
      first = fs->nactvar;
      nret = LUA_MULTRET;
    } else if (nret == 1) {
      // A single value can be returned from where it already is, so returning a local needs no
      // copy.
      first = luaK_exp2anyreg(fs, &e);
    } else {
      luaK_exp2nextreg(fs, &e);
      // Several values must be consecutive. Temporaries start right above the active locals, so
      // the first value is at nactvar.
      first = fs->nactvar;
    }
  }
  luaK_codeABC(fs, OP_RETURN, first, nret + 1, 0);
}

// "break" or "continue" with an optional loop count: finds the target loop and closes
// the captured locals of every block left on the way.
static void loopexit(LexState* ls, bool isbreak) {
  FuncState* fs = ls->fs;
  next(ls);
  int count = 1;
  if (ls->t.token == TK_NUMBER) {
    lua_Number n = ls->t.seminfo.r;
    if (n != std::floor(n)) luaX_syntaxerror(ls, "loop block number must be integer");
    // The range test precedes the conversion to int. "break 2" leaves two loops, and a plain
    // "break" counts as 1.
    if (n < 1 || n > MAXLOOPCOUNT) luaX_syntaxerror(ls, "loop block number out of range");
    count = cast(int, n);
    next(ls);
  }
  BlockCnt* bl = fs->bl;
  int upval = 0;
  for (;;) {
    // Only non-breakable blocks are tested for captures, because breakable ones hold no locals
    // directly: loop bodies open a block of their own, and "for" variables belong to the block of
    // forstat.
    while (bl && !bl->isbreakable) {
      upval |= bl->upval;
      bl = bl->previous;
    }
    if (!bl) luaX_syntaxerror(ls, isbreak ? "no loop to break" : "no loop to continue");
    if (--count == 0) break;
    bl = bl->previous;
  }
  if (upval) luaK_codeABC(fs, OP_CLOSE, bl->nactvar, 0, 0);
  luaK_concat(fs, isbreak ? &bl->breaklist : &bl->continuelist, luaK_jump(fs));
}

// Compiles one statement and returns 1 if it must be the last of its chunk, as with return, break
// and continue. The line is saved first so that a missing "end" can be reported against the
// opening keyword.
static int statement(LexState* ls) {
  int line = ls->linenumber;
  switch (ls->t.token) {
    case TK_IF:
      ifstat(ls, line);
      return 0;
    case TK_WHILE:
      whilestat(ls, line);
      return 0;
    case TK_DO:
      next(ls);
      block(ls);
      check_match(ls, TK_END, TK_DO, line);
      return 0;
    case TK_FOR:
      forstat(ls, line);
      return 0;
    case TK_REPEAT:
      repeatstat(ls, line);
      return 0;
    case TK_FUNCTION:
      funcstat(ls, line);
      return 0;
    case TK_LOCAL:
      next(ls);
      if (testnext(ls, TK_FUNCTION)) {
        localfunc(ls);
      } else {
        localstat(ls);
      }
      return 0;
    case TK_RETURN:
      retstat(ls);
      return 1;
    case TK_BREAK:
      loopexit(ls, true);
      return 1;
    case TK_CONTINUE:
      loopexit(ls, false);
      return 1;
    default:
      exprstat(ls);
      return 0;
  }
}

// Compiles statements until a token that ends a block, which is left for the caller to check. It
// opens no scope, so callers that need one go through block.
static void chunk(LexState* ls) {
  int islast = 0;
  enterlevel(ls);
  while (!islast && !block_follow(ls->t.token)) {
    islast = statement(ls);
    testnext(ls, ';');
    // No temporary outlives a statement, so the next one starts right above the active locals.
    ls->fs->freereg = ls->fs->nactvar;
  }
  leavelevel(ls);
}
