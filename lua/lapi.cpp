// The host interface: stack access, pushes that grow the stack, calls, loads and dumps.
#include <cstring>

#include "lua/ldebug.h"
#include "lua/ldo.h"
#include "lua/lfunc.h"
#include "lua/lgc.h"
#include "lua/lmem.h"
#include "lua/lstate.h"
#include "lua/lstring.h"
#include "lua/ltable.h"
#include "lua/ltm.h"
#include "lua/lundump.h"
#include "lua/lvm.h"

// Largest frame lua_checkstack reserves.
#define LUA_MAXCSTACK 2048
// Threshold in kilobytes above which collection never runs.
#define MAXGCTHRESHOLD 4194303

// Advances the top past a value just written there, growing the stack when it is nearly full.
static void api_incr_top(lua_State* L) {
  // Values are written at top before this runs, so a free slot must already exist there. Growing
  // as soon as no more than one slot is left keeps that true for the next push.
  if (L->top < L->ci->top || L->stack_last - L->top > 1) {
    L->top++;
    return;
  }
  luaD_growstack(L, 1);
  L->top++;
}

// The addressed slot, or null when the index is not acceptable.
[[gnu::always_inline]] static inline TObject* luaA_indexAcceptable(lua_State* L, int idx) {
  // Index 1 is the slot at base, so 3 addresses base + 2 and gives null when top is at or below
  // that slot.
  if (idx > 0) {
    TObject* o = L->base + (idx - 1);
    return (o < L->top) ? o : nullptr;
  }
  if (idx > LUA_REGISTRYINDEX) {
    // Negative indexes count back from top: with 3 values, -3 is the first one and -4 gives null.
    // Zero would be top itself, which holds no value.
    if (idx == 0 || -idx > L->top - L->base) return nullptr;
    return L->top + idx;
  }
  // These are the upvalues of the running function, which sits just below base. LUA_GLOBALSINDEX -
  // 1 gives i = 1 and so upvalue[0]; an i above nupvalues, or a frame that is not a C function,
  // gives null.
  if (idx < LUA_GLOBALSINDEX && idx >= LUA_REGISTRYINTBASE) {
    TObject* func = L->base - 1;
    if (!iscfunction(func)) return nullptr;
    CClosure* cl = cclosure(clvalue(func));
    int i = LUA_GLOBALSINDEX - idx;
    return (i <= cl->nupvalues) ? &cl->upvalue[i - 1] : nullptr;
  }
  // Indexes below LUA_REGISTRYINTBASE stand for integer keys of the registry: LUA_REGISTRYINTBASE
  // - 5 reads key 5. An absent key has no slot to write to, which is why lua_replace stores these
  // through luaH_setnum.
  if (idx < LUA_REGISTRYINTBASE)
    return const_cast<TObject*>(luaH_getnum(hvalue(registry(L)), LUA_REGISTRYINTBASE - idx));
  return idx == LUA_REGISTRYINDEX ? registry(L) : gt(L);
}

// Readers that treat an absent value as nil come through here. The result can be the shared nil
// object, so it must not be written through.
static const TObject* index2val(lua_State* L, int idx) {
  const TObject* o = luaA_indexAcceptable(L, idx);
  return o ? o : &luaO_nilobject;
}

// luaG_typeerror raises an error and does not return, so hvalue is reached only with a table.
static Table* totable(lua_State* L, int idx) {
  const TObject* o = index2val(L, idx);
  if (!ttistable(o)) luaG_typeerror(L, o, "index");
  return hvalue(o);
}

lua_State* lua_newthread(lua_State* L) {
  // The collection comes before the new object exists. Run between creation and push, it could
  // free an object that nothing refers to yet.
  luaC_checkGC(L);
  lua_State* L1 = luaE_newthread(L);
  setthvalue(L->top, L1);
  api_incr_top(L);
  return L1;
}

