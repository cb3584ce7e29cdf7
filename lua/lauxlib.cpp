// Auxiliary library: argument checks, string buffers and chunk loading for host functions.
#include "lua/lauxlib.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include <memory>

#include "files/ksfile.h"

// Registry key of the weak table that remembers explicit array sizes.
#define ARRAYSIZE_REF 2

// Callers push values before using the index again, which would shift a negative one. With 3
// values -1 becomes 3; positive indexes and pseudo-indexes pass unchanged.
static int absindex(lua_State* L, int i) {
  return (i > 0 || i <= LUA_REGISTRYINDEX) ? i : lua_gettop(L) + i + 1;
}

// Error reports.

int luaL_argerror(lua_State* L, int narg, const char* extramsg) {
  lua_Debug ar;
  const char* name = "?";
  // Level 0 is the running host function itself, whose name goes into the message.
  if (lua_getstack(L, 0, &ar)) {
    lua_getinfo(L, "n", &ar);
    if (ar.namewhat != nullptr && strcmp(ar.namewhat, "method") == 0) {
      // In obj:f(x) the host function sees x as argument 2, but the script's writer counts it as
      // 1. Argument 1 then becomes 0, which means the object itself is wrong.
      narg--;  // the self argument is not counted
      if (narg == 0) return luaL_error(L, "calling `%s' on bad self (%s)", ar.name ? ar.name : "?", extramsg);
    }
    if (ar.name != nullptr) name = ar.name;
  }
  return luaL_error(L, "bad argument #%d to `%s' (%s)", narg, name, extramsg);
}

int luaL_typerror(lua_State* L, int narg, const char* tname) {
  const char* msg = lua_pushfstring(L, "%s expected, got %s", tname, lua_typename(L, lua_type(L, narg)));
  return luaL_argerror(L, narg, msg);
}

static void tag_error(lua_State* L, int narg, int tag) {
  luaL_typerror(L, narg, lua_typename(L, tag));
}

// Pushes exactly one string, empty when the level has no known line, so a caller can concatenate
// without checking.
void luaL_where(lua_State* L, int level) {
  lua_Debug ar;
  if (lua_getstack(L, level, &ar)) {
    lua_getinfo(L, "Snl", &ar);
    if (ar.currentline > 0) {
      lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
      return;
    }
  }
  lua_pushliteral(L, "");
}

int luaL_error(lua_State* L, const char* fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  // Level 1 is the caller of the running function. The position is pushed first and the message
  // second, so the concatenation puts them in reading order.
  luaL_where(L, 1);
  lua_pushvfstring(L, fmt, argp);
  // This has to come before lua_error, which does not return.
  va_end(argp);
  lua_concat(L, 2);
  return lua_error(L);
}

// Metatables.

int luaL_getmetafield(lua_State* L, int obj, const char* event) {
  // On a 0 result the stack is as it was; on 1 the field alone has been added. The object's index
  // is used before anything is pushed, so a relative one works here.
  if (!lua_getmetatable(L, obj)) return 0;
  lua_pushstring(L, event);
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 2);
    return 0;
  }
  lua_remove(L, -2);
  return 1;
}

int luaL_callmeta(lua_State* L, int obj, const char* event) {
  // The metafield is pushed before the object is, so a relative index would then point one slot
  // off.
  obj = absindex(L, obj);
  if (!luaL_getmetafield(L, obj, event)) return 0;
  lua_pushvalue(L, obj);
  lua_call(L, 1, 1);
  return 1;
}

// Libraries.

void luaL_openlib(lua_State* L, const char* libname, const luaL_reg* l, int nup) {
  // With a null name the caller must already have put the table below the upvalues, the same
  // layout that lua_insert produces for a named library.
  if (libname != nullptr) {
    lua_pushstring(L, libname);
    lua_gettable(L, LUA_GLOBALSINDEX);
    // An existing global of that name is reused, so several calls can add functions to one
    // library.
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushstring(L, libname);
      lua_pushvalue(L, -2);
      lua_settable(L, LUA_GLOBALSINDEX);
    }
    lua_insert(L, -(nup + 1));  // the library table goes below the upvalues
  }
  for (; l->name != nullptr; l++) {
    lua_pushstring(L, l->name);
    // The index stays fixed because each push shifts the upvalues by one. With nup = 2 and u1, u2,
    // name on the stack, -3 is u1; once that copy is pushed, -3 is u2.
    for (int i = 0; i < nup; i++) lua_pushvalue(L, -(nup + 1));
    lua_pushcclosure(L, l->func, nup);
    // Above the table lie nup upvalues, the name and the closure: for nup = 2 the table is at -5.
    // The store pops the last two, so every round starts with the same layout.
    lua_settable(L, -(nup + 3));
  }
  // Drops the shared upvalues and leaves the library table on top for the caller.
  lua_pop(L, nup);
}

