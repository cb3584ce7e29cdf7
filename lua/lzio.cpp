// Buffered stream over a chunk reader, and the scratch buffer.
#include "lua/lzio.h"

#include <cstring>

#include "lua/lmem.h"
#include "lua/lstate.h"

int luaZ_fill(ZIO* z) {
  size_t size;
  const char* buff = z->reader(nullptr, z->data, &size);
  if (buff == nullptr || size == 0) {
    z->n = 0;
    return EOZ;
  }
  z->n = size - 1;
  z->p = buff;
  return char2int(*(z->p++));
}

// Makes the current block non-empty; false at the end of the stream.
static bool ensureblock(ZIO* z) {
  if (z->n > 0) return true;
  if (luaZ_fill(z) == EOZ) return false;
  z->n++;
  z->p--;
  return true;
}

int luaZ_lookahead(ZIO* z) {
  if (!ensureblock(z)) return EOZ;
  return char2int(*z->p);
}

// The next two bytes as one unit, first byte low; never reads past the current block.
int luaZ_lookahead_2(ZIO* z) {
  if (!ensureblock(z) || z->n < 2) return EOZ;
  return char2int(z->p[0]) | (char2int(z->p[1]) << 8);
}

void luaZ_init(ZIO* z, lua_Chunkreader reader, void* data, const char* name) {
  z->reader = reader;
  z->data = data;
  z->name = name;
  z->n = 0;
  z->p = nullptr;
  z->wide = 0;
}

size_t luaZ_read(ZIO* z, void* b, size_t n) {
  while (n) {
    if (!ensureblock(z)) return n;
    size_t m = (n <= z->n) ? n : z->n;
    memcpy(b, z->p, m);
    z->n -= m;
    z->p += m;
    b = static_cast<char*>(b) + m;
    n -= m;
  }
  return 0;
}

// Marks the scratch-buffer growth for the allocation function, also when it fails.
struct ScratchFlag {
  lua_State* L;
  lu_int32 saved;
  explicit ScratchFlag(lua_State* state) : L(state), saved(state->allocflags) { L->allocflags = 1; }
  ~ScratchFlag() { L->allocflags = saved; }
};

void luaZ_resizebuffer(lua_State* L, Mbuffer* buff, size_t size) {
  luaM_reallocvector(L, buff->buffer, buff->buffsize, size, char);
  buff->buffsize = size;
}

char* luaZ_openspace(lua_State* L, Mbuffer* buff, size_t n) {
  if (n > buff->buffsize) {
    if (n < LUA_MINBUFFER) n = LUA_MINBUFFER;
    ScratchFlag flag(L);
    luaZ_resizebuffer(L, buff, n);
  }
  return buff->buffer;
}