lua_State* lua_mainthread(lua_State* L) { return G(L)->mainthread; }

int lua_checkstack(lua_State* L, int size) {
  // The limit counts what the frame already holds: with 2000 values, a size of 48 passes and 49
  // returns 0 with the stack unchanged.
  if ((L->top - L->base + size) > LUA_MAXCSTACK) return 0;
  luaD_checkstack(L, size);
  // Raising the frame's top lets api_incr_top take its first test for the reserved slots and skip
  // the growth check.
  if (L->ci->top < L->top + size) L->ci->top = L->top + size;
  return 1;
}

void lua_xmove(lua_State* from, lua_State* to, int n) {
  // Lowering top first makes from->top the first value to move, so the loop keeps their order. The
  // values stay readable above the new top.
  from->top -= n;
  for (int i = 0; i < n; i++) {
    setobj(to->top, from->top + i);
    api_incr_top(to);
  }
}

// lua_xmovechecked where to's stack may have to grow first: out of line, so the common case
// saves no registers.
[[gnu::noinline]] static int xmovegrowing(lua_State* from, lua_State* to, int n) {
  if (!lua_checkstack(to, n)) return 0;
  lua_xmove(from, to, n);
  return 1;
}

int lua_xmovechecked(lua_State* from, lua_State* to, int n) {
  // Both limits must hold: free slots in the stack array, with at least one to spare, and
  // LUA_MAXCSTACK for the frame. The first is compared in bytes, which spares the division of a
  // slot difference.
  bool roomy = (char*)to->stack_last - (char*)to->top > n * (int)sizeof(TObject) &&
               to->top - to->base + n <= LUA_MAXCSTACK;
  if (!roomy) return xmovegrowing(from, to, n);
  // Room is settled by now and nothing below can move either stack, so plain pointers serve and
  // top is stored once.
  from->top -= n;
  StkId source = from->top;
  StkId target = to->top;
  for (int i = 0; i < n; i++) setobj(target + i, source + i);
  to->top = target + n;
  // The frame's top must cover the values moved in, as lua_checkstack ensures on the slower path.
  if (to->ci->top < to->top) to->ci->top = to->top;
  return 1;
}

int lua_gettop(lua_State* L) { return cast(int, L->top - L->base); }

void lua_settop(lua_State* L, int idx) {
  if (idx >= 0) {
    // This may move the stack, so the lines after it read base and top afresh. New slots are then
    // filled with nil, and the final assignment serves the case where the stack shrinks.
    if (L->base + idx > L->top) luaD_checkstack(L, cast(int, L->base + idx - L->top));
    while (L->top < L->base + idx) setnilvalue(L->top++);
    L->top = L->base + idx;
  } else {
    // An idx of -1 changes nothing and -2 drops one value, so dropping n values takes -n - 1.
    L->top += idx + 1;
  }
}

void lua_remove(lua_State* L, int idx) {
  StkId p = luaA_indexAcceptable(L, idx);
  // An unacceptable index leaves the stack as it was, and top does not move either.
  if (p == nullptr) return;
  while (++p < L->top) setobj(p - 1, p);
  L->top--;
}

void lua_insert(lua_State* L, int idx) {
  StkId p = luaA_indexAcceptable(L, idx);
  if (p == nullptr) return;
  // The free slot at top serves as scratch space. With a, b, c and idx 1, c is copied to top, b
  // and a move up one, and c is then taken from the scratch slot: c, a, b. Top itself stays put.
  for (StkId q = L->top; q > p; q--) setobj(q, q - 1);
  setobj(p, L->top);
}

