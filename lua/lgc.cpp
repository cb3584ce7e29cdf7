// Mark-and-sweep collector with weak tables and userdata finalizers.
#include "lua/lgc.h"

#include <cstring>

#include "lua/ldebug.h"
#include "lua/ldo.h"
#include "lua/lfunc.h"
#include "lua/lmem.h"
#include "lua/lstate.h"
#include "lua/lstring.h"
#include "lua/ltable.h"
#include "lua/ltm.h"

// Runs a full collection in one go: mark, sweep, shrink, then finalize. mark starts from the roots
// and pushes containers on the tmark list, which propagatemarks empties; weak tables are set aside
// on three lists and cleared once reachability is known. Unreached userdata with a finalizer are
// moved to tmudata and marked again, so they outlive the sweep. luaC_callGCTM then puts them back
// among ordinary userdata and calls their finalizers, and a later cycle can free them.
struct GCState {
  GCObject* tmark;  // gray objects still to traverse
  GCObject* wk;     // weak-key tables
  GCObject* wv;     // weak-value tables
  GCObject* wkv;    // tables weak in both
  global_State* g;
};

// A fixed object counts as marked, so a normal sweep keeps it even when nothing reaches it.
#define ismarked(x) (((x)->marked & (MARKBIT | FIXEDBIT)) != 0)
#define isfinalized(u) (((u)->marked & NOTFINALIZEDBIT) == 0)
#define markfinalized(u) ((u)->marked &= cast(lu_byte, ~NOTFINALIZEDBIT))

static void reallymarkobject(GCState* st, GCObject* o);

#define markvalue(st, o) { if (iscollectable(o) && !ismarked(gcvalue(o))) reallymarkobject(st, gcvalue(o)); }
#define markobject(st, t) { if ((t) && !ismarked(t)) reallymarkobject(st, t); }

// The default branch assumes a Proto, so a new container type needs a case here as well as in
// propagatemarks and freeobj.
static GCObject** gclistof(GCObject* o) {
  switch (o->tt) {
    case LUA_TTABLE:
      return &static_cast<Table*>(o)->gclist;
    case LUA_TFUNCTION:
      return &static_cast<Closure*>(o)->gclist;
    case LUA_TTHREAD:
      return &static_cast<lua_State*>(o)->gclist;
    default:
      return &static_cast<Proto*>(o)->gclist;
  }
}

// Strings have no children and userdata have just a metatable, so they are finished here.
// Containers are queued instead of traversed, which keeps long chains of tables from recursing
// deeply.
static void reallymarkobject(GCState* st, GCObject* o) {
  o->marked |= MARKBIT;
  switch (o->tt) {
    case LUA_TSTRING:
    case LUA_TWSTRING:
      return;
    case LUA_TUSERDATA:
      markobject(st, static_cast<Udata*>(o)->metatable);
      return;
    case LUA_TUPVAL: {
      UpVal* uv = static_cast<UpVal*>(o);
      markvalue(st, uv->v);
      return;
    }
    default:
      *gclistof(o) = st->tmark;
      st->tmark = o;
      return;
  }
}

static void traversetable(GCState* st, Table* h) {
  markobject(st, h->metatable);
  bool weakkey = false, weakvalue = false;
  const TObject* mode = gfasttm(st->g, h->metatable, TM_MODE);
  // The weak bits are rebuilt on each traversal because the metatable or its mode may have changed
  // since the last cycle.
  h->marked &= cast(lu_byte, ~(KEYWEAK | VALUEWEAK));
  if (mode && ttisstring(mode)) {
    weakkey = strchr(svalue(mode), 'k') != nullptr;
    weakvalue = strchr(svalue(mode), 'v') != nullptr;
    if (weakkey || weakvalue) {
      h->marked |= cast(lu_byte, (weakkey ? KEYWEAK : 0) | (weakvalue ? VALUEWEAK : 0));
      GCObject** list = weakkey ? (weakvalue ? &st->wkv : &st->wk) : &st->wv;
      // gclist is free for reuse here, as propagatemarks has already taken the table off the gray
      // list.
      h->gclist = *list;
      *list = h;
    }
  }
  if (!weakvalue) {
    for (int i = 0; i < h->sizearray; i++) markvalue(st, &h->array[i]);
  }
  for (int i = sizenode(h) - 1; i >= 0; i--) {
    Node* n = gnode(h, i);
    // An entry with a nil value is empty, so its key must not be kept alive.
    if (ttisnil(gval(n))) continue;
    if (!weakkey) markvalue(st, gkey(n));
    if (!weakvalue) markvalue(st, gval(n));
  }
}

