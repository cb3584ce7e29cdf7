// Tables: an array part for integer keys and a chained hash part.
#pragma once

#include "lua/lobject.h"

#define gnode(t, i) (&(t)->node[i])
#define gkey(n) (&(n)->i_key)
#define gval(n) (&(n)->i_val)

const TObject* luaH_getnum(Table* t, int key);
TObject* luaH_setnum(lua_State* L, Table* t, int key);
// Inline: every field, method and global lookup of the interpreter goes through it.
inline const TObject* luaH_getstr(Table* t, TString* key) {
  Node* n = gnode(t, key->hash & cast(lu_hash, t->nodemask));
  do {
    if (ttisstring(gkey(n)) && tsvalue(gkey(n)) == key) return gval(n);
    n = n->next;
  } while (n);
  return &luaO_nilobject;
}

// The array slot of a number key within the array part, or null.
inline const TObject* luaH_arrayslot(Table* t, lua_Number key) {
  if (!(key >= 1 && key <= t->sizearray)) return nullptr;
  int k = cast(int, key);
  return cast(lua_Number, k) == key ? &t->array[k - 1] : nullptr;
}
const TObject* luaH_get(Table* t, const TObject* key);
TObject* luaH_set(lua_State* L, Table* t, const TObject* key);
// The slot of key, which t lacks, made for it; a nil or NaN key raises an error.
TObject* luaH_newkey(lua_State* L, Table* t, const TObject* key);
Table* luaH_new(lua_State* L, int narray, int lnhash);
void luaH_free(lua_State* L, Table* t);
int luaH_next(lua_State* L, Table* t, StkId key);
Node* luaH_mainposition(const Table* t, const TObject* key);
