// Pieces of the string library shared by its modules: format, lualex, and the raw number forms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lua/lauxlib.h"

int str_format(lua_State* L);
int str_lualex(lua_State* L);

// Formats the format at stack index arg with the arguments after it into B, which it initialises.
int str_format_helper(luaL_Buffer* B, lua_State* L, int arg);

// A number truncated toward zero, held to the 64-bit range (NaN gives 0); the raw integer forms
// keep its low bits.
int64_t strlib_truncate(lua_Number n);
// A number limited to 0 to 4294967295, then truncated.
uint32_t strlib_touint32(lua_Number n);
// A number rounded to single precision; beyond its range it becomes an infinity.
float strlib_tofloat(lua_Number n);
// Appends n bytes, in reverse order when swap is set.
void strlib_addbytes(luaL_Buffer* B, const void* p, size_t n, bool swap);
