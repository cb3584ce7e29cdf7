// Tables: array part for keys 1..n, hash part with chained scatter and Brent's variation.
#include "lua/ltable.h"

#include <cmath>
#include <cstring>

#include "lua/ldebug.h"
#include "lua/lgc.h"
#include "lua/lmem.h"
#include "lua/lstate.h"
#include "lua/ltm.h"

// Keeps a table's values in two parts: an array for small integer keys and a vector of nodes whose
// colliding keys are chained through next. A lookup tries the array when the key is an integer,
// then walks the chain from the key's main position and ends at the shared luaO_nilobject if
// nothing matches. Writers get a slot back and store the value themselves. When an insertion finds
// no free node, rehash counts the live keys, chooses new sizes and resize moves the entries, so
// slot pointers taken earlier no longer hold.
#define MAXBITS 24
#define MAXASIZE (1 << MAXBITS)

#define hashpow2(t, n) (gnode(t, (n) & cast(lu_hash, (t)->nodemask)))
// The divisor is odd: 8 nodes give n % 7, so node 7 is no key's main position here. The | 1 keeps
// a single node from dividing by zero.
#define hashmod(t, n) (gnode(t, ((n) % ((sizenode(t) - 1) | 1))))
#define hashpointer(t, p) hashmod(t, cast(lu_hash, cast(uintptr_t, p) ^ (cast(uintptr_t, p) >> 32)))

// Tables without a hash part share this node, so it must not be written or freed.
#define isdummy(L, t) ((t)->node == G(L)->dummynode)

static Node* hashnum(const Table* t, lua_Number n) {
  if (n == 0) n = 0;  // -0 and 0 are one key
  uint32_t a[2];
  memcpy(a, &n, sizeof(a));
  return hashmod(t, a[0] + a[1]);
}

Node* luaH_mainposition(const Table* t, const TObject* key) {
  switch (ttype(key)) {
    case LUA_TNUMBER:
      return hashnum(t, nvalue(key));
    case LUA_TSTRING:
    case LUA_TWSTRING:
      return hashpow2(t, tsvalue(key)->hash);
    case LUA_TBOOLEAN:
      return hashpow2(t, cast(lu_hash, bvalue(key)));
    case LUA_TLIGHTUSERDATA:
      return hashpointer(t, pvalue(key));
    default:
      return hashpointer(t, gcvalue(key));
  }
}

// Integer value of a number key when it is one, else 0 (not an array index).
static int arrayindex(const TObject* key) {
  if (ttisnumber(key)) {
    lua_Number n = nvalue(key);
    // The range test must precede the cast, which is undefined for values outside int; NaN fails
    // it too. 2.5 casts to 2, differs from n and gives 0.
    if (n >= 1 && n <= MAXASIZE) {
      int k = cast(int, n);
      if (cast(lua_Number, k) == n) return k;
    }
  }
  return 0;
}

// Position of a key in traversal order; dead keys still match their old object.
static int findindex(lua_State* L, Table* t, StkId key) {
  if (ttisnil(key)) return -1;
  int i = arrayindex(key);
  // Array slots are numbered from 0 and nodes follow them: with sizearray 4, key 4 is position 3
  // and node 0 is position 4.
  if (0 < i && i <= t->sizearray) return i - 1;
  Node* n = luaH_mainposition(t, key);
  do {
    if (luaO_rawequalObj(gkey(n), key) ||
        (ttype(gkey(n)) == LUA_TDEADKEY && iscollectable(key) && gcvalue(gkey(n)) == gcvalue(key)))
      return cast(int, n - t->node) + t->sizearray;
    n = n->next;
  } while (n);
  luaG_runerror(L, "invalid key for `next'");
}

int luaH_next(lua_State* L, Table* t, StkId key) {
  int i = findindex(L, t, key);
  for (i++; i < t->sizearray; i++) {
    if (!ttisnil(&t->array[i])) {
      setnvalue(key, cast(lua_Number, i + 1));
      setobj(key + 1, &t->array[i]);
      return 1;
    }
  }
  for (i -= t->sizearray; i < sizenode(t); i++) {
    if (!ttisnil(gval(gnode(t, i)))) {
      setobj(key, gkey(gnode(t, i)));
      setobj(key + 1, gval(gnode(t, i)));
      return 1;
    }
  }
  return 0;
}