// Pops the top value for whatever index is given, even one that addresses nothing.
void lua_replace(lua_State* L, int idx) {
  if (idx < LUA_REGISTRYINTBASE) {
    setobj(luaH_setnum(L, hvalue(registry(L)), LUA_REGISTRYINTBASE - idx), L->top - 1);
  } else if (idx == LUA_GLOBALSINDEX || idx == LUA_REGISTRYINDEX) {
    // The globals and the registry must stay tables, so a value of another type is dropped without
    // being stored.
    if (ttistable(L->top - 1)) setobj(luaA_indexAcceptable(L, idx), L->top - 1);
  } else {
    TObject* o = luaA_indexAcceptable(L, idx);
    if (o) setobj(o, L->top - 1);
  }
  L->top--;
}

void lua_pushvalue(lua_State* L, int idx) {
  setobj(L->top, index2val(L, idx));
  api_incr_top(L);
}

int lua_type(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  // Keeps an absent slot (LUA_TNONE) apart from one that holds nil, which index2val would blur.
  return o == nullptr ? LUA_TNONE : ttype(o);
}

const char* lua_typename(lua_State*, int t) {
  if (t < 0 || t > LUA_TWSTRING) return "no value";
  return luaT_typenames[t];
}

int lua_iscfunction(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  return o != nullptr && iscfunction(o);
}

int lua_isnumber(lua_State* L, int idx) {
  TObject n;
  const TObject* o = luaA_indexAcceptable(L, idx);
  // A string that reads as a number counts too. The conversion goes into n, so the stack slot
  // keeps its string.
  return o != nullptr && tonumber(o, &n);
}

int lua_isstring(lua_State* L, int idx) {
  int t = lua_type(L, idx);
  return t == LUA_TSTRING || t == LUA_TNUMBER || t == LUA_TWSTRING;
}

int lua_rawequal(lua_State* L, int index1, int index2) {
  StkId o1 = luaA_indexAcceptable(L, index1);
  StkId o2 = luaA_indexAcceptable(L, index2);
  // An absent operand equals nothing, not even another absent one.
  return (o1 == nullptr || o2 == nullptr) ? 0 : luaO_rawequalObj(o1, o2);
}

int lua_lessthan(lua_State* L, int index1, int index2) {
  StkId o1 = luaA_indexAcceptable(L, index1);
  StkId o2 = luaA_indexAcceptable(L, index2);
  return (o1 == nullptr || o2 == nullptr) ? 0 : luaV_lessthan(L, o1, o2);
}

lua_Number lua_tonumber(lua_State* L, int idx) {
  TObject n;
  const TObject* o = luaA_indexAcceptable(L, idx);
  // tonumber leaves o at the number, which is n when a string was converted, so nvalue(o) fits
  // both cases.
  if (o != nullptr && tonumber(o, &n)) return nvalue(o);
  return 0;
}

int lua_toboolean(lua_State* L, int idx) {
  const TObject* o = luaA_indexAcceptable(L, idx);
  return o != nullptr && !l_isfalse(o);
}

const char* lua_tostring(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == nullptr) return nullptr;
  if (ttisstring(o)) return svalue(o);
  // The conversion happens in the slot itself: a number there becomes a string for later readers
  // too. Doing this to a key during a lua_next traversal would confuse the next step.
  if (!luaV_tostring(L, o)) return nullptr;
  const char* s = svalue(o);
  // The slot now holds the string, so it survives this collection. The pointer was taken
  // beforehand because finalizers run here can move the stack and leave o stale.
  luaC_checkGC(L);
  return s;
}

const lua_WChar* lua_towstring(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == nullptr) return nullptr;
  if (ttiswstring(o)) return wsvalue(o);
  return luaV_towstring(L, o) ? wsvalue(o) : nullptr;
}

size_t lua_strlen(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == nullptr) return 0;
  // For a wide string len counts 16-bit units, not bytes.
  if (ttisstring(o) || ttiswstring(o)) return tsvalue(o)->len;
  return luaV_tostring(L, o) ? tsvalue(o)->len : 0;
}

