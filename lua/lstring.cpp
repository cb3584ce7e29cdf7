// String table: interning of narrow and wide strings; creation of userdata.
#include "lua/lstring.h"

#include <cstring>

#include "lua/ldebug.h"
#include "lua/lgc.h"
#include "lua/lmem.h"
#include "lua/ltm.h"

void luaS_freeall(lua_State* L) {
  luaM_freearray(L, G(L)->strt.hash, G(L)->strt.size, TString*);
  G(L)->strt.hash = nullptr;
  G(L)->strt.size = 0;
}

// The new array is allocated before the table is touched, so an allocation error leaves the old
// one intact. Strings are relinked, not copied: one with hash 13 moves from chain 5 of 8 to chain
// 13 of 16.
void luaS_resize(lua_State* L, int newsize) {
  GCObject** newhash = luaM_newvector(L, newsize, GCObject*);
  stringtable* tb = &G(L)->strt;
  for (int i = 0; i < newsize; i++) newhash[i] = nullptr;
  for (int i = 0; i < tb->size; i++) {
    // The bound keeps the index inside the array; an empty chain's null is harmless because a
    // prefetch does not fault.
    if (i + STRINGSAHEAD < tb->size) __builtin_prefetch(tb->hash[i + STRINGSAHEAD]);
    GCObject* p = tb->hash[i];
    while (p) {
      GCObject* next = p->next;
      int h1 = lmod(static_cast<TString*>(p)->hash, newsize);
      p->next = newhash[h1];
      newhash[h1] = p;
      p = next;
    }
  }
  luaM_freearray(L, tb->hash, tb->size, TString*);
  tb->size = newsize;
  tb->hash = newhash;
}

// Links a new string at the head of its chain and grows the table when it gets crowded.
static TString* linkstring(lua_State* L, TString* ts, int tt, lu_hash h, size_t l) {
  ts->tt = cast(lu_byte, tt);
  ts->marked = 0;
  ts->reserved = 0;
  ts->hash = h;
  ts->len = cast(lu_int32, l);
  stringtable* tb = &G(L)->strt;
  int i = lmod(h, tb->size);
  ts->next = tb->hash[i];
  tb->hash[i] = ts;
  tb->nuse++;
  // Grows once strings outnumber chains: with 32 chains, the 33rd string doubles them to 64. The
  // size test keeps the doubling from overflowing an int.
  if (tb->nuse > cast(lu_int32, tb->size) && tb->size <= MAX_INT / 2) luaS_resize(L, tb->size * 2);
  return ts;
}

TString* luaS_newlstr(lua_State* L, const char* str, size_t l) {
  if (l == 0) str = "";
  lu_hash h = cast(lu_hash, l);
  // Long strings are sampled from the end: 31 bytes give step 1 and all are hashed, 100 bytes give
  // step 4 and 25 are.
  size_t step = (l >> 5) + 1;
  for (size_t l1 = l; l1 >= step; l1 -= step)
    h = h ^ ((h << 5) + (h >> 2) + cast(unsigned char, str[l1 - 1]));
  for (GCObject* o = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; o != nullptr; o = o->next) {
    // Both kinds of string share the chains, and the empty string of either kind hashes to 0, so
    // the type is checked before the contents.
    if (o->tt != LUA_TSTRING) continue;
    TString* ts = static_cast<TString*>(o);
    if (ts->len == l && memcmp(str, getstr(ts), l) == 0) return ts;
  }
  TString* ts = static_cast<TString*>(luaM_malloc(L, sizestring(l)));
  memcpy(getstr(ts), str, l);
  getstr(ts)[l] = '\0';
  return linkstring(L, ts, LUA_TSTRING, h, l);
}

// Here l counts wide units, not bytes, so the compare and the copy scale it by the unit size.
TString* luaS_newlwstr(lua_State* L, const lua_WChar* str, size_t l) {
  static const lua_WChar empty[1] = {0};
  if (l == 0) str = empty;
  lu_hash h = cast(lu_hash, l);
  size_t step = (l >> 5) + 1;
  for (size_t l1 = l; l1 >= step; l1 -= step) h = h ^ ((h << 5) + (h >> 2) + str[l1 - 1]);
  for (GCObject* o = G(L)->strt.hash[lmod(h, G(L)->strt.size)]; o != nullptr; o = o->next) {
    if (o->tt != LUA_TWSTRING) continue;
    TString* ts = static_cast<TString*>(o);
    if (ts->len == l && memcmp(str, getwstr(ts), l * sizeof(lua_WChar)) == 0) return ts;
  }
  TString* ts = static_cast<TString*>(luaM_malloc(L, sizewstring(l)));
  memcpy(getwstr(ts), str, l * sizeof(lua_WChar));
  getwstr(ts)[l] = 0;
  return linkstring(L, ts, LUA_TWSTRING, h, l);
}

static Udata* newudata(lua_State* L, lu_int32 len, size_t payload) {
  Udata* u = static_cast<Udata*>(luaM_malloc(L, sizeof(Udata) + payload));
  u->marked = NOTFINALIZEDBIT;
  u->tt = LUA_TUSERDATA;
  u->len = len;
  u->metatable = luaT_typetable(L, LUA_TUSERDATA);
  u->next = G(L)->rootudata;
  G(L)->rootudata = u;
  return u;
}

Udata* luaS_newudata(lua_State* L, size_t s) {
  // Tested before the rounding below, so that neither s + 1 nor the sum with the header can wrap
  // around.
  if (s > MAXBLOCKSIZE - sizeof(Udata) - 1) luaG_runerror(L, "memory allocation error: block too big");
  // Rounds up to an even length: 5 becomes 6 and 6 stays 6. The length 1 that luaS_newudatabox
  // records therefore never comes from here.
  size_t len = (s + 1) & ~cast(size_t, 1);
  return newudata(L, cast(lu_int32, len), len);
}

Udata* luaS_newudatabox(lua_State* L, void* p) {
  Udata* u = newudata(L, 1, BOXSIZE);
  memcpy(udatapayload(u), &p, sizeof(p));
  return u;
}
