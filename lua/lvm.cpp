// The virtual machine: conversions, indexing, comparison, concatenation and the opcode loop.
#include "lua/lvm.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lua/ldebug.h"
#include "lua/ldo.h"
#include "lua/lfunc.h"
#include "lua/lgc.h"
#include "lua/lopcodes.h"
#include "lua/lstate.h"
#include "lua/lstring.h"
#include "lua/ltable.h"
#include "lua/ltm.h"

// Longest concatenation in bytes or units.
#define MAXCONCAT 4294967293u
// Largest array part a NEWTABLE may ask for.
#define MAXNEWARRAY (1 << 24)

// Runs script functions and supplies the slower operations that their instructions fall back on.
// luaV_execute keeps the frame's code position, stack base and constants in local variables and
// handles the common cases inline; the rest goes to helpers that convert operands, walk handler
// chains or call metamethods. Such helpers may raise an error or move the stack, so the position
// is saved before them and the base reloaded after them. A call from script to script stays inside
// the same loop, and the CI_INLOOP mark on a frame tells OP_RETURN whether to go on there or
// leave.
const TObject* luaV_tonumber(const TObject* obj, TObject* n) {
  lua_Number num;
  // A number comes back as the object itself and n stays untouched, so callers must read the
  // returned pointer unless they know that a conversion took place.
  if (ttisnumber(obj)) return obj;
  if (ttisstring(obj) && luaO_str2d(svalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  if (ttiswstring(obj) && luaO_wstr2d(wsvalue(obj), &num)) {
    setnvalue(n, num);
    return n;
  }
  return nullptr;
}

int luaV_tostring(lua_State* L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  int n = luaO_number2str(s, sizeof(s), nvalue(obj));
  // The number is replaced in its own stack slot, so the caller's operand has changed type
  // afterwards.
  setsvalue(obj, luaS_newlstr(L, s, cast(size_t, n)));
  return 1;
}

int luaV_towstring(lua_State* L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[32];
  int n = luaO_number2str(s, sizeof(s), nvalue(obj));
  lua_WChar units[32];
  // The step through unsigned char keeps a byte above 127 from being sign-extended into a unit
  // such as 0xFFE9.
  for (int i = 0; i < n; i++) units[i] = cast(lua_WChar, cast(unsigned char, s[i]));
  setwsvalue(obj, luaS_newlwstr(L, units, cast(size_t, n)));
  return 1;
}

// Whether an upvalue at or above level is still open; the open list runs from the top down.
static inline bool hasopenupval(lua_State* L, StkId level) {
  return L->openupval != nullptr && static_cast<UpVal*>(L->openupval)->v >= level;
}

// Whether a call of func can open its frame at once: a script function with fixed parameters
// whose frame fits the frame array and the stack as they are.
static inline bool canopenframe(lua_State* L, StkId func) {
  if (!isLfunction(func)) return false;
  const Proto* p = lclosure(clvalue(func))->p;
  return !p->is_vararg && L->ci + 1 != L->end_ci && L->stack_last - L->top > p->maxstacksize;
}

// Sets the top for a call of func with b - 1 arguments, or with those up to the top when b is 0.
static inline void settopforcall(lua_State* L, StkId func, int b) {
  if (b != 0) {
    // With b = 3 the function is at func and its two arguments follow it, so the top is func + 3.
    L->top = func + b;
  } else if (L->top <= func) {
    L->top = func + 1;  // an open count that no open call set, in a loaded chunk
  }
}

// Sets the top above the b - 1 results at ra, or above those up to the top when b is 0.
static inline void settopforreturn(lua_State* L, StkId ra, int b) {
  if (b != 0) {
    L->top = ra + b - 1;
  } else if (L->top < ra) {
    L->top = ra;
  }
}

// Whether host function func can be called at once: the frame array and the stack have room.
static inline bool cancallhost(lua_State* L, StkId func) {
  return iscfunction(func) && L->ci + 1 != L->end_ci && L->stack_last - L->top > LUA_MINSTACK;
}

// A raw table lookup with the common key kinds tried inline.
static inline const TObject* rawlookup(Table* h, const TObject* key) {
  if (ttisstring(key)) return luaH_getstr(h, tsvalue(key));
  if (ttisnumber(key)) {
    const TObject* slot = luaH_arrayslot(h, nvalue(key));
    // Null says no more than that the array probe had no slot for this number; the general lookup
    // below still has to run.
    if (slot != nullptr) return slot;
  }
  return luaH_get(h, key);
}

// Calls f(p1, p2) and stores its first result in res.
static void callTMres(lua_State* L, StkId res, const TObject* f, const TObject* p1, const TObject* p2) {
  // The stack may move in luaD_checkstack or in the call, so the target is kept as an offset and
  // turned back into a pointer afterwards.
  ptrdiff_t result = savestack(L, res);
  // The handler and operands may themselves lie on the stack, so they are copied before it can
  // move.
  TObject fn = *f, a = *p1, b = *p2;
  luaD_checkstack(L, 3);
  setobj(L->top, &fn);
  setobj(L->top + 1, &a);
  setobj(L->top + 2, &b);
  L->top += 3;
  luaD_call(L, L->top - 3, 1);
  res = restorestack(L, result);
  L->top--;
  setobj(res, L->top);
}

// Calls f(p1, p2) and gives the truth of its first result.
static int callTMtest(lua_State* L, const TObject* f, const TObject* p1, const TObject* p2) {
  TObject fn = *f, a = *p1, b = *p2;
  luaD_checkstack(L, 3);
  setobj(L->top, &fn);
  setobj(L->top + 1, &a);
  setobj(L->top + 2, &b);
  L->top += 3;
  luaD_call(L, L->top - 3, 1);
  L->top--;
  // The result lies just above the lowered top, where it is still intact because nothing has been
  // pushed since.
  return !l_isfalse(L->top);
}

// Calls f(p1, p2, p3) for its effect and drops the results; luaV_settable runs a __newindex
// function this way.
static void callTM(lua_State* L, const TObject* f, const TObject* p1, const TObject* p2, const TObject* p3) {
  TObject fn = *f, a = *p1, b = *p2, c = *p3;
  luaD_checkstack(L, 4);
  setobj(L->top, &fn);
  setobj(L->top + 1, &a);
  setobj(L->top + 2, &b);
  setobj(L->top + 3, &c);
  L->top += 4;
  luaD_call(L, L->top - 4, 0);
}

// Answers a raw hit at once and leaves a miss, or a value that is no table, to luaV_finishget,
// which does not repeat the search of the first table.
void luaV_gettable(lua_State* L, const TObject* t, TObject* key, StkId val) {
  if (ttistable(t)) {
    const TObject* res = luaH_get(hvalue(t), key);
    if (!ttisnil(res)) {
      setobj(val, res);
      return;
    }
  }
  luaV_finishget(L, t, key, val);
}

// The first table, when t is one, has already been searched: the lookup starts at its __index.
void luaV_finishget(lua_State* L, const TObject* t, TObject* key, StkId val) {
  TObject handler;
  // Handlers can form a cycle, such as two tables that are each other's __index, so the walk is
  // cut off after a fixed number of steps.
  for (int loop = 0; loop <= MAXTAGLOOP; loop++) {
    const TObject* tm;
    if (ttistable(t)) {
      Table* h = hvalue(t);
      // The first round uses nil as the outcome of the search already made, which leads straight
      // to the handler; later tables in the chain are really searched.
      const TObject* res = loop == 0 ? &luaO_nilobject : rawlookup(h, key);
      if (!ttisnil(res) || (tm = fasttm(L, h->metatable, TM_INDEX)) == nullptr) {
        setobj(val, res);
        return;
      }
    } else {
      tm = luaT_gettmbyobj(L, t, TM_INDEX);
      if (ttisnil(tm)) {
        // Without an __index handler the metatable itself becomes the next table to search, so
        // methods stored directly in a userdata's metatable are found.
        Table* mt = luaT_getmetatable(L, t);
        if (mt == nullptr) luaG_typeerror(L, t, "index");
        sethvalue(&handler, mt);
        tm = &handler;
      }
    }
    if (ttisfunction(tm)) {
      // The function receives the object reached in the chain, which after the first step is no
      // longer the value that was indexed.
      callTMres(L, val, tm, t, key);
      return;
    }
    t = tm;  // no table changes while the chain is walked
  }
  luaG_runerror(L, "loop in gettable");
}

void luaV_settable(lua_State* L, const TObject* t, TObject* key, StkId val) {
  TObject handler;
  for (int loop = 0; loop <= MAXTAGLOOP; loop++) {
    const TObject* tm;
    if (ttistable(t)) {
      Table* h = hvalue(t);
      TObject* oldval = luaH_set(L, h, key);
      // A key that already has a value is overwritten without asking __newindex; the handler
      // counts just for keys whose value is nil.
      if (!ttisnil(oldval) || (tm = fasttm(L, h->metatable, TM_NEWINDEX)) == nullptr) {
        setobj(oldval, val);
        return;
      }
    } else if (ttisnil(tm = luaT_gettmbyobj(L, t, TM_NEWINDEX))) {
      luaG_typeerror(L, t, "index");
    }
    if (ttisfunction(tm)) {
      callTM(L, tm, t, key, val);
      return;
    }
    // The handler is copied because luaH_set may change a table in the next round, and tm points
    // into one.
    handler = *tm;
    t = &handler;
  }
  luaG_runerror(L, "loop in settable");
}

static int call_binTM(lua_State* L, const TObject* p1, const TObject* p2, StkId res, TMS event) {
  const TObject* tm = luaT_gettmbyobj(L, p1, event);
  // The left operand's handler wins and the right one is asked when the left has none. A handler
  // that is not a function gives 0, and the caller raises the error.
  if (ttisnil(tm)) tm = luaT_gettmbyobj(L, p2, event);
  if (!ttisfunction(tm)) return 0;
  callTMres(L, res, tm, p1, p2);
  return 1;
}

static const TObject* get_compTM(lua_State* L, Table* mt1, Table* mt2, TMS event) {
  const TObject* tm1 = fasttm(L, mt1, event);
  if (tm1 == nullptr) return nullptr;
  // Operands with one shared metatable need no second lookup. With two metatables both must hold
  // the same handler, or the operands count as having none.
  if (mt1 == mt2) return tm1;
  const TObject* tm2 = fasttm(L, mt2, event);
  if (tm2 == nullptr) return nullptr;
  return luaO_rawequalObj(tm1, tm2) ? tm1 : nullptr;
}

static int call_orderTM(lua_State* L, const TObject* p1, const TObject* p2, TMS event) {
  const TObject* tm1 = luaT_gettmbyobj(L, p1, event);
  // The value -1 means that there is no common handler, which keeps it apart from the 0 and 1 a
  // comparison can give.
  if (ttisnil(tm1)) return -1;
  const TObject* tm2 = luaT_gettmbyobj(L, p2, event);
  if (!luaO_rawequalObj(tm1, tm2)) return -1;
  return callTMtest(L, tm1, p1, p2);
}

// Locale-aware comparison that also handles embedded zero bytes.
static int luaV_strcmp(const TString* ls, const TString* rs) {
  const char* l = getstr(ls);
  size_t ll = ls->len;
  const char* r = getstr(rs);
  size_t lr = rs->len;
  for (;;) {
    int temp = strcoll(l, r);
    if (temp != 0) return temp;
    // strcoll stops at a zero byte. For "a\0b" and "a\0c" it finds "a" equal, len is 1, and the
    // next round compares "b" with "c" two bytes further on.
    size_t len = strlen(l);
    // The right string ends here: the two are equal if the left ends as well, otherwise the left
    // one is longer and therefore greater.
    if (len == lr) return (len == ll) ? 0 : 1;
    if (len == ll) return -1;
    len++;
    l += len;
    ll -= len;
    r += len;
    lr -= len;
  }
}

int luaV_lessthan(lua_State* L, const TObject* l, const TObject* r) {
  // Mixed types are not converted: 1 < "2" raises an error. Wide strings have no built-in order
  // and depend on a handler.
  if (ttype(l) != ttype(r)) luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) < nvalue(r);
  if (ttisstring(l)) return luaV_strcmp(tsvalue(l), tsvalue(r)) < 0;
  int res = call_orderTM(L, l, r, TM_LT);
  if (res != -1) return res;
  luaG_ordererror(L, l, r);
}

static int luaV_lessequal(lua_State* L, const TObject* l, const TObject* r) {
  if (ttype(l) != ttype(r)) luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return nvalue(l) <= nvalue(r);
  if (ttisstring(l)) return luaV_strcmp(tsvalue(l), tsvalue(r)) <= 0;
  int res = call_orderTM(L, l, r, TM_LE);
  if (res != -1) return res;
  // Without an __le handler, a <= b is answered as not (b < a), which is why the operands change
  // places and the result is negated.
  res = call_orderTM(L, r, l, TM_LT);
  if (res != -1) return !res;
  luaG_ordererror(L, l, r);
}

int luaV_equalval(lua_State* L, const TObject* t1, const TObject* t2) {
  const TObject* tm;
  // Both values must have the same type, which luaV_execute tests first, because t2 is read here
  // by the type of t1.
  switch (ttype(t1)) {
    case LUA_TNIL:
      return 1;
    case LUA_TNUMBER:
      return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN:
      return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA:
      return pvalue(t1) == pvalue(t2);
    case LUA_TUSERDATA:
      if (uvalue(t1) == uvalue(t2)) return 1;
      tm = get_compTM(L, uvalue(t1)->metatable, uvalue(t2)->metatable, TM_EQ);
      break;
    case LUA_TTABLE:
      if (hvalue(t1) == hvalue(t2)) return 1;
      tm = get_compTM(L, hvalue(t1)->metatable, hvalue(t2)->metatable, TM_EQ);
      break;
    default:
      // Strings of both kinds, functions and threads are equal when they are the same object.
      return gcvalue(t1) == gcvalue(t2);
  }
  if (tm == nullptr) return 0;
  return callTMtest(L, tm, t1, t2);
}

// Converts a concatenation operand to the string kind of the pass.
static bool tostringkind(lua_State* L, StkId o, bool wide) {
  // Numbers are the one kind converted. A narrow string in a wide pass gives false, which sends
  // luaV_concat to the __concat handler.
  if (wide) return ttiswstring(o) || luaV_towstring(L, o);
  return ttisstring(o) || luaV_tostring(L, o);
}

// A narrow operand taken as it is: a string, or a number written out as tostring would.
static inline bool isnarrowtext(const TObject* o) { return ttisstring(o) || ttisnumber(o); }

// Room for a number written out, its terminator included.
#define NUMBERTEXT 32

// Writes a narrow operand's text at out and gives its length; a number takes NUMBERTEXT bytes.
static size_t writetext(const TObject* o, char* out) {
  if (ttisnumber(o)) return cast(size_t, luaO_number2str(out, NUMBERTEXT, nvalue(o)));
  memcpy(out, svalue(o), tsvalue(o)->len);
  return tsvalue(o)->len;
}

// Gives an upper bound, with NUMBERTEXT bytes for each number: "a" and 5 ask for 33 bytes although
// their text takes 2. The operands must be strings or numbers.
static lu_mem textroom(StkId top, int n) {
  lu_mem room = 0;
  for (int i = n; i > 0; i--) room += ttisnumber(top - i) ? NUMBERTEXT : tsvalue(top - i)->len;
  return room;
}

// Joins the n narrow operands below top into one string at top - n. Numbers are written straight
// into the buffer, without a string of their own, unless the text comes near the longest one.
static void joinnarrow(lua_State* L, StkId top, int n) {
  lu_mem room = textroom(top, n);
  if (room > MAXCONCAT) {
    // The generous estimate for numbers may be what went over the limit, so they become strings
    // and the exact lengths are added up again.
    for (int i = n; i > 0; i--) luaV_tostring(L, top - i);
    room = textroom(top, n);
    if (room > MAXCONCAT) luaG_runerror(L, "string size overflow");
  }
  char* buffer = luaZ_openspace(L, &G(L)->buff, room);
  size_t pos = 0;
  for (int i = n; i > 0; i--) pos += writetext(top - i, buffer + pos);
  setsvalue(top - n, luaS_newlstr(L, buffer, pos));
}

// Joins the n wide operands below top into one string at top - n. The length tl counts units, so
// sizes and positions are scaled to bytes.
static void joinwide(lua_State* L, StkId top, int n, lu_mem tl) {
  char* buffer = luaZ_openspace(L, &G(L)->buff, tl * sizeof(lua_WChar));
  size_t pos = 0;
  for (int i = n; i > 0; i--) {
    size_t l = tsvalue(top - i)->len;
    memcpy(buffer + pos * sizeof(lua_WChar), wsvalue(top - i), l * sizeof(lua_WChar));
    pos += l;
  }
  setwsvalue(top - n, luaS_newlwstr(L, reinterpret_cast<const lua_WChar*>(buffer), pos));
}

// Joins the total operands that end at base + last, working from the right and leaving the result
// in the lowest of their slots. Positions are kept relative to L->base because a handler may move
// the stack between rounds.
void luaV_concat(lua_State* L, int total, int last) {
  bool wide = false;
  // The rightmost string decides the kind for the whole run: 1 .. 2 followed by a wide string is
  // joined wide, while numbers alone are joined narrow.
  for (int i = 0; i < total; i++) {
    StkId o = L->base + last - i;
    if (ttisstring(o)) break;
    if (ttiswstring(o)) {
      wide = true;
      break;
    }
  }
  do {
    StkId top = L->base + last + 1;
    int n = 2;
    if (!wide && isnarrowtext(top - 2) && isnarrowtext(top - 1)) {
      while (n < total && isnarrowtext(top - n - 1)) n++;
      joinnarrow(L, top, n);
    } else if (!tostringkind(L, top - 2, wide) || !tostringkind(L, top - 1, wide)) {
      // A handler joins just the two rightmost operands and puts its result in the left one's
      // slot, so n stays 2.
      if (!call_binTM(L, top - 2, top - 1, top - 2, TM_CONCAT)) luaG_concaterror(L, top - 2, top - 1);
    } else if (tsvalue(top - 1)->len > 0) {
      lu_mem tl = cast(lu_mem, tsvalue(top - 1)->len) + cast(lu_mem, tsvalue(top - 2)->len);
      while (n < total && tostringkind(L, top - n - 1, wide)) {
        tl += tsvalue(top - n - 1)->len;
        n++;
      }
      if (tl > MAXCONCAT) luaG_runerror(L, "string size overflow");
      joinwide(L, top, n, tl);
    }
    // The n operands have become one. Out of four with n = 3 two remain, and the last of them lies
    // two slots lower.
    total -= n - 1;
    last -= n - 1;
  } while (total > 1);
}

// Takes the arithmetic that is not done inline: strings that read as numbers are converted first,
// and a handler is asked when either operand cannot be.
static void Arith(lua_State* L, StkId ra, const TObject* rb, const TObject* rc, TMS op) {
  TObject tempb, tempc;
  const TObject *b, *c;
  if ((b = luaV_tonumber(rb, &tempb)) != nullptr && (c = luaV_tonumber(rc, &tempc)) != nullptr) {
    switch (op) {
      case TM_ADD:
        setnvalue(ra, nvalue(b) + nvalue(c));
        break;
      case TM_SUB:
        setnvalue(ra, nvalue(b) - nvalue(c));
        break;
      case TM_MUL:
        setnvalue(ra, nvalue(b) * nvalue(c));
        break;
      case TM_DIV:
        setnvalue(ra, nvalue(b) / nvalue(c));
        break;
      default: {
        // The power operator has no built-in arithmetic here; it calls the function stored as
        // __pow in the thread's global table.
        const TObject* f = luaH_getstr(hvalue(gt(L)), G(L)->tmname[TM_POW]);
        if (!ttisfunction(f)) luaG_runerror(L, "`__pow' (`^' operator) is not a function");
        TObject nb = *b, nc = *c;
        callTMres(L, ra, f, &nb, &nc);
        break;
      }
    }
  } else if (!call_binTM(L, rb, rc, ra, op)) {
    luaG_aritherror(L, rb, rc);
  }
}

// Unsigned 32-bit operand of a bitwise operator: truncated, then clamped.
static lu_int32 tobits(lua_Number n) {
  // The limits are tested before the cast, since converting a double outside the target's range is
  // undefined: -1 gives 0, 3.9 gives 3.
  if (std::isnan(n)) return 2147483648u;
  if (n <= 0) return 0;
  if (n >= 4294967296.0) return 4294967295u;
  return cast(lu_int32, n);
}

static lu_int32 bitwise(OpCode op, lu_int32 a, lu_int32 b) {
  switch (op) {
    case OP_BAND:
      return a & b;
    case OP_BOR:
      return a | b;
    case OP_SHL:
      // The count wraps at 32, as a shift by the full width or more is undefined: shifting by 33
      // shifts by 1.
      return a << (b % 32);
    case OP_SHR:
      return a >> (b % 32);
    default:
      return a ^ b;
  }
}

// Operands are taken as byte offsets, the field shifted straight to its scaled place.
static_assert(sizeof(TObject) == 16, "operand offsets scale by 16");
// Shifting by four bits less than the field's position leaves its value times 16: a field of 3
// gives 48, the byte offset of the third slot after the start.
#define ARGOFFSET(i, pos, size) (((i) >> ((pos) - 4)) & (MASK1(size, 0) << 4))
#define SLOT(p, offset) (reinterpret_cast<TObject*>(reinterpret_cast<char*>(p) + (offset)))
// The frame or the constants, picked before the offset is added: a move on a flag, no branch.
#define RKOFFSET(offset) \
  reinterpret_cast<TObject*>( \
      ((offset) < MAXSTACK * 16 ? reinterpret_cast<uintptr_t>(base) : reinterpret_cast<uintptr_t>(k) - MAXSTACK * 16) + \
      (offset))

#define RA(i) (base + GETARG_A(i))
#define RB(i) SLOT(base, ARGOFFSET(i, POS_B, SIZE_B))
#define RC(i) SLOT(base, ARGOFFSET(i, POS_C, SIZE_C))
// Operand values below MAXSTACK name registers and the others constants: MAXSTACK + 2 is k[2].
#define RKB(i) RKOFFSET(ARGOFFSET(i, POS_B, SIZE_B))
#define RKC(i) RKOFFSET(ARGOFFSET(i, POS_C, SIZE_C))
#define KBx(i) SLOT(k, ARGOFFSET(i, POS_Bx, SIZE_Bx))

#define dojump(pc, n) ((pc) += (n))
// A test is followed by its jump: taken when the outcome matches A, else skipped.
#define testjump(res) \
  { \
    if ((res) != GETARG_A(i)) { \
      pc++; \
    } else { \
      dojump(pc, GETARG_sBx(*pc) + 1); \
    } \
  }
// Everything that may raise, call or move the stack goes through here.
#define Protect(x) \
  { L->ci->savedpc = pc; x; base = L->base; }

#define arith_op(op, tm) \
  { \
    TObject* rb = RKB(i); \
    TObject* rc = RKC(i); \
    if (__builtin_expect(ttisnumber(rb) && ttisnumber(rc), 1)) { \
      setnvalue(ra, nvalue(rb) op nvalue(rc)); \
    } else { \
      Protect(Arith(L, ra, rb, rc, tm)); \
    } \
    vmbreak; \
  }

// With A = 0 the jump is taken on the negated comparison, not on the opposite operator. The two
// differ for NaN, where both a < b and a >= b are false.
#define order_op(op, compare) \
  { \
    TObject* rb = RKB(i); \
    TObject* rc = RKC(i); \
    if (__builtin_expect(ttisnumber(rb) && ttisnumber(rc), 1)) { \
      bool taken = GETARG_A(i) ? nvalue(rb) op nvalue(rc) : !(nvalue(rb) op nvalue(rc)); \
      if (taken) { \
        dojump(pc, GETARG_sBx(*pc) + 1); \
      } else { \
        pc++; \
      } \
      vmbreak; \
    } \
    int res; \
    Protect(res = compare(L, rb, rc)); \
    testjump(res); \
    vmbreak; \
  }

// Each handler ends by jumping to the next instruction's handler; loaded code is checked, so
// every opcode has one.
#define vmcase(op) \
  label_##op: \
  ra = RA(i);
// The position has already moved past the instruction when its handler runs, so jump distances
// count from the following one and a saved pc names the place to resume.
#define vmbreak \
  { \
    i = *pc++; \
    goto* dispatch[i & 0xff]; \
  }
static_assert(SIZE_OP == 6 && NUM_OPCODES <= 64, "the dispatch table repeats every 64 entries");
// The place in this list is the opcode's number. The assertions in luaV_execute compare just the
// counts, so two swapped entries would go unnoticed.
#define OPCODE_HANDLERS \
      &&label_OP_MOVE, \
      &&label_OP_LOADK, \
      &&label_OP_LOADBOOL, \
      &&label_OP_LOADNIL, \
      &&label_OP_GETUPVAL, \
      &&label_OP_GETGLOBAL, \
      &&label_OP_GETTABLE, \
      &&label_OP_SETGLOBAL, \
      &&label_OP_SETUPVAL, \
      &&label_OP_SETTABLE, \
      &&label_OP_NEWTABLE, \
      &&label_OP_SELF, \
      &&label_OP_ADD, \
      &&label_OP_SUB, \
      &&label_OP_MUL, \
      &&label_OP_DIV, \
      &&label_OP_BAND, \
      &&label_OP_BOR, \
      &&label_OP_SHL, \
      &&label_OP_SHR, \
      &&label_OP_POW, \
      &&label_OP_UNM, \
      &&label_OP_NOT, \
      &&label_OP_CONCAT, \
      &&label_OP_JMP, \
      &&label_OP_EQ, \
      &&label_OP_LT, \
      &&label_OP_LE, \
      &&label_OP_TEST, \
      &&label_OP_CALL, \
      &&label_OP_TAILCALL, \
      &&label_OP_RETURN, \
      &&label_OP_FORLOOP, \
      &&label_OP_TFORLOOP, \
      &&label_OP_TFORPREP, \
      &&label_OP_SETLIST, \
      &&label_OP_SETLISTO, \
      &&label_OP_CLOSE, \
      &&label_OP_CLOSURE,
// The unused opcodes up to 64: loaded code is checked, so none is ever dispatched.
#define OPCODE_GAP \
  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, \
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, \
      nullptr,

// Runs the frame on top until it returns and gives the address of its first result, with L->top
// marking the end of the results, or null after a yield. The frame must be open already, with its
// function just below L->base.
StkId luaV_execute(lua_State* L) {
  // Indexed by the instruction's low byte, which holds the opcode and two bits of C: the
  // handlers repeat for each value of those bits.
  static const void* const dispatch[256] = {OPCODE_HANDLERS OPCODE_GAP OPCODE_HANDLERS OPCODE_GAP
                                            OPCODE_HANDLERS OPCODE_GAP OPCODE_HANDLERS OPCODE_GAP};
  static const void* const handlers[] = {OPCODE_HANDLERS};
  static const void* const gap[] = {OPCODE_GAP};
  static_assert(sizeof(handlers) / sizeof(void*) == NUM_OPCODES, "one handler an opcode, in order");
  static_assert(sizeof(handlers) + sizeof(gap) == 64 * sizeof(void*), "each repeat spans 64 entries");
  LClosure* cl;
  TObject* k;
  StkId base;
  const Instruction* pc;
// A frame opened by luaD_precall or moved by a tail call starts here, as the cached position,
// closure, base and constants all belong to the previous one.
reentry:
  pc = L->ci->savedpc;
  cl = lclosure(clvalue(L->base - 1));
  base = L->base;
  k = cl->p->k;
  Instruction i;
  StkId ra;
  vmbreak;
  vmcase(OP_MOVE)
    setobj(ra, RB(i));
    vmbreak;
  vmcase(OP_LOADK)
    setobj(ra, KBx(i));
    vmbreak;
  vmcase(OP_LOADBOOL)
    setbvalue(ra, GETARG_B(i));
    if (GETARG_C(i)) pc++;
    vmbreak;
  vmcase(OP_LOADNIL) {
    TObject* rb = RB(i);
    // Clears from B down to A, both included: A = 2 and B = 4 set registers 4, 3 and 2.
    do {
      setnilvalue(rb--);
    } while (rb >= ra);
    vmbreak;
  }
  vmcase(OP_GETUPVAL)
    setobj(ra, cl->upvals[GETARG_B(i)]->v);
    vmbreak;
  vmcase(OP_GETGLOBAL) {
    TObject* rb = KBx(i);
    const TObject* v = luaH_getstr(hvalue(&cl->g), tsvalue(rb));
    if (!ttisnil(v)) {
      setobj(ra, v);
    } else {
      Protect(luaV_finishget(L, &cl->g, rb, ra));
    }
    vmbreak;
  }
  vmcase(OP_GETTABLE) {
    StkId rb = RB(i);
    TObject* rc = RKC(i);
    // Just a value found in the table itself is settled here; nil or another kind of object needs
    // the handler chain.
    if (ttistable(rb)) {
      const TObject* v = rawlookup(hvalue(rb), rc);
      if (!ttisnil(v)) {
        setobj(ra, v);
        vmbreak;
      }
    }
    Protect(luaV_finishget(L, rb, rc, ra));
    vmbreak;
  }
  vmcase(OP_SETGLOBAL)
    Protect(luaV_settable(L, &cl->g, KBx(i), ra));
    vmbreak;
  vmcase(OP_SETUPVAL) {
    // The value is reached through v, so closures that share this upvalue see the assignment.
    UpVal* uv = cl->upvals[GETARG_B(i)];
    setobj(uv->v, ra);
    vmbreak;
  }
  vmcase(OP_SETTABLE) {
    TObject* rb = RKB(i);
    TObject* rc = RKC(i);
    if (ttistable(ra)) {
      Table* h = hvalue(ra);
      const TObject* slot = rawlookup(h, rb);
      if (!ttisnil(slot) || fasttm(L, h->metatable, TM_NEWINDEX) == nullptr) {
        TObject* target;
        // The shared nil object means that the key has no slot yet. It must never be written to,
        // so a real slot is made first.
        if (slot == &luaO_nilobject) {
          Protect(target = luaH_newkey(L, h, rb));
        } else {
          // The table may serve as a metatable, and this store may supply a handler that its flags
          // remember as absent.
          h->flags = 0;
          target = const_cast<TObject*>(slot);
        }
        setobj(target, rc);
        vmbreak;
      }
    }
    Protect(luaV_settable(L, ra, rb, rc));
    vmbreak;
  }
  vmcase(OP_NEWTABLE) {
    int b = GETARG_B(i);
    // The size has a three-bit value and an exponent above it: 26 is 2 shifted by 3, or 16.
    // Exponents over 24 are refused before fb2int shifts by them.
    int narray = (b >> 3) > 24 ? MAXNEWARRAY + 1 : fb2int(b);
    // The new table goes into its register before the collector may run, so it is reachable by
    // then.
    Protect(if (narray > MAXNEWARRAY) luaG_runerror(L, "table overflow");
            sethvalue(ra, luaH_new(L, narray, GETARG_C(i))); luaC_checkGC(L));
    vmbreak;
  }
  vmcase(OP_SELF) {
    StkId rb = RB(i);
    TObject* rc = RKC(i);
    // The object is copied first because ra and rb may be the same register; the slow path below
    // reads the copy.
    setobj(ra + 1, rb);
    if (ttistable(rb)) {
      const TObject* v = ttisstring(rc) ? luaH_getstr(hvalue(rb), tsvalue(rc)) : luaH_get(hvalue(rb), rc);
      if (!ttisnil(v)) {
        setobj(ra, v);
        vmbreak;
      }
    }
    Protect(luaV_finishget(L, ra + 1, rc, ra));
    vmbreak;
  }
  vmcase(OP_ADD)
    arith_op(+, TM_ADD)
  vmcase(OP_SUB)
    arith_op(-, TM_SUB)
  vmcase(OP_MUL)
    arith_op(*, TM_MUL)
  vmcase(OP_DIV)
    arith_op(/, TM_DIV)
  vmcase(OP_BAND)
  vmcase(OP_BOR)
  vmcase(OP_SHL)
  vmcase(OP_SHR) {
    TObject* rb = RKB(i);
    TObject* rc = RKC(i);
    if (ttisnumber(rb) && ttisnumber(rc)) {
      // Negative operands clamp to 0, so -1 & 255 is 0, not 255. Strings are not converted and no
      // handler is asked.
      setnvalue(ra, cast(lua_Number, bitwise(GET_OPCODE(i), tobits(nvalue(rb)), tobits(nvalue(rc)))));
    } else {
      Protect(luaG_typeerror(L, ttisnumber(rb) ? rc : rb, "perform arithmetic on"));
    }
    vmbreak;
  }
  vmcase(OP_POW) {
    TObject* rb = RKB(i);
    TObject* rc = RKC(i);
    if (ttisnumber(rb) && ttisnumber(rc)) {
      // Two numbers give the exclusive or of their bits: 5 ^ 3 is 6. Other operands go to Arith.
      setnvalue(ra, cast(lua_Number, tobits(nvalue(rb)) ^ tobits(nvalue(rc))));
    } else {
      Protect(Arith(L, ra, rb, rc, TM_POW));
    }
    vmbreak;
  }
  vmcase(OP_UNM) {
    const TObject* rb = RB(i);
    TObject temp;
    if (ttisnumber(rb)) {
      setnvalue(ra, -nvalue(rb));
    } else if (luaV_tonumber(rb, &temp)) {
      setnvalue(ra, -nvalue(&temp));
    } else {
      // The operator has one operand, so nil stands in as the second for the handler lookup and
      // call.
      setnilvalue(&temp);
      Protect(if (!call_binTM(L, RB(i), &temp, ra, TM_UNM)) luaG_aritherror(L, RB(i), &temp));
    }
    vmbreak;
  }
  vmcase(OP_NOT) {
    int res = l_isfalse(RB(i));
    setbvalue(ra, res);
    vmbreak;
  }
  vmcase(OP_CONCAT) {
    int b = GETARG_B(i);
    int c = GETARG_C(i);
    Protect(luaV_concat(L, c - b + 1, c); luaC_checkGC(L));
    // Both registers are worked out again from the reloaded base, since ra may point into the old
    // stack.
    setobj(RA(i), base + b);
    vmbreak;
  }
  vmcase(OP_JMP)
    dojump(pc, GETARG_sBx(i));
    vmbreak;
  vmcase(OP_EQ) {
    TObject* rb = RKB(i);
    TObject* rc = RKC(i);
    int res;
    // Values of different types are unequal without asking a handler: 1 == "1" is false.
    if (ttype(rb) != ttype(rc)) {
      res = 0;
    } else if (ttisnumber(rb)) {
      res = nvalue(rb) == nvalue(rc);
    } else {
      Protect(res = luaV_equalval(L, rb, rc));
    }
    testjump(res);
    vmbreak;
  }
  vmcase(OP_LT)
    order_op(<, luaV_lessthan)
  vmcase(OP_LE)
    order_op(<=, luaV_lessequal)
  vmcase(OP_TEST) {
    TObject* rb = RB(i);
    // With C = 1 a true value is kept and the jump taken, as `or' needs; with C = 0 a false value
    // is, as `and' needs.
    if (l_isfalse(rb) == GETARG_C(i)) {
      pc++;
    } else {
      setobj(ra, rb);
      dojump(pc, GETARG_sBx(*pc) + 1);
    }
    vmbreak;
  }
  vmcase(OP_CALL)
    settopforcall(L, ra, GETARG_B(i));
    // The callee's OP_RETURN resumes from this position and reads the wanted number of results
    // from the instruction before it.
    L->ci->savedpc = pc;
    if (canopenframe(L, ra)) {
      cl = lclosure(clvalue(ra));
      luaD_openframe(L, ra, cl->p, CI_INLOOP);
      pc = cl->p->code;
      base = L->base;
      k = cl->p->k;
      vmbreak;
    }
    goto anycall;
  vmcase(OP_TAILCALL)
    settopforcall(L, ra, GETARG_B(i));
    L->ci->savedpc = pc;
  anycall: {
    // A host function has already run when this returns and gives its first result; null means
    // that a script frame was opened and is still to be run.
    StkId firstResult = cancallhost(L, ra) ? luaD_callhost(L, ra) : luaD_precall(L, ra);
    if (firstResult) {
      if (firstResult > L->top) return nullptr;  // yielded
      int nresults = GETARG_C(i) - 1;
      luaD_poscall(L, nresults, firstResult);
      // With a fixed count the top goes back to the frame's limit. With an open count it stays, as
      // it tells the next instruction where the results end.
      if (nresults >= 0) L->top = L->ci->top;
      base = L->base;
      vmbreak;
    }
    if (GET_OPCODE(i) == OP_CALL) {
      L->ci->state = CI_INLOOP;
    } else {
      // Tail call: the new frame replaces the current one and returns where that one would.
      base = (L->ci - 1)->base;
      ra = RA(i);
      // Captured locals must leave the stack before the copy below overwrites their slots.
      if (hasopenupval(L, base)) luaF_close(L, base);
      int aux;
      for (aux = 0; ra + aux < L->top; aux++) setobj(base + aux - 1, ra + aux);
      (L->ci - 1)->top = L->top = base + aux;
      (L->ci - 1)->savedpc = L->ci->savedpc;
      (L->ci - 1)->tailcalls++;
      // The surviving frame record keeps its state, so CI_INLOOP still says whether its return
      // continues in this loop.
      L->ci--;
      L->base = L->ci->base;
    }
    goto reentry;
  }
  vmcase(OP_RETURN) {
    int b = GETARG_B(i);
    if (hasopenupval(L, base)) luaF_close(L, base);
    CallInfo* ci = L->ci;
    // This frame was not entered from the loop, so its results are handed to the code that called
    // luaV_execute.
    if (!(ci->state & CI_INLOOP)) {
      settopforreturn(L, ra, b);
      return ra;
    }
    CallInfo* caller = ci - 1;
    pc = caller->savedpc;
    int wanted = GETARG_C(*(pc - 1)) - 1;
    if (b != 0 && wanted >= 0) {
      // Both counts fixed: the results go down without the top in between.
      StkId res = base - 1;
      int given = b - 1;
      // With one value given and three wanted, one is moved and two are filled with nil; surplus
      // values are dropped.
      int moved = given < wanted ? given : wanted;
      for (int n = 0; n < moved; n++) setobj(res + n, ra + n);
      for (int n = moved; n < wanted; n++) setnilvalue(res + n);
      L->ci = caller;
      L->top = caller->top;
    } else {
      settopforreturn(L, ra, b);
      luaD_poscall(L, wanted, ra);
      if (wanted >= 0) L->top = caller->top;
    }
    base = caller->base;
    L->base = base;
    cl = lclosure(clvalue(base - 1));
    k = cl->p->k;
    vmbreak;
  }
  vmcase(OP_FORLOOP) {
    // This holds at most on the first pass: a limit or step given as a string is converted in its
    // own slot. The initial value must be a number already.
    if (__builtin_expect(!(ttisnumber(ra) && ttisnumber(ra + 1) && ttisnumber(ra + 2)), 0)) {
      L->ci->savedpc = pc;
      if (!ttisnumber(ra)) luaG_runerror(L, "`for' initial value must be a number");
      const TObject* plimit = ra + 1;
      if (!tonumber(plimit, ra + 1)) luaG_runerror(L, "`for' limit must be a number");
      if (plimit != ra + 1) setobj(ra + 1, plimit);
      const TObject* pstep = ra + 2;
      if (!tonumber(pstep, ra + 2)) luaG_runerror(L, "`for' step must be a number");
      if (pstep != ra + 2) setobj(ra + 2, pstep);
    }
    lua_Number step = nvalue(ra + 2);
    // The step is added before the test, so the slot must start one step early: 0 with step 1 and
    // limit 3 gives the body 1, 2 and 3.
    lua_Number idx = nvalue(ra) + step;
    lua_Number limit = nvalue(ra + 1);
    if (step > 0) {
      // Both tests are negated so that NaN ends the loop.
      if (!(idx <= limit)) vmbreak;
    } else if (!(idx >= limit)) {
      vmbreak;
    }
    dojump(pc, GETARG_sBx(i));
    nvalue(ra) = idx;
    vmbreak;
  }
  vmcase(OP_TFORLOOP) {
    int nvar = GETARG_C(i) + 1;
    Protect(luaD_checkstack(L, nvar + 3));
    ra = RA(i);
    // The call is built above the loop variables, since it would overwrite its own function: with
    // two variables they are at ra + 2 and ra + 3, and the call starts at ra + 4.
    StkId cb = ra + nvar + 2;
    setobj(cb, ra);
    setobj(cb + 1, ra + 1);
    setobj(cb + 2, ra + 2);
    L->top = cb + 3;
    Protect(luaD_call(L, cb, nvar));
    L->top = L->ci->top;
    ra = RA(i) + 2;
    cb = ra + nvar;
    do {
      nvar--;
      setobj(ra + nvar, cb + nvar);
    } while (nvar > 0);
    // A nil first variable ends the loop by skipping the jump back to the body.
    if (ttisnil(ra)) {
      pc++;
    } else {
      dojump(pc, GETARG_sBx(*pc) + 1);
    }
    vmbreak;
  }
  vmcase(OP_TFORPREP)
    if (ttistable(ra)) {
      // A table in the iterator's place is traversed with the global next: it moves to the state
      // slot before next takes its own.
      setobj(ra + 1, ra);
      Protect(setobj(ra, luaH_getstr(hvalue(gt(L)), luaS_newliteral(L, "next"))));
    }
    dojump(pc, GETARG_sBx(i));
    vmbreak;
  vmcase(OP_SETLIST)
  vmcase(OP_SETLISTO) {
    if (!ttistable(ra)) Protect(luaG_typeerror(L, ra, "index"));
    Table* h = hvalue(ra);
    int bc = GETARG_Bx(i);
    int n;
    if (GET_OPCODE(i) == OP_SETLIST) {
      // The low bits hold the count less one and the rest the index offset. With 32 fields per
      // flush, 34 stores three values at 33 to 35.
      n = (bc & (LFIELDS_PER_FLUSH - 1)) + 1;
    } else {
      // The preceding open call or vararg left the top at the end of its values, so the count
      // comes from there before the top is restored.
      n = cast(int, L->top - ra) - 1;
      L->top = L->ci->top;
    }
    bc &= ~(LFIELDS_PER_FLUSH - 1);
    L->ci->savedpc = pc;
    for (; n > 0; n--) setobj(luaH_setnum(L, h, bc + n), ra + n);
    vmbreak;
  }
  // Captured locals from ra upwards get storage of their own, so these registers can be reused
  // without changing what closures see.
  vmcase(OP_CLOSE)
    luaF_close(L, ra);
    vmbreak;
  vmcase(OP_CLOSURE) {
    Proto* p = cl->p->p[GETARG_Bx(i)];
    int nup = p->nups;
    L->ci->savedpc = pc;
    LClosure* ncl = lclosure(luaF_newLclosure(L, nup, &cl->g));
    ncl->p = p;
    // Each upvalue is described by a pseudo-instruction after this one. The loop moves pc past
    // them, so they are never executed.
    for (int j = 0; j < nup; j++, pc++) {
      if (GET_OPCODE(*pc) == OP_GETUPVAL) {
        ncl->upvals[j] = cl->upvals[GETARG_B(*pc)];
      } else {
        // Captures a register of the running frame; closures that capture the same open one share
        // a single upvalue.
        ncl->upvals[j] = luaF_findupval(L, base + GETARG_B(*pc));
      }
    }
    // The closure is stored before the collector may run, so that it can be reached.
    setclvalue(ra, ncl);
    Protect(luaC_checkGC(L));
    vmbreak;
  }
}