void* lua_touserdata(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == nullptr) return nullptr;
  switch (ttype(o)) {
    case LUA_TUSERDATA: {
      Udata* u = uvalue(o);
      // A box holds only a pointer in its payload, stored by lua_newuserdatabox, and callers get
      // that pointer. Other userdata yield the payload block itself.
      if (!isbox(u)) return udatapayload(u);
      void* p;
      memcpy(&p, udatapayload(u), sizeof(p));
      return p;
    }
    case LUA_TLIGHTUSERDATA:
      return pvalue(o);
    default:
      return nullptr;
  }
}

lua_State* lua_tothread(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  return (o == nullptr || !ttisthread(o)) ? nullptr : thvalue(o);
}

const void* lua_topointer(lua_State* L, int idx) {
  StkId o = luaA_indexAcceptable(L, idx);
  if (o == nullptr) return nullptr;
  switch (ttype(o)) {
    case LUA_TTABLE:
    case LUA_TFUNCTION:
    case LUA_TTHREAD:
      return gcvalue(o);
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA:
      return lua_touserdata(L, idx);
    default:
      return nullptr;
  }
}

void lua_pushnil(lua_State* L) {
  setnilvalue(L->top);
  api_incr_top(L);
}

void lua_pushnumber(lua_State* L, lua_Number n) {
  setnvalue(L->top, n);
  api_incr_top(L);
}

void lua_pushlstring(lua_State* L, const char* s, size_t len) {
  luaC_checkGC(L);
  setsvalue(L->top, luaS_newlstr(L, s, len));
  api_incr_top(L);
}

void lua_pushstring(lua_State* L, const char* s) {
  if (s == nullptr) {
    lua_pushnil(L);
  } else {
    lua_pushlstring(L, s, strlen(s));
  }
}

void lua_pushlwstring(lua_State* L, const lua_WChar* s, size_t len) {
  setwsvalue(L->top, luaS_newlwstr(L, s, len));
  api_incr_top(L);
}

void lua_pushwstring(lua_State* L, const lua_WChar* s) {
  if (s == nullptr) {
    lua_pushnil(L);
    return;
  }
  size_t len = 0;
  while (s[len] != 0) len++;
  lua_pushlwstring(L, s, len);
}

const char* lua_pushvfstring(lua_State* L, const char* fmt, va_list argp) {
  luaC_checkGC(L);
  return luaO_pushvfstring(L, fmt, argp);
}

const char* lua_pushfstring(lua_State* L, const char* fmt, ...) {
  luaC_checkGC(L);
  va_list argp;
  va_start(argp, fmt);
  const char* ret = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return ret;
}

void lua_pushcclosure(lua_State* L, lua_CFunction fn, int n) {
  luaC_checkGC(L);
  CClosure* cl = cclosure(luaF_newCclosure(L, n));
  cl->f = fn;
  // The values leave the stack only after the closure is allocated. With n = 2 the loop copies top
  // + 1 to upvalue[1], then top + 0 to upvalue[0], so the first value pushed becomes the first
  // upvalue.
  L->top -= n;
  while (n--) setobj(&cl->upvalue[n], L->top + n);
  setclvalue(L->top, cl);
  api_incr_top(L);
}

void lua_pushboolean(lua_State* L, int b) {
  setbvalue(L->top, (b != 0));
  api_incr_top(L);
}

void lua_pushlightuserdata(lua_State* L, void* p) {
  setpvalue(L->top, p);
  api_incr_top(L);
}

void lua_gettable(lua_State* L, int idx) {
  const TObject* t = index2val(L, idx);
  // The value overwrites the key in its slot, so the stack height stays the same.
  luaV_gettable(L, t, L->top - 1, L->top - 1);
}

void lua_rawget(lua_State* L, int idx) {
  Table* t = totable(L, idx);
  setobj(L->top - 1, luaH_get(t, L->top - 1));
}

void lua_rawgeti(lua_State* L, int idx, int n) {
  Table* t = totable(L, idx);
  setobj(L->top, luaH_getnum(t, n));
  api_incr_top(L);
}

