// Precompiled chunks: loading (either byte order, every field checked) and dumping.
#pragma once

#include "lua/lobject.h"
#include "lua/lzio.h"

#define LUA_SIGNATURE "\033Lua"
#define VERSION 0x50
#define VERSION0 0x50
#define TEST_NUMBER ((lua_Number)3.14159265358979323846E7)

Proto* luaU_undump(lua_State* L, ZIO* Z, Mbuffer* buff);
int luaU_endianness(void);
// Writes the chunk in the machine's byte order; 0 when a write failed.
int luaU_dump(lua_State* L, const Proto* f, lua_Chunkwriter w, void* data);
// The same in a chosen byte order: 1 little-endian, 0 big-endian.
int luaU_dumpendian(lua_State* L, const Proto* f, lua_Chunkwriter w, void* data, int endian);