// Largest power of two n such that more than half of the slots 1..n would be used.
static int computesizes(const int nums[], int* narray) {
  int a = 0, na = 0, n = 0;
  // Keys 1, 2, 3 and 5 put one in each of nums[0] to nums[3], with *narray 4. Sizes 1, 2 and 4
  // would hold 1, 2 and 3 keys, each more than half, so n is 4 and na is 3. Size 8 would need more
  // than 4 keys, so the loop stops and key 5 goes to the hash part.
  for (int i = 0, twotoi = 1; twotoi / 2 < *narray; i++, twotoi *= 2) {
    if (nums[i] > 0) {
      a += nums[i];
      if (a > twotoi / 2) {
        n = twotoi;
        na = a;
      }
    }
  }
  *narray = n;
  return na;
}

// nums[i]: integer keys k with 2^(i-1) < k <= 2^i.
static int countint(const TObject* key, int nums[]) {
  int k = arrayindex(key);
  if (k == 0) return 0;
  nums[luaO_log2(cast(unsigned int, k - 1)) + 1]++;
  return 1;
}

static int numusearray(const Table* t, int nums[]) {
  int ause = 0;
  for (int i = 0; i < t->sizearray; i++) {
    if (!ttisnil(&t->array[i])) {
      nums[luaO_log2(cast(unsigned int, i)) + 1]++;
      ause++;
    }
  }
  return ause;
}

static int numusehash(const Table* t, int nums[], int* nasize) {
  int totaluse = 0, ause = 0;
  for (int i = sizenode(t) - 1; i >= 0; i--) {
    const Node* n = &t->node[i];
    // Entries set to nil are not counted, so they get no room in the new sizes.
    if (!ttisnil(gval(n))) {
      ause += countint(gkey(n), nums);
      totaluse++;
    }
  }
  *nasize += ause;
  return totaluse;
}

static void setarrayvector(lua_State* L, Table* t, int size) {
  luaM_reallocvector(L, t->array, t->sizearray, size, TObject);
  for (int i = t->sizearray; i < size; i++) setnilvalue(&t->array[i]);
  t->sizearray = size;
}

static void setnodevector(lua_State* L, Table* t, int lsize) {
  if (lsize == 0) {
    t->node = G(L)->dummynode;
    t->lsizenode = 0;
    t->nodemask = 0;
    t->firstfree = t->node;
    return;
  }
  if (lsize > MAXBITS) luaG_runerror(L, "table overflow");
  int size = twoto(lsize);
  t->node = luaM_newvector(L, size, Node);
  for (int i = 0; i < size; i++) {
    t->node[i].next = nullptr;
    setnilvalue(gkey(gnode(t, i)));
    setnilvalue(gval(gnode(t, i)));
  }
  t->lsizenode = cast(lu_byte, lsize);
  t->nodemask = size - 1;
  // One past the last node, because getfreepos steps down before it tests.
  t->firstfree = t->node + size;
}

static void resize(lua_State* L, Table* t, int nasize, int nhsize) {
  int oldasize = t->sizearray;
  int oldhsize = t->lsizenode;
  Node* nold = t->node;
  // Taken before setnodevector replaces t->node, which the test reads.
  bool olddummy = isdummy(L, t);
  if (nasize > oldasize) setarrayvector(L, t, nasize);
  setnodevector(L, t, nhsize);
  if (nasize < oldasize) {
    // Lowering the size first makes luaH_setnum put these keys into the new nodes instead of back
    // into the slots being dropped.
    t->sizearray = nasize;
    for (int i = nasize; i < oldasize; i++) {
      if (!ttisnil(&t->array[i])) setobj(luaH_setnum(L, t, i + 1), &t->array[i]);
    }
    luaM_reallocvector(L, t->array, oldasize, nasize, TObject);
  }
  for (int i = twoto(oldhsize) - 1; i >= 0; i--) {
    Node* old = nold + i;
    if (!ttisnil(gval(old))) setobj(luaH_set(L, t, gkey(old)), gval(old));
  }
  if (!olddummy) luaM_freearray(L, nold, twoto(oldhsize), Node);
}

static void rehash(lua_State* L, Table* t, const TObject* extrakey) {
  int nums[MAXBITS + 2] = {0};
  int nasize = numusearray(t, nums);
  int totaluse = nasize;
  totaluse += numusehash(t, nums, &nasize);
  nasize += countint(extrakey, nums);
  totaluse++;
  int na = computesizes(nums, &nasize);
  // A log size of 0 means no nodes of its own, so a single hash key needs 1, which gives 2 nodes.
  resize(L, t, nasize, luaO_log2(cast(unsigned int, totaluse - na)) + 1);
}

