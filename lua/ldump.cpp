// Chunk writer: the header and the function records, in a chosen byte order.
#include <algorithm>
#include <cstring>

#include "lua/lobject.h"
#include "lua/lopcodes.h"
#include "lua/lstate.h"
#include "lua/lundump.h"

// Serializes a tree of function prototypes through a caller-supplied writer. luaU_dumpendian fills
// one DumpState, writes the header, then walks the prototypes depth first through DumpFunction and
// DumpConstants, which call each other. Output reaches the writer through DumpBlock, and
// multi-byte values pass DumpScalar first so they can be reversed. A failed write only sets a
// flag: the walk still runs to its end but sends nothing more.
struct DumpState {
  lua_State* L;
  lua_Chunkwriter write;
  void* data;
  bool swap;
  bool failed;  // the first failed write stops the dump
};

static void DumpBlock(const void* b, size_t size, DumpState* D) {
  if (D->failed || size == 0) return;
  if ((*D->write)(D->L, b, size, D->data) != 0) D->failed = true;
}

// The size must not exceed 8, the length of the local copy. With swap set, the bytes 01 00 00 00
// go out as 00 00 00 01.
static void DumpScalar(const void* b, size_t size, DumpState* D) {
  unsigned char bytes[8];
  memcpy(bytes, b, size);
  if (D->swap) std::reverse(bytes, bytes + size);
  DumpBlock(bytes, size, D);
}

static void DumpByte(int y, DumpState* D) {
  char x = cast(char, y);
  DumpBlock(&x, 1, D);
}

static void DumpInt(int x, DumpState* D) {
  int32_t v = x;
  DumpScalar(&v, sizeof(v), D);
}

// The length is narrowed to 32 bits, so the field has the same width whatever the host's size_t.
static void DumpSize(size_t x, DumpState* D) {
  uint32_t v = cast(uint32_t, x);
  DumpScalar(&v, sizeof(v), D);
}

static void DumpNumber(lua_Number x, DumpState* D) { DumpScalar(&x, sizeof(x), D); }

static void DumpString(const TString* s, DumpState* D) {
  // A null string is a bare 0, while an empty one is size 1 and a zero byte, so the two stay
  // distinct.
  if (s == nullptr) {
    DumpSize(0, D);
    return;
  }
  size_t size = s->len + 1;
  DumpSize(size, D);
  DumpBlock(getstr(s), size, D);
}

static void DumpWString(const TString* s, DumpState* D) {
  // The count is in units including the terminator, not in bytes; units go out one by one because
  // byte order applies within each.
  DumpSize(s->len + 1, D);
  const lua_WChar* units = getwstr(s);
  for (size_t i = 0; i <= s->len; i++) DumpScalar(&units[i], sizeof(lua_WChar), D);
}

static void DumpFunction(const Proto* f, const TString* p, DumpState* D);

static void DumpConstants(const Proto* f, DumpState* D) {
  DumpInt(f->sizek, D);
  for (int i = 0; i < f->sizek; i++) {
    const TObject* o = &f->k[i];
    DumpByte(ttype(o), D);
    switch (ttype(o)) {
      case LUA_TNUMBER:
        DumpNumber(nvalue(o), D);
        break;
      case LUA_TSTRING:
        DumpString(tsvalue(o), D);
        break;
      case LUA_TWSTRING:
        DumpWString(tsvalue(o), D);
        break;
      default:
        break;
    }
  }
  DumpInt(f->sizep, D);
  for (int i = 0; i < f->sizep; i++) DumpFunction(f->p[i], f->source, D);
}

static void DumpFunction(const Proto* f, const TString* p, DumpState* D) {
  // A nested function that shares its parent's source writes a null string instead of repeating
  // it. The root is passed null for p, so its own source is written.
  DumpString((f->source == p) ? nullptr : f->source, D);
  DumpInt(f->lineDefined, D);
  DumpByte(f->nups, D);
  DumpByte(f->numparams, D);
  DumpByte(f->is_vararg, D);
  DumpByte(f->maxstacksize, D);
  DumpInt(f->sizelineinfo, D);
  for (int i = 0; i < f->sizelineinfo; i++) DumpInt(f->lineinfo[i], D);
  DumpInt(f->sizelocvars, D);
  for (int i = 0; i < f->sizelocvars; i++) {
    DumpString(f->locvars[i].varname, D);
    DumpInt(f->locvars[i].startpc, D);
    DumpInt(f->locvars[i].endpc, D);
  }
  DumpInt(f->sizeupvalues, D);
  for (int i = 0; i < f->sizeupvalues; i++) DumpString(f->upvalues[i], D);
  DumpConstants(f, D);
  DumpInt(f->sizecode, D);
  for (int i = 0; i < f->sizecode; i++) DumpScalar(&f->code[i], sizeof(Instruction), D);
}

static void DumpHeader(DumpState* D, int endian) {
  DumpBlock(LUA_SIGNATURE, strlen(LUA_SIGNATURE), D);
  DumpByte(VERSION, D);
  DumpByte(endian, D);
  DumpByte(4, D);
  DumpByte(4, D);
  DumpByte(sizeof(Instruction), D);
  DumpByte(SIZE_OP, D);
  DumpByte(SIZE_A, D);
  DumpByte(SIZE_B, D);
  DumpByte(SIZE_C, D);
  DumpByte(sizeof(lua_Number), D);
  DumpNumber(TEST_NUMBER, D);
}

int luaU_dumpendian(lua_State* L, const Proto* f, lua_Chunkwriter w, void* data, int endian) {
  DumpState D;
  D.L = L;
  D.write = w;
  D.data = data;
  D.swap = (endian != luaU_endianness());
  D.failed = false;
  DumpHeader(&D, endian);
  DumpFunction(f, nullptr, &D);
  // The writer signals failure with nonzero, but the dump itself returns 1 for success and 0 for
  // failure.
  return D.failed ? 0 : 1;
}

int luaU_dump(lua_State* L, const Proto* f, lua_Chunkwriter w, void* data) {
  return luaU_dumpendian(L, f, w, data, luaU_endianness());
}