void lua_newtable(lua_State* L) {
  luaC_checkGC(L);
  sethvalue(L->top, luaH_new(L, 0, 0));
  api_incr_top(L);
}

int lua_getmetatable(lua_State* L, int objindex) {
  const TObject* obj = luaA_indexAcceptable(L, objindex);
  if (obj == nullptr) return 0;
  Table* mt = luaT_getmetatable(L, obj);
  if (mt == nullptr) return 0;
  sethvalue(L->top, mt);
  api_incr_top(L);
  return 1;
}

void lua_getfenv(lua_State* L, int idx) {
  const TObject* o = index2val(L, idx);
  // Only Lua functions carry their own globals table; a C function or any other value reports the
  // thread's globals.
  setobj(L->top, isLfunction(o) ? &lclosure(clvalue(o))->g : gt(L));
  api_incr_top(L);
}

// Tag 0, nil, is refused along with numbers outside the array.
static bool validtag(int type) { return type >= 1 && type < NUM_TYPEMETA; }

void lua_getdefaultmetatable(lua_State* L, int type) {
  if (validtag(type)) {
    setobj(L->top, &G(L)->typemeta[type]);
  } else {
    setnilvalue(L->top);
  }
  api_incr_top(L);
}

void lua_settable(lua_State* L, int idx) {
  const TObject* t = index2val(L, idx);
  // Key and value stay on the stack until the call returns, since a metamethod may run and use
  // them.
  luaV_settable(L, t, L->top - 2, L->top - 1);
  L->top -= 2;
}

void lua_rawset(lua_State* L, int idx) {
  Table* t = totable(L, idx);
  setobj(luaH_set(L, t, L->top - 2), L->top - 1);
  L->top -= 2;
}

void lua_rawseti(lua_State* L, int idx, int n) {
  Table* t = totable(L, idx);
  setobj(luaH_setnum(L, t, n), L->top - 1);
  L->top--;
}

int lua_setmetatable(lua_State* L, int objindex) {
  const TObject* obj = index2val(L, objindex);
  // Nil selects the default metatable. If the result is not a table, or the object is neither
  // table nor userdata, nothing is stored and 0 comes back, but the value is still popped.
  const TObject* mt = (!ttisnil(L->top - 1)) ? L->top - 1 : defaultmeta(L);
  int res = 0;
  if (ttistable(mt)) {
    if (ttistable(obj)) {
      hvalue(obj)->metatable = hvalue(mt);
      res = 1;
    } else if (ttisuserdata(obj)) {
      uvalue(obj)->metatable = hvalue(mt);
      res = 1;
    }
  }
  L->top--;
  return res;
}

int lua_setfenv(lua_State* L, int idx) {
  const TObject* o = index2val(L, idx);
  L->top--;
  // The popped value is still intact just above the stack, as nothing has been pushed since.
  if (!isLfunction(o) || !ttistable(L->top)) return 0;
  setobj(&lclosure(clvalue(o))->g, L->top);
  return 1;
}

void lua_setdefaultmetatable(lua_State* L, int type) {
  if (validtag(type) && ttistable(L->top - 1)) setobj(&G(L)->typemeta[type], L->top - 1);
  L->top--;
}

void lua_call(lua_State* L, int nargs, int nresults) {
  StkId func = L->top - (nargs + 1);
  luaD_call(L, func, nresults);
}

// Carries the arguments of lua_pcall through the single pointer that luaD_pcall hands to f_call.
struct CallS {
  StkId func;
  int nresults;
};

static void f_call(lua_State* L, void* ud) {
  CallS* c = static_cast<CallS*>(ud);
  luaD_call(L, c->func, c->nresults);
}

