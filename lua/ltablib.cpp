// Table library: the table "table", over arrays whose sizes come from luaL_getn and luaL_setn.
#include "lua/lauxlib.h"
#include "lua/lualib.h"

static int aux_getn(lua_State* L, int n) {
  luaL_checktype(L, n, LUA_TTABLE);
  return luaL_getn(L, n);
}

static int luaB_foreachi(lua_State* L) {
  int n = aux_getn(L, 1);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  for (int i = 1; i <= n; i++) {
    lua_pushvalue(L, 2);
    lua_pushnumber(L, i);
    lua_rawgeti(L, 1, i);
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
  }
  return 0;
}

static int luaB_foreach(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushnil(L);
  while (lua_next(L, 1)) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -3);  // key
    lua_pushvalue(L, -3);  // value
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 2);  // the result and the value; the key stays for lua_next
  }
  return 0;
}

static int luaB_getn(lua_State* L) {
  lua_pushnumber(L, aux_getn(L, 1));
  return 1;
}

static int luaB_setn(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_setn(L, 1, luaL_checkint(L, 2));
  return 0;
}

static int luaB_tinsert(lua_State* L) {
  int v = lua_gettop(L);
  long long n = static_cast<long long>(aux_getn(L, 1)) + 1;
  long long pos;
  if (v == 2) {
    pos = n;
  } else {
    pos = luaL_checkint(L, 2);
    if (pos > n) n = pos;  // the array grows to the new position
    v = 3;
  }
  luaL_setn(L, 1, static_cast<int>(n < INT_MAX ? n : INT_MAX));
  while (--n >= pos) {  // t[n+1] = t[n], from the top down
    lua_rawgeti(L, 1, static_cast<int>(n));
    lua_rawseti(L, 1, static_cast<int>(n + 1));
  }
  lua_pushvalue(L, v);
  lua_rawseti(L, 1, static_cast<int>(pos));
  return 0;
}

static int luaB_tremove(lua_State* L) {
  int n = aux_getn(L, 1);
  int pos = luaL_optint(L, 2, n);
  if (n <= 0) return 0;
  luaL_setn(L, 1, n - 1);
  lua_rawgeti(L, 1, pos);  // the result
  for (; pos < n; pos++) {
    lua_rawgeti(L, 1, pos + 1);
    lua_rawseti(L, 1, pos);
  }
  lua_pushnil(L);
  lua_rawseti(L, 1, n);
  return 1;
}

static int str_concat(lua_State* L) {
  luaL_Buffer b;
  size_t lsep;
  const char* sep = luaL_optlstring(L, 2, "", &lsep);
  long long i = luaL_optint(L, 3, 1);
  long long n = luaL_optint(L, 4, 0);
  luaL_checktype(L, 1, LUA_TTABLE);
  if (n == 0) n = luaL_getn(L, 1);
  luaL_buffinit(L, &b);
  for (; i <= n; i++) {
    lua_rawgeti(L, 1, static_cast<int>(i));
    luaL_argcheck(L, lua_isstring(L, -1), 1, "table contains non-strings");
    luaL_addvalue(&b);
    if (i != n) luaL_addlstring(&b, sep, lsep);
  }
  luaL_pushresult(&b);
  return 1;
}

// Quicksort over a[lo..up], with the median of three as pivot.

static void set2(lua_State* L, int i, int j) {
  lua_rawseti(L, 1, i);
  lua_rawseti(L, 1, j);
}

// a < b, by the order function at 2 or the < operator; a and b are negative indices.
static int sort_comp(lua_State* L, int a, int b) {
  if (lua_isnil(L, 2)) return lua_lessthan(L, a, b);
  lua_pushvalue(L, 2);
  lua_pushvalue(L, a - 1);  // -1 for the function
  lua_pushvalue(L, b - 2);  // -2 for the function and a
  lua_call(L, 2, 1);
  int res = lua_toboolean(L, -1);
  lua_pop(L, 1);
  return res;
}

// Orders a[lo], a[mid] and a[up]; returns false when the range holds no more than three elements.
static bool sortthree(lua_State* L, int lo, int up) {
  lua_rawgeti(L, 1, lo);
  lua_rawgeti(L, 1, up);
  if (sort_comp(L, -1, -2)) {
    set2(L, lo, up);
  } else {
    lua_pop(L, 2);
  }
  if (up - lo == 1) return false;
  int mid = lo + (up - lo) / 2;
  lua_rawgeti(L, 1, mid);
  lua_rawgeti(L, 1, lo);
  if (sort_comp(L, -2, -1)) {
    set2(L, mid, lo);
  } else {
    lua_pop(L, 1);
    lua_rawgeti(L, 1, up);
    if (sort_comp(L, -1, -2)) {
      set2(L, mid, up);
    } else {
      lua_pop(L, 2);
    }
  }
  return up - lo != 2;
}

// Splits a[lo..up] around the pivot a[mid] (moved to up-1); returns the pivot's final place.
static int partition(lua_State* L, int lo, int up) {
  int mid = lo + (up - lo) / 2;
  lua_rawgeti(L, 1, mid);
  lua_pushvalue(L, -1);
  lua_rawgeti(L, 1, up - 1);
  set2(L, mid, up - 1);
  int i = lo, j = up - 1;
  for (;;) {  // a[lo..i] <= P <= a[j..up]; the pivot P stays on the stack
    while (lua_rawgeti(L, 1, ++i), sort_comp(L, -1, -2)) {
      if (i > up) luaL_error(L, "invalid order function for sorting");
      lua_pop(L, 1);
    }
    while (lua_rawgeti(L, 1, --j), sort_comp(L, -3, -1)) {
      if (j < lo) luaL_error(L, "invalid order function for sorting");
      lua_pop(L, 1);
    }
    if (j < i) {
      lua_pop(L, 3);
      break;
    }
    set2(L, i, j);
  }
  lua_rawgeti(L, 1, up - 1);
  lua_rawgeti(L, 1, i);
  set2(L, up - 1, i);
  return i;
}

static void auxsort(lua_State* L, int lo, int up) {
  while (lo < up) {
    if (!sortthree(L, lo, up)) break;
    int p = partition(L, lo, up);
    // Recurse into the smaller part, loop over the larger one: the depth stays logarithmic.
    if (p - lo < up - p) {
      auxsort(L, lo, p - 1);
      lo = p + 1;
    } else {
      auxsort(L, p + 1, up);
      up = p - 1;
    }
  }
}

static int luaB_sort(lua_State* L) {
  int n = aux_getn(L, 1);
  luaL_checkstack(L, 40, "");
  if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  auxsort(L, 1, n);
  return 0;
}

static const luaL_reg tab_funcs[] = {
    {"concat", str_concat},   {"foreach", luaB_foreach}, {"foreachi", luaB_foreachi}, {"getn", luaB_getn},
    {"setn", luaB_setn},      {"sort", luaB_sort},       {"insert", luaB_tinsert},    {"remove", luaB_tremove},
    {nullptr, nullptr},
};

int luaopen_table(lua_State* L) {
  luaL_openlib(L, LUA_TABLIBNAME, tab_funcs, 0);
  return 1;
}