Table* luaH_new(lua_State* L, int narray, int lnhash) {
  Table* t = luaM_new(L, Table);
  luaC_link(L, t, LUA_TTABLE);
  t->metatable = luaT_typetable(L, LUA_TTABLE);
  t->flags = cast(lu_byte, ~0);
  // The table is already linked for the collector and setnodevector can raise an error, so both
  // parts must be valid and empty before they are sized.
  t->array = nullptr;
  t->sizearray = 0;
  t->lsizenode = 0;
  t->nodemask = 0;
  t->node = G(L)->dummynode;
  t->firstfree = t->node;
  t->gclist = nullptr;
  setarrayvector(L, t, narray);
  setnodevector(L, t, lnhash);
  return t;
}

void luaH_free(lua_State* L, Table* t) {
  if (!isdummy(L, t)) luaM_freearray(L, t->node, sizenode(t), Node);
  luaM_freearray(L, t->array, t->sizearray, TObject);
  luaM_freelem(L, t);
}

static Node* getfreepos(Table* t) {
  while (t->firstfree > t->node) {
    t->firstfree--;
    // Tests the key, not the value: a node whose value became nil may still link a chain. The
    // pointer only moves down until a resize resets it.
    if (ttisnil(gkey(t->firstfree))) return t->firstfree;
  }
  return nullptr;
}

// Inserts a key that is not present; a colliding node out of its main position moves away.
static TObject* newkey(lua_State* L, Table* t, const TObject* key) {
  Node* mp = luaH_mainposition(t, key);
  // A main position with a nil value is reused in place, and its next link stays so that a chain
  // through it remains whole.
  if (!ttisnil(gval(mp)) || isdummy(L, t)) {
    Node* n = getfreepos(t);
    if (n == nullptr) {
      rehash(L, t, key);
      return luaH_set(L, t, key);
    }
    Node* othern = luaH_mainposition(t, gkey(mp));
    // The resident belongs to another chain, so its predecessor is relinked to the copy in n and
    // the new key starts its own chain at mp.
    if (othern != mp) {
      while (othern->next != mp) othern = othern->next;
      othern->next = n;
      *n = *mp;
      mp->next = nullptr;
      setnilvalue(gval(mp));
    } else {
      // Both keys share this main position; the new one goes second and the head stays put.
      n->next = mp->next;
      mp->next = n;
      mp = n;
    }
  }
  setobj(gkey(mp), key);
  return gval(mp);
}

static const TObject* getany(Table* t, const TObject* key) {
  Node* n = luaH_mainposition(t, key);
  do {
    if (luaO_rawequalObj(gkey(n), key)) return gval(n);
    n = n->next;
  } while (n);
  return &luaO_nilobject;
}

const TObject* luaH_getnum(Table* t, int key) {
  // One unsigned comparison checks both ends: key 0 becomes 4294967295 and fails.
  if (cast(unsigned int, key - 1) < cast(unsigned int, t->sizearray)) return &t->array[key - 1];
  lua_Number nk = cast(lua_Number, key);
  Node* n = hashnum(t, nk);
  do {
    if (ttisnumber(gkey(n)) && nvalue(gkey(n)) == nk) return gval(n);
    n = n->next;
  } while (n);
  return &luaO_nilobject;
}

const TObject* luaH_get(Table* t, const TObject* key) {
  switch (ttype(key)) {
    case LUA_TSTRING:
      return luaH_getstr(t, tsvalue(key));
    case LUA_TNUMBER: {
      lua_Number n = nvalue(key);
      if (n >= INT_MIN && n <= INT_MAX) {
        int k = cast(int, n);
        if (cast(lua_Number, k) == n) return luaH_getnum(t, k);
      }
      return getany(t, key);
    }
    // Free nodes hold nil keys, so a search for nil could match one.
    case LUA_TNIL:
      return &luaO_nilobject;
    default:
      return getany(t, key);
  }
}

TObject* luaH_set(lua_State* L, Table* t, const TObject* key) {
  const TObject* p = luaH_get(t, key);
  if (p == &luaO_nilobject) return luaH_newkey(L, t, key);
  // The flags cache which metamethods are absent, and the caller may now store one.
  t->flags = 0;
  return const_cast<TObject*>(p);
}

TObject* luaH_newkey(lua_State* L, Table* t, const TObject* key) {
  t->flags = 0;
  if (ttisnil(key)) luaG_runerror(L, "table index is nil");
  // NaN never equals itself, so its entry could not be found again.
  if (ttisnumber(key) && std::isnan(nvalue(key))) luaG_runerror(L, "table index is NaN");
  return newkey(L, t, key);
}

// Leaves flags alone, since a number cannot name a metamethod.
TObject* luaH_setnum(lua_State* L, Table* t, int key) {
  const TObject* p = luaH_getnum(t, key);
  if (p != &luaO_nilobject) return const_cast<TObject*>(p);
  TObject k;
  setnvalue(&k, cast(lua_Number, key));
  return newkey(L, t, &k);
}