int lua_pcall(lua_State* L, int nargs, int nresults, int errfunc) {
  ptrdiff_t func = 0;
  if (errfunc != 0) {
    // Only stack slots can hold the handler; pseudo-indexes, like absent slots, leave func at 0,
    // meaning none. It is kept as an offset because the stack can move during the call.
    StkId o = (errfunc > LUA_REGISTRYINDEX) ? luaA_indexAcceptable(L, errfunc) : nullptr;
    if (o != nullptr) func = savestack(L, o);
  }
  CallS c;
  c.func = L->top - (nargs + 1);
  c.nresults = nresults;
  return luaD_pcall(L, f_call, &c, savestack(L, c.func), func);
}

int lua_load(lua_State* L, lua_Chunkreader reader, void* data, const char* chunkname) {
  ZIO z;
  if (!chunkname) chunkname = "?";
  luaZ_init(&z, reader, data, chunkname);
  // Looking at the first character without consuming it tells a precompiled chunk, which begins
  // with the signature, from source text.
  int c = luaZ_lookahead(&z);
  return luaD_protectedparser(L, &z, (c == LUA_SIGNATURE[0]));
}

int lua_dump(lua_State* L, lua_Chunkwriter writer, void* data) {
  TObject* o = L->top - 1;
  // Functions with upvalues are refused with 0, since only the prototype is written. The function
  // stays on the stack.
  if (isLfunction(o) && clvalue(o)->nupvalues == 0) return luaU_dump(L, lclosure(clvalue(o))->p, writer, data);
  return 0;
}

int lua_getgcthreshold(lua_State* L) {
  lu_mem kb = G(L)->GCthreshold >> 10;
  // The "no limit" value set by lua_setgcthreshold would not fit an int, so it is reported as
  // INT_MAX.
  return kb > cast(lu_mem, INT_MAX) ? INT_MAX : cast(int, kb);
}

int lua_getgccount(lua_State* L) { return cast(int, G(L)->nblocks >> 10); }

void lua_setgcthreshold(lua_State* L, int newthreshold) {
  if (newthreshold < 0 || newthreshold > MAXGCTHRESHOLD) {
    G(L)->GCthreshold = MAX_LUMEM;
  } else {
    // The cast must come before the shift, which would overflow an int. The largest accepted value
    // gives 4194303 * 1024 = 4294966272 bytes, just within 32 bits.
    G(L)->GCthreshold = cast(lu_mem, newthreshold) << 10;
  }
  luaC_checkGC(L);
}

// luaG_errormsg raises the error and does not return, so no value is needed here.
int lua_error(lua_State* L) { luaG_errormsg(L); }

int lua_next(lua_State* L, int idx) {
  Table* t = totable(L, idx);
  // Replaces the key at top - 1 with the next one and writes its value at top; api_incr_top then
  // takes that value in. A nil key starts the traversal, and at the end the key is popped.
  int more = luaH_next(L, t, L->top - 1);
  if (more) {
    api_incr_top(L);
  } else {
    L->top -= 1;
  }
  return more;
}

void lua_concat(lua_State* L, int n) {
  luaC_checkGC(L);
  if (n >= 2) {
    // The last argument is the final operand's offset from base: with 3 values in the frame it is
    // 2. The result lands in the lowest operand, so n - 1 slots are dropped; n = 1 changes
    // nothing.
    luaV_concat(L, n, cast(int, L->top - L->base) - 1);
    L->top -= (n - 1);
  } else if (n == 0) {
    setsvalue(L->top, luaS_newlstr(L, "", 0));
    api_incr_top(L);
  }
}

void* lua_newuserdata(lua_State* L, size_t size) {
  luaC_checkGC(L);
  Udata* u = luaS_newudata(L, size);
  setuvalue(L->top, u);
  api_incr_top(L);
  // The block belongs to the collector, so the pointer holds only while the userdata is reachable.
  return udatapayload(u);
}

void lua_newuserdatabox(lua_State* L, void* p) {
  Udata* u = luaS_newudatabox(L, p);
  setuvalue(L->top, u);
  api_incr_top(L);
}