// Argument checks.

void luaL_checkstack(lua_State* L, int space, const char* msg) {
  if (!lua_checkstack(L, space)) luaL_error(L, "stack overflow (%s)", msg);
}

void luaL_checktype(lua_State* L, int narg, int t) {
  if (lua_type(L, narg) != t) tag_error(L, narg, t);
}

void luaL_checkany(lua_State* L, int narg) {
  // An explicit nil passes; only a missing argument is an error.
  if (lua_type(L, narg) == LUA_TNONE) luaL_argerror(L, narg, "value expected");
}

const char* luaL_checklstring(lua_State* L, int narg, size_t* len) {
  const char* s = lua_tostring(L, narg);
  if (s == nullptr) tag_error(L, narg, LUA_TSTRING);
  // The length is read after lua_tostring because that call may have turned a number in this slot
  // into a string.
  if (len != nullptr) *len = lua_strlen(L, narg);
  return s;
}

const char* luaL_optlstring(lua_State* L, int narg, const char* def, size_t* len) {
  if (lua_isnoneornil(L, narg)) {
    // A null default is allowed and counts as length 0.
    if (len != nullptr) *len = def ? strlen(def) : 0;
    return def;
  }
  return luaL_checklstring(L, narg, len);
}

const lua_WChar* luaL_checklwstring(lua_State* L, int narg, size_t* len) {
  const lua_WChar* s = lua_towstring(L, narg);
  if (s == nullptr) tag_error(L, narg, LUA_TWSTRING);
  if (len != nullptr) *len = lua_strlen(L, narg);
  return s;
}

lua_Number luaL_checknumber(lua_State* L, int narg) {
  lua_Number d = lua_tonumber(L, narg);
  // Zero is also what lua_tonumber gives on failure, so only that result needs the second look.
  if (d == 0 && !lua_isnumber(L, narg)) tag_error(L, narg, LUA_TNUMBER);
  return d;
}

lua_Number luaL_optnumber(lua_State* L, int narg, lua_Number def) {
  return lua_isnoneornil(L, narg) ? def : luaL_checknumber(L, narg);
}

long long luaL_numbertointeger(lua_Number n, long long lo, long long hi) {
  // NaN fails both comparisons below and would reach the cast, whose result would be undefined.
  if (std::isnan(n)) return 0;
  if (n <= static_cast<lua_Number>(lo)) return lo;
  // The upper bound can round up in floating point: LLONG_MAX becomes 2^63 in a double. Using >=
  // returns hi there instead of casting a value that does not fit.
  if (n >= static_cast<lua_Number>(hi)) return hi;
  return static_cast<long long>(n);
}

int luaL_checkint(lua_State* L, int narg) {
  return static_cast<int>(luaL_numbertointeger(luaL_checknumber(L, narg), INT_MIN, INT_MAX));
}

int luaL_optint(lua_State* L, int narg, int def) {
  return lua_isnoneornil(L, narg) ? def : luaL_checkint(L, narg);
}

long luaL_checklong(lua_State* L, int narg) {
  return static_cast<long>(luaL_numbertointeger(luaL_checknumber(L, narg), LONG_MIN, LONG_MAX));
}

long luaL_optlong(lua_State* L, int narg, long def) {
  return lua_isnoneornil(L, narg) ? def : luaL_checklong(L, narg);
}

// Array sizes: the field "n" when it is a number, else the weak size table, else a count.

static int popint(lua_State* L, int topop) {
  // -1 stands for "no size recorded", and callers accept only results of 0 or more. The count
  // topop lets them drop other values along with the number.
  int n = lua_isnumber(L, -1) ? static_cast<int>(luaL_numbertointeger(lua_tonumber(L, -1), INT_MIN, INT_MAX)) : -1;
  lua_pop(L, topop);
  return n;
}