static void traverseproto(GCState* st, Proto* f) {
  if (f->source) markobject(st, f->source);
  for (int i = 0; i < f->sizek; i++) markvalue(st, &f->k[i]);
  for (int i = 0; i < f->sizeupvalues; i++) {
    if (f->upvalues[i]) markobject(st, f->upvalues[i]);
  }
  for (int i = 0; i < f->sizep; i++) {
    if (f->p[i]) markobject(st, f->p[i]);
  }
  for (int i = 0; i < f->sizelocvars; i++) {
    if (f->locvars[i].varname) markobject(st, f->locvars[i].varname);
  }
}

static void traverseclosure(GCState* st, Closure* cl) {
  if (cl->isC) {
    CClosure* c = cclosure(cl);
    for (int i = 0; i < c->nupvalues; i++) markvalue(st, &c->upvalue[i]);
    return;
  }
  LClosure* l = lclosure(cl);
  markvalue(st, &l->g);
  if (l->p) markobject(st, l->p);
  for (int i = 0; i < l->nupvalues; i++) {
    UpVal* u = l->upvals[i];
    // Slots start out null, so a collection may meet a closure whose upvalues are not all filled
    // in yet.
    if (u == nullptr) continue;
    markvalue(st, u->v);
    // Open upvalues carry the mark permanently and are not swept. A closed one is in the swept
    // list and must be marked here, its value having been marked just above.
    if (u->v == &u->value) u->marked |= MARKBIT;
  }
}

static void traversestack(GCState* st, lua_State* L1) {
  markvalue(st, gt(L1));
  if (L1->stack == nullptr) return;
  StkId lim = L1->top;
  // A frame may use registers above the current top, so the limit is the highest top of any active
  // frame.
  for (CallInfo* ci = L1->base_ci; ci <= L1->ci; ci++) {
    if (lim < ci->top) lim = ci->top;
  }
  StkId o;
  for (o = L1->stack; o < L1->top; o++) markvalue(st, o);
  // Slots past the top are not marked, so they are set to nil; otherwise a stale one could refer
  // to a freed object once the top rises over it.
  for (; o <= lim; o++) setnilvalue(o);
  luaD_shrinkstack(L1, lim);
}

static void propagatemarks(GCState* st) {
  while (st->tmark) {
    GCObject* o = st->tmark;
    switch (o->tt) {
      case LUA_TTABLE:
        // The object is unlinked before it is traversed, because traversal pushes new objects on
        // the same list and may reuse gclist for a weak list.
        st->tmark = static_cast<Table*>(o)->gclist;
        traversetable(st, static_cast<Table*>(o));
        break;
      case LUA_TFUNCTION:
        st->tmark = static_cast<Closure*>(o)->gclist;
        traverseclosure(st, static_cast<Closure*>(o));
        break;
      case LUA_TTHREAD:
        st->tmark = static_cast<lua_State*>(o)->gclist;
        traversestack(st, static_cast<lua_State*>(o));
        break;
      default:
        st->tmark = static_cast<Proto*>(o)->gclist;
        traverseproto(st, static_cast<Proto*>(o));
        break;
    }
  }
}

// Strings are values, never weak: meeting one in a weak table keeps it.
static bool valismarked(const TObject* o) {
  if (ttisstring(o) || ttiswstring(o)) {
    gcvalue(o)->marked |= MARKBIT;
    return true;
  }
  return !iscollectable(o) || ismarked(gcvalue(o));
}

// The key is retagged rather than erased: the node keeps its place in the table, but the key no
// longer counts as a collectable reference.
static void removekey(Node* n) {
  setnilvalue(gval(n));
  if (iscollectable(gkey(n))) ttype(gkey(n)) = LUA_TDEADKEY;
}

static void cleartablekeys(GCObject* l) {
  for (; l; l = static_cast<Table*>(l)->gclist) {
    Table* h = static_cast<Table*>(l);
    for (int i = sizenode(h) - 1; i >= 0; i--) {
      Node* n = gnode(h, i);
      if (!ttisnil(gval(n)) && !valismarked(gkey(n))) removekey(n);
    }
  }
}

