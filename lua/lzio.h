// Buffered stream over a chunk reader, and the growable scratch buffer.
#pragma once

#include "lua/llimits.h"

#define EOZ (-1)

struct Zio {
  size_t n;           // bytes still unread
  const char* p;      // current position in the block
  lua_Chunkreader reader;
  void* data;
  const char* name;
  int wide;           // 1: two bytes a source character, low byte first
};
typedef Zio ZIO;

#define char2int(c) cast(int, cast(unsigned char, (c)))
#define zgetc(z) (((z)->n--) > 0 ? char2int(*(z)->p++) : luaZ_fill(z))
#define zname(z) ((z)->name)

void luaZ_init(ZIO* z, lua_Chunkreader reader, void* data, const char* name);
size_t luaZ_read(ZIO* z, void* b, size_t n);
int luaZ_lookahead(ZIO* z);
int luaZ_lookahead_2(ZIO* z);
int luaZ_fill(ZIO* z);

struct Mbuffer {
  char* buffer;
  size_t buffsize;
};

#define luaZ_initbuffer(L, buff) ((buff)->buffer = nullptr, (buff)->buffsize = 0)
#define luaZ_sizebuffer(buff) ((buff)->buffsize)
#define luaZ_buffer(buff) ((buff)->buffer)

char* luaZ_openspace(lua_State* L, Mbuffer* buff, size_t n);
void luaZ_resizebuffer(lua_State* L, Mbuffer* buff, size_t size);
#define luaZ_freebuffer(L, buff) luaZ_resizebuffer(L, buff, 0)
