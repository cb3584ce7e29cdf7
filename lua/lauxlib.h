// Auxiliary library: argument checks, string buffers and chunk loading for host functions.
#pragma once

#include <climits>
#include <cstddef>

#include "lua/lua.h"

struct luaL_reg {
  const char* name;
  lua_CFunction func;
};

void luaL_openlib(lua_State* L, const char* libname, const luaL_reg* l, int nup);
int luaL_getmetafield(lua_State* L, int obj, const char* event);
int luaL_callmeta(lua_State* L, int obj, const char* event);
int luaL_typerror(lua_State* L, int narg, const char* tname);
int luaL_argerror(lua_State* L, int narg, const char* extramsg);
const char* luaL_checklstring(lua_State* L, int narg, size_t* len);
const char* luaL_optlstring(lua_State* L, int narg, const char* def, size_t* len);
const lua_WChar* luaL_checklwstring(lua_State* L, int narg, size_t* len);
lua_Number luaL_checknumber(lua_State* L, int narg);
lua_Number luaL_optnumber(lua_State* L, int narg, lua_Number def);

// Numbers as integers, truncated toward zero and held to the type's range (NaN gives 0).
int luaL_checkint(lua_State* L, int narg);
int luaL_optint(lua_State* L, int narg, int def);
long luaL_checklong(lua_State* L, int narg);
long luaL_optlong(lua_State* L, int narg, long def);
long long luaL_numbertointeger(lua_Number n, long long lo, long long hi);

void luaL_checkstack(lua_State* L, int space, const char* msg);
void luaL_checktype(lua_State* L, int narg, int t);
void luaL_checkany(lua_State* L, int narg);

// Pushes the narrow form of the wide string at idx: the low byte of every unit.
void luaL_pushnarrow(lua_State* L, int idx);

void luaL_where(lua_State* L, int level);
int luaL_error(lua_State* L, const char* fmt, ...);

int luaL_getn(lua_State* L, int t);
void luaL_setn(lua_State* L, int t, int n);

int luaL_loadfile(lua_State* L, const char* filename);
int luaL_loadbuffer(lua_State* L, const char* buff, size_t size, const char* name);

#define luaL_argcheck(L, cond, numarg, extramsg) \
  if (!(cond)) luaL_argerror(L, numarg, extramsg)
#define luaL_checkstring(L, n) (luaL_checklstring(L, (n), nullptr))
#define luaL_optstring(L, n, d) (luaL_optlstring(L, (n), (d), nullptr))

// String buffer: pieces of up to LUAL_BUFFERSIZE bytes are collected on the stack.
// A wide buffer holds 16-bit units as byte pairs and yields wide strings.
#define LUAL_BUFFERSIZE 1024

struct luaL_Buffer {
  char* p;
  int lvl;
  int wide;
  lua_State* L;
  alignas(lua_WChar) char buffer[LUAL_BUFFERSIZE];
};

#define luaL_putchar(B, c) \
  ((void)((B)->p < ((B)->buffer + LUAL_BUFFERSIZE) || luaL_prepbuffer(B)), (*(B)->p++ = (char)(c)))
#define luaL_addsize(B, n) ((B)->p += (n))

void luaL_buffinit(lua_State* L, luaL_Buffer* B);
void luaL_wbuffinit(lua_State* L, luaL_Buffer* B);
char* luaL_prepbuffer(luaL_Buffer* B);
void luaL_addlstring(luaL_Buffer* B, const char* s, size_t l);
void luaL_addlwstring(luaL_Buffer* B, const lua_WChar* s, size_t n);
void luaL_addstring(luaL_Buffer* B, const char* s);
void luaL_addvalue(luaL_Buffer* B);
void luaL_pushresult(luaL_Buffer* B);

// Load and run a chunk in protected mode; a failure goes to "_ALERT" (or the standard error).
int lua_dostring(lua_State* L, const char* text);
int lua_dobuffer(lua_State* L, const char* buff, size_t size, const char* name);