static void cleartablevalues(GCObject* l) {
  for (; l; l = static_cast<Table*>(l)->gclist) {
    Table* h = static_cast<Table*>(l);
    for (int i = 0; i < h->sizearray; i++) {
      if (!valismarked(&h->array[i])) setnilvalue(&h->array[i]);
    }
    for (int i = sizenode(h) - 1; i >= 0; i--) {
      Node* n = gnode(h, i);
      if (!ttisnil(gval(n)) && !valismarked(gval(n))) removekey(n);
    }
  }
}

static void freeobj(lua_State* L, GCObject* o) {
  switch (o->tt) {
    case LUA_TPROTO:
      luaF_freeproto(L, static_cast<Proto*>(o));
      break;
    case LUA_TFUNCTION:
      luaF_freeclosure(L, static_cast<Closure*>(o));
      break;
    case LUA_TUPVAL:
      luaM_freelem(L, static_cast<UpVal*>(o));
      break;
    case LUA_TTABLE:
      luaH_free(L, static_cast<Table*>(o));
      break;
    case LUA_TTHREAD:
      luaE_freethread(L, static_cast<lua_State*>(o));
      break;
    case LUA_TSTRING:
      // The string itself is unlinked by sweeplist; here the table's count is kept in step, as
      // checkSizes relies on it.
      G(L)->strt.nuse--;
      luaM_free(L, o, sizestring(static_cast<TString*>(o)->len));
      break;
    case LUA_TWSTRING:
      G(L)->strt.nuse--;
      luaM_free(L, o, sizewstring(static_cast<TString*>(o)->len));
      break;
    case LUA_TUSERDATA:
      luaM_free(L, o, udatasize(static_cast<Udata*>(o)));
      break;
  }
}

// p addresses the link that leads to curr, so the head and later items are removed the same way.
// Survivors lose their mark for the next cycle; a nonzero all frees fixed objects too.
static void sweeplist(lua_State* L, GCObject** p, int all) {
  GCObject* curr;
  while ((curr = *p) != nullptr) {
    if (!all && ismarked(curr)) {
      curr->marked &= cast(lu_byte, ~MARKBIT);
      p = &curr->next;
    } else {
      *p = curr->next;
      freeobj(L, curr);
    }
  }
}

static void sweepstrings(lua_State* L, int all) {
  stringtable* tb = &G(L)->strt;
  for (int i = 0; i < tb->size; i++) {
    // The bound keeps the look-ahead from reading past the end of the bucket array.
    if (i + STRINGSAHEAD < tb->size) __builtin_prefetch(tb->hash[i + STRINGSAHEAD]);
    sweeplist(L, &tb->hash[i], all);
  }
}

void luaC_sweep(lua_State* L, int all) {
  sweeplist(L, &G(L)->rootudata, all);
  sweepstrings(L, all);
  sweeplist(L, &G(L)->rootgc, all);
  // Freeing threads closes their upvalues, which join the list again.
  while (all && G(L)->rootgc) sweeplist(L, &G(L)->rootgc, all);
}

// Moves unreached userdata with a finalizer to the pending list; returns their size.
static lu_mem separateudata(lua_State* L) {
  lu_mem deadmem = 0;
  GCObject** p = &G(L)->rootudata;
  GCObject* collected = nullptr;
  GCObject** lastcollected = &collected;
  GCObject* curr;
  while ((curr = *p) != nullptr) {
    Udata* u = static_cast<Udata*>(curr);
    if (ismarked(curr) || isfinalized(u)) {
      p = &curr->next;
    } else if (fasttm(L, u->metatable, TM_GC) == nullptr) {
      // With no finalizer the userdata is flagged as finalized, so later cycles skip the metatable
      // lookup and the sweep frees it.
      markfinalized(u);
      p = &curr->next;
    } else {
      deadmem += udatasize(u);
      *p = curr->next;
      curr->next = nullptr;
      *lastcollected = curr;
      // Appending at the tail keeps the list order, and the pending userdata of earlier cycles are
      // joined on after the new ones.
      lastcollected = &curr->next;
    }
  }
  *lastcollected = G(L)->tmudata;
  G(L)->tmudata = collected;
  return deadmem;
}

void luaC_separateudata(lua_State* L) { separateudata(L); }