// Leaves the size table on top of the stack, creating and registering it on first use.
static void getsizes(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, ARRAYSIZE_REF);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setmetatable(L, -2);  // its own metatable, with weak keys
    lua_pushliteral(L, "__mode");
    lua_pushliteral(L, "k");
    // Weak keys keep a remembered size from holding its array in memory once the script has
    // dropped it.
    lua_rawset(L, -3);
    lua_pushvalue(L, -1);
    lua_rawseti(L, LUA_REGISTRYINDEX, ARRAYSIZE_REF);
  }
}

void luaL_setn(lua_State* L, int t, int n) {
  t = absindex(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  // A numeric "n" that is not negative marks a table that keeps its own size, so that field is
  // updated. luaL_getn looks there first and would otherwise miss the new size.
  if (popint(L, 1) >= 0) {
    lua_pushliteral(L, "n");
    lua_pushnumber(L, n);
    lua_rawset(L, t);
  } else {
    getsizes(L);
    lua_pushvalue(L, t);
    lua_pushnumber(L, n);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
}

int luaL_getn(lua_State* L, int t) {
  int n;
  t = absindex(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  if ((n = popint(L, 1)) >= 0) return n;
  getsizes(L);
  lua_pushvalue(L, t);
  lua_rawget(L, -2);
  // Pops both the looked-up value and the size table.
  if ((n = popint(L, 2)) >= 0) return n;
  for (n = 1;; n++) {
    lua_rawgeti(L, t, n);
    // Counting stops at the first nil: with only 1, 2 and 4 set, n stops at 3 and the result is 2.
    bool end = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (end) break;
  }
  return n - 1;
}

// String buffers.

#define bufflen(B) (static_cast<size_t>((B)->p - (B)->buffer))
#define bufffree(B) (LUAL_BUFFERSIZE - bufflen(B))
// Pieces kept on the stack before they are merged.
#define LIMIT (LUA_MINSTACK / 2)

static void pushpiece(luaL_Buffer* B, const char* s, size_t l) {
  if (B->wide) {
    // A wide piece is measured in units, so the byte count is halved. The cast relies on the
    // buffer's alignment for lua_WChar.
    lua_pushlwstring(B->L, reinterpret_cast<const lua_WChar*>(s), l / 2);
  } else {
    lua_pushlstring(B->L, s, l);
  }
}

static int emptybuffer(luaL_Buffer* B) {
  size_t l = bufflen(B);
  // An empty block pushes no piece, and the 0 tells callers that the stack did not change.
  if (l == 0) return 0;
  pushpiece(B, B->buffer, l);
  B->p = B->buffer;
  B->lvl++;
  return 1;
}

// Merges the top pieces while there are many, or while a piece below is shorter than those above it.
static void adjuststack(luaL_Buffer* B) {
  if (B->lvl <= 1) return;
  lua_State* L = B->L;
  int toget = 1;
  size_t toplen = lua_strlen(L, -1);
  do {
    size_t l = lua_strlen(L, -(toget + 1));
    // The first test asks how many pieces would remain if merging stopped now. Lengths 3000, 1024
    // and 2048, the last on top, merge fully: 2048 exceeds 1024, then 3072 exceeds 3000, so toget
    // is 3 and lvl becomes 1.
    if (B->lvl - toget + 1 >= LIMIT || toplen > l) {
      toplen += l;
      toget++;
    } else {
      break;
    }
  } while (toget < B->lvl);
  lua_concat(L, toget);
  B->lvl = B->lvl - toget + 1;
}

static void buffinit(lua_State* L, luaL_Buffer* B, int wide) {
  B->L = L;
  B->p = B->buffer;
  // lvl counts the pieces on the Lua stack. They must be on top whenever the buffer is used, so a
  // caller has to remove its own values between calls.
  B->lvl = 0;
  B->wide = wide;
}

void luaL_buffinit(lua_State* L, luaL_Buffer* B) { buffinit(L, B, 0); }

void luaL_wbuffinit(lua_State* L, luaL_Buffer* B) { buffinit(L, B, 1); }

char* luaL_prepbuffer(luaL_Buffer* B) {
  // The block is empty afterwards, so the caller can write up to LUAL_BUFFERSIZE bytes and report
  // them with luaL_addsize.
  if (emptybuffer(B)) adjuststack(B);
  return B->buffer;
}

void luaL_addlstring(luaL_Buffer* B, const char* s, size_t l) {
  while (l > 0) {
    if (bufffree(B) == 0) luaL_prepbuffer(B);
    // Long input goes in block by block: 1500 bytes into an empty buffer copy 1024, flush, then
    // copy 476.
    size_t n = l < bufffree(B) ? l : bufffree(B);
    memcpy(B->p, s, n);
    B->p += n;
    s += n;
    l -= n;
  }
}

void luaL_addstring(luaL_Buffer* B, const char* s) { luaL_addlstring(B, s, strlen(s)); }

void luaL_addlwstring(luaL_Buffer* B, const lua_WChar* s, size_t n) {
  for (size_t i = 0; i < n; i++) {
    // Flushing when less than one unit fits keeps a unit from being split between two pieces.
    if (bufffree(B) < sizeof(lua_WChar)) luaL_prepbuffer(B);
    memcpy(B->p, &s[i], sizeof(lua_WChar));
    B->p += sizeof(lua_WChar);
  }
}

void luaL_pushresult(luaL_Buffer* B) {
  emptybuffer(B);
  if (B->lvl == 0) {
    lua_pushliteral(B->L, "");  // nothing was added
  } else {
    lua_concat(B->L, B->lvl);
  }
  // The result counts as the single remaining piece.
  B->lvl = 1;
}

void luaL_pushnarrow(lua_State* L, int idx) {
  // The wide value stays at its index while the pieces go above it, so w remains valid. The index
  // itself is not used after the first push.
  const lua_WChar* w = lua_towstring(L, idx);
  size_t n = lua_strlen(L, idx);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (size_t i = 0; i < n; i++) luaL_putchar(&b, static_cast<char>(w[i] & 0xFF));
  luaL_pushresult(&b);
}

// A wide value joins a wide buffer as units and a narrow one in its narrow form.
static bool addwidevalue(luaL_Buffer* B) {
  lua_State* L = B->L;
  if (lua_type(L, -1) != LUA_TWSTRING) return false;
  if (B->wide) {
    luaL_addlwstring(B, lua_towstring(L, -1), lua_strlen(L, -1));
    lua_pop(L, 1);
  } else {
    luaL_pushnarrow(L, -1);
    // Removes the wide original from under its narrow copy. The call below then finds a narrow
    // string and cannot come back here again.
    lua_remove(L, -2);
    luaL_addvalue(B);
  }
  return true;
}

void luaL_addvalue(luaL_Buffer* B) {
  if (addwidevalue(B)) return;
  lua_State* L = B->L;
  // Measuring first also turns a number into a string in place, so what is copied or kept as a
  // piece is text.
  size_t vl = lua_strlen(L, -1);
  if (vl <= bufffree(B)) {
    memcpy(B->p, lua_tostring(L, -1), vl);
    B->p += vl;
    lua_pop(L, 1);
  } else {
    // emptybuffer pushes the block above the value although its bytes came first; the insert swaps
    // the two. The value then becomes a piece itself, without being copied through the block.
    if (emptybuffer(B)) lua_insert(L, -2);  // the block's piece goes below the value
    B->lvl++;
    adjuststack(B);
  }
}

// Chunk loading.

namespace {

struct LoadS {
  const char* s;
  size_t size;
};

struct FileCloser {
  void operator()(TFile* f) const { ks_close(f); }
};
typedef std::unique_ptr<TFile, FileCloser> FileHandle;

// The reader hands out buff itself, so it must outlive each read until the parser asks for more.
struct LoadF {
  FileHandle f;
  char buff[LUAL_BUFFERSIZE];
};

}  // namespace

static const char* getS(lua_State*, void* ud, size_t* size) {
  LoadS* ls = static_cast<LoadS*>(ud);
  if (ls->size == 0) return nullptr;
  *size = ls->size;
  // The whole text goes out in one call; the zero size makes the next call report the end.
  ls->size = 0;
  return ls->s;
}

static const char* getF(lua_State*, void* ud, size_t* size) {
  LoadF* lf = static_cast<LoadF*>(ud);
  if (ks_eof(lf->f.get())) return nullptr;
  *size = ks_read(lf->f.get(), lf->buff, sizeof(lf->buff));
  // A read of no bytes ends the chunk, whether from end of file or failure. luaL_loadfile tells
  // the two apart with ks_error.
  return *size > 0 ? lf->buff : nullptr;
}

int luaL_loadbuffer(lua_State* L, const char* buff, size_t size, const char* name) {
  LoadS ls{buff, size};
  return lua_load(L, getS, &ls, name);
}

static int errfile(lua_State* L, int fnameindex, const char* filename, const char* reason) {
  lua_pushfstring(L, "cannot read %s: %s", filename, reason);
  // The chunk name was kept at fnameindex; removing it leaves only the message for the caller.
  lua_remove(L, fnameindex);
  return LUA_ERRFILE;
}

// The system's text for errno, or the fallback when the failure set none.
static const char* errnotext(const char* fallback) { return errno != 0 ? strerror(errno) : fallback; }

// Scripts load only from the assets: never by direct path ("::") or from the user's folders.
static bool isassetname(const char* name) {
  static const char* const refused[] = {"::", "user:", "common:", "desktop:"};
  for (const char* prefix : refused) {
    // Case is ignored, so "USER:a" is refused just as "user:a" is.
    if (strncasecmp(name, prefix, strlen(prefix)) == 0) return false;
  }
  return true;
}

static bool openchunk(LoadF* lf, const char* filename, unsigned mode) {
  // Clearing errno first means that a value found afterwards comes from this attempt.
  errno = 0;
  lf->f.reset(ks_open(filename, mode));
  return lf->f != nullptr;
}

// A first byte that is neither blank nor printable (a precompiled or UTF-16 chunk) asks for binary mode.
static bool looksbinary(int c) { return c < 0 || !(isspace(c) || isprint(c)); }

int luaL_loadfile(lua_State* L, const char* filename) {
  if (filename == nullptr) {
    lua_pushliteral(L, "cannot read stdin: no file name given");
    return LUA_ERRFILE;
  }
  // The slot that the name pushed next will take. The leading "@" tells Lua that the chunk name is
  // a file name.
  int fnameindex = lua_gettop(L) + 1;
  lua_pushfstring(L, "@%s", filename);
  if (!isassetname(filename)) return errfile(L, fnameindex, filename, "not an asset");
  LoadF lf;
  if (!openchunk(&lf, filename, 1)) return errfile(L, fnameindex, filename, errnotext("not found"));
  int c = ks_getc(lf.f.get());
  // The byte goes back so that the parser also sees the start of the chunk.
  ks_ungetc(lf.f.get());
  // The second open starts again from the first byte and replaces the handle, closing the earlier
  // one.
  if (looksbinary(c) && !openchunk(&lf, filename, 0)) {
    return errfile(L, fnameindex, filename, errnotext("not found"));
  }
  errno = 0;
  int status = lua_load(L, getF, &lf, lua_tostring(L, -1));
  // A read error outranks the load status, because a file cut short may still compile. Whatever
  // lua_load pushed is dropped, down to the name, before the message is built.
  if (ks_error(lf.f.get())) {
    const char* reason = errnotext("read error");
    lua_settop(L, fnameindex);
    return errfile(L, fnameindex, filename, reason);
  }
  // Takes the name out from below, leaving just the compiled function or the error message.
  lua_remove(L, fnameindex);
  return status;
}

// Running chunks with error reports through "_ALERT".

// Writes the value at index to the standard error stream.
static void writeerror(lua_State* L, int index) {
  const char* msg = lua_tostring(L, index);
  if (msg != nullptr) {
    fprintf(stderr, "%s\n", msg);
  } else {
    fprintf(stderr, "(error object is a %s value)\n", lua_typename(L, lua_type(L, index)));
  }
}

// The host may run chunks outside any protected call: neither the look-up of "_ALERT" nor
// its call may raise an error there. An alert that fails has its own error written instead.
static void callalert(lua_State* L, int status) {
  if (status == 0) return;
  lua_pushliteral(L, "_ALERT");
  // A raw read bypasses any metamethod on the globals table.
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_isfunction(L, -1)) {
    lua_insert(L, -2);
    // The call consumes the alert function and the message; if it fails, its own error takes their
    // place and is popped after printing.
    if (lua_pcall(L, 1, 0, 0) != 0) {
      writeerror(L, -1);
      lua_pop(L, 1);
    }
  } else {
    // The value found under "_ALERT" is on top, so the error message is at -2. Both are popped.
    writeerror(L, -2);
    lua_pop(L, 2);
  }
}

static int aux_do(lua_State* L, int status) {
  // A chunk that failed to load is not run; its message goes straight to the alert. After a
  // successful run all of the results stay on the stack.
  if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
  callalert(L, status);
  return status;
}

int lua_dobuffer(lua_State* L, const char* buff, size_t size, const char* name) {
  return aux_do(L, luaL_loadbuffer(L, buff, size, name));
}

// The text doubles as the chunk name, and it ends at its first zero byte.
int lua_dostring(lua_State* L, const char* text) { return lua_dobuffer(L, text, strlen(text), text); }