static void marktmu(GCState* st) {
  for (GCObject* u = st->g->tmudata; u; u = u->next) {
    // The mark is set without a test, as these userdata must survive the coming sweep and their
    // metatables are needed to find the finalizer.
    u->marked |= MARKBIT;
    markobject(st, static_cast<Udata*>(u)->metatable);
  }
}

static lu_mem mark(lua_State* L) {
  GCState st;
  st.g = G(L);
  st.tmark = nullptr;
  st.wk = st.wv = st.wkv = nullptr;
  markvalue(&st, defaultmeta(L));
  for (int i = 0; i < NUM_TYPEMETA; i++) markvalue(&st, &G(L)->typemeta[i]);
  markvalue(&st, registry(L));
  // The main thread is never swept, so its mark bit is not trusted: traverse it always.
  lua_State* mainthread = G(L)->mainthread;
  mainthread->marked |= MARKBIT;
  traversestack(&st, mainthread);
  if (L != mainthread) markobject(&st, L);
  propagatemarks(&st);
  // Weak values are cleared before userdata are revived, so a weak value cannot hand out a
  // userdata that is about to be finalized. Weak keys wait until after the second propagation, so
  // entries keyed by such userdata can still be found by the finalizer.
  cleartablevalues(st.wkv);
  cleartablevalues(st.wv);
  GCObject* wkv = st.wkv;
  // The lists restart empty so that the second propagation collects just the newly reached tables;
  // wk continues, because its keys have not been cleared yet.
  st.wkv = nullptr;
  st.wv = nullptr;
  lu_mem deadmem = separateudata(L);
  marktmu(&st);
  propagatemarks(&st);
  cleartablekeys(wkv);
  cleartablekeys(st.wk);
  cleartablevalues(st.wv);
  cleartablekeys(st.wkv);
  cleartablevalues(st.wkv);
  return deadmem;
}

static void checkSizes(lua_State* L) {
  global_State* g = G(L);
  // With 1024 buckets the table is halved when fewer than 256 strings remain, as long as 1024 is
  // above twice MINSTRTABSIZE.
  if (g->strt.nuse < cast(lu_int32, g->strt.size / 4) && g->strt.size > MINSTRTABSIZE * 2)
    luaS_resize(L, g->strt.size / 2);
  if (luaZ_sizebuffer(&g->buff) > LUA_MINBUFFER * 2) {
    size_t newsize = luaZ_sizebuffer(&g->buff) / 2;
    luaZ_resizebuffer(L, &g->buff, newsize);
  }
}

static void do1gcTM(lua_State* L, Udata* udata) {
  const TObject* tm = fasttm(L, udata->metatable, TM_GC);
  if (tm != nullptr) {
    setobj(L->top, tm);
    setuvalue(L->top + 1, udata);
    L->top += 2;
    luaD_call(L, L->top - 2, 0);
  }
}

void luaC_callGCTM(lua_State* L) {
  // Three slots are needed: one that holds the userdata, then the finalizer and its argument.
  luaD_checkstack(L, 3);
  L->top++;  // keeps the userdata alive while its finalizer runs
  while (G(L)->tmudata != nullptr) {
    GCObject* o = G(L)->tmudata;
    Udata* udata = static_cast<Udata*>(o);
    // The userdata is relinked before the call, so the lists are consistent if the finalizer
    // starts another collection or raises an error.
    G(L)->tmudata = udata->next;
    udata->next = G(L)->rootudata;
    G(L)->rootudata = o;
    setuvalue(L->top - 1, udata);
    o->marked &= cast(lu_byte, ~MARKBIT);
    // Clearing the bit ensures the finalizer is not run a second time for the same userdata.
    markfinalized(udata);
    do1gcTM(L, udata);
  }
  L->top--;
}

void luaC_collectgarbage(lua_State* L) {
  lu_mem deadmem = mark(L);
  luaC_sweep(L, 0);
  checkSizes(L);
  // Pending userdata still count in nblocks but will soon go. With nblocks 1000 and deadmem 200
  // the threshold is 1800, not 2000. It is set before finalizers run because they may allocate.
  G(L)->GCthreshold = 2 * G(L)->nblocks - deadmem;
  luaC_callGCTM(L);
}

// The object starts unmarked, so it must be reachable from a root before the next collection or it
// will be freed.
void luaC_link(lua_State* L, GCObject* o, lu_byte tt) {
  o->next = G(L)->rootgc;
  G(L)->rootgc = o;
  o->marked = 0;
  o->tt = tt;
}
