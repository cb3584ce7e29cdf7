// Precompiled chunks: dump and reload in both byte orders, and refusal of bad chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lua/lfunc.h"
#include "lua/lobject.h"
#include "lua/lopcodes.h"
#include "lua/lstate.h"
#include "lua/lundump.h"
#include "script.h"

namespace {

// Turns compiled functions into byte strings and loads them back, first unchanged and then damaged
// in chosen places. appendChunk is the writer the dump calls with each piece; it gathers the bytes
// in the std::string behind ud and returns 0 to let the dump go on. The Chunks fixture compiles
// the shared program, dumps it in either byte order and checks its results after reloading. The
// later tests cut, patch or build chunks and compare the loader's exact message. Several tests
// read the compiled function straight from the top of the stack, so loading must have just
// succeeded there.
int appendChunk(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

// A nonzero result tells the dump to stop; the counter lets the test see whether it asks again.
int failingWriter(lua_State*, const void*, size_t, void* ud) {
  ++*static_cast<int*>(ud);
  return 1;
}

// The loop skips i = 3 and stores i * 2, so t[4] + t[5] is 8 + 10 = 18. f(1, 2, 3) adds its first
// argument to the two extra ones counted in arg.n, giving 3, and 0x10 | 1 is 17. The closing nil
// must survive as a sixth result.
const char* program =
    "local w = L\"wide\\x20ac\" local t = {} for i = 1, 5 do if i == 3 then continue end t[i] = i * 2 end "
    "local function f(a, ...) return a + arg.n end "
    "return w, t[4] + t[5], f(1, 2, 3), 0x10 | 1, 'narrow', nil";

class Chunks : public ::testing::Test {
 protected:
  // Compiles the program and writes it in the given byte order.
  std::string compile(int endian) {
    EXPECT_EQ(0, s.load(program, "=prog"));
    std::string chunk;
    // The closure on the stack keeps this function alive, so it is popped only after the dump.
    const Proto* p = lclosure(clvalue(L->top - 1))->p;
    EXPECT_EQ(1, luaU_dumpendian(L, p, appendChunk, &chunk, endian));
    lua_pop(L, 1);
    return chunk;
  }

  int loadChunk(const std::string& chunk, const char* name = "=prog") { return s.load(chunk, name); }

  void checkRun() {
    ASSERT_EQ(0, lua_pcall(L, 0, LUA_MULTRET, 0)) << s.message();
    ASSERT_EQ(6, lua_gettop(L));
    const lua_WChar* w = lua_towstring(L, 1);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(5u, lua_strlen(L, 1));
    EXPECT_EQ(0x20AC, w[4]);
    EXPECT_EQ(18, lua_tonumber(L, 2));
    EXPECT_EQ(3, lua_tonumber(L, 3));
    EXPECT_EQ(17, lua_tonumber(L, 4));
    EXPECT_STREQ("narrow", lua_tostring(L, 5));
    EXPECT_TRUE(lua_isnil(L, 6));
    // The caller runs this once per byte order, and the absolute indices 1 to 6 need an empty
    // stack each time.
    lua_settop(L, 0);
  }

  Script s;
  lua_State* L = s.L;
};

TEST_F(Chunks, DumpedChunkBehavesTheSameInBothByteOrders) {
  // One of the two orders is foreign to the machine running the test, so the loader has to swap
  // bytes for it.
  for (int endian : {0, 1}) {
    std::string chunk = compile(endian);
    ASSERT_EQ(0, loadChunk(chunk)) << s.message();
    checkRun();
  }
}

TEST_F(Chunks, HeaderLayout) {
  // A fixed byte order keeps the expected header the same on any machine. The size check comes
  // first so that memcmp cannot read past the end.
  std::string chunk = compile(0);
  ASSERT_GE(chunk.size(), 22u);
  const unsigned char header[] = {0x1B, 'L', 'u', 'a', 0x50, 0, 4, 4, 4, 6, 8, 9, 9, 8,
                                  0x41, 0x7D, 0xF5, 0xE7, 0x68, 0x93, 0x09, 0xB6};
  EXPECT_EQ(0, memcmp(header, chunk.data(), sizeof(header)));
}

TEST_F(Chunks, DumpThroughTheHostInterface) {
  ASSERT_EQ(0, s.load("return 1 + 2"));
  std::string chunk;
  EXPECT_EQ(1, lua_dump(L, appendChunk, &chunk));
  int calls = 0;
  // lua_dump reports a failed writer as 0, and the single call counted below shows that it stops
  // at the first failure.
  EXPECT_EQ(0, lua_dump(L, failingWriter, &calls));
  EXPECT_EQ(1, calls);
  ASSERT_EQ(0, loadChunk(chunk));
  ASSERT_EQ(0, lua_pcall(L, 0, 1, 0));
  EXPECT_EQ(3, lua_tonumber(L, -1));
  lua_pushnumber(L, 5);
  // The value on top is now a number, which cannot be dumped.
  EXPECT_EQ(0, lua_dump(L, appendChunk, &chunk));
}

TEST_F(Chunks, BadHeadersAreRefused) {
  std::string good = compile(luaU_endianness());
  // Each row overwrites one byte of an otherwise good header. The version byte holds major and
  // minor in its two halves, so 0x51 reads as 5.1 and 0x4F as 4.15.
  struct {
    size_t offset;
    char value;
    const char* message;
  } cases[] = {
      {1, 'X', "bad signature in prog"},
      {4, 0x51, "prog too new: read version 5.1; expected at most 5.0"},
      {4, 0x4F, "prog too old: read version 4.15; expected at least 5.0"},
      {6, 8, "virtual machine mismatch in prog: size of int is 4 but read 8"},
      {7, 8, "virtual machine mismatch in prog: size of size_t is 4 but read 8"},
      {9, 7, "virtual machine mismatch in prog: size of OP is 6 but read 7"},
      {13, 4, "virtual machine mismatch in prog: size of number is 8 but read 4"},
  };
  for (const auto& c : cases) {
    std::string chunk = good;
    chunk[c.offset] = c.value;
    EXPECT_EQ(LUA_ERRRUN, loadChunk(chunk)) << c.message;
    EXPECT_EQ(c.message, s.message());
    lua_settop(L, 0);
  }
  std::string foreign = good;
  foreign[5] = 2;
  EXPECT_EQ(LUA_ERRRUN, loadChunk(foreign));
  EXPECT_EQ("unknown number format in prog", s.message());
}

TEST_F(Chunks, TruncatedChunksFailCleanly) {
  std::string good = compile(luaU_endianness());
  // Tries each cut from 4 bytes up to one short of the whole chunk, so that no read in the loader
  // can run out of data without reporting it.
  for (size_t n = 4; n < good.size(); n++) {
    EXPECT_EQ(LUA_ERRRUN, loadChunk(good.substr(0, n))) << n;
    EXPECT_EQ("unexpected end of file in prog", s.message()) << n;
    lua_settop(L, 0);
  }
}

TEST_F(Chunks, HugeCountsFailWithoutHugeAllocations) {
  std::string good = compile(luaU_endianness());
  // A count of one billion with only 40 bytes behind it. The loader must notice the missing data
  // and not reserve room for the full count first.
  const int32_t big = 1000000000;
  std::string crafted = good.substr(0, 22);
  const uint32_t nosource = 0;
  crafted.append(reinterpret_cast<const char*>(&nosource), 4);
  const int32_t line = 0;
  crafted.append(reinterpret_cast<const char*>(&line), 4);
  // The length is given explicitly because the bytes begin with zeros, which would end a plain
  // string literal at once.
  crafted.append("\0\0\0\2", 4);
  crafted.append(reinterpret_cast<const char*>(&big), 4);
  crafted.append(40, '\0');
  EXPECT_EQ(LUA_ERRRUN, loadChunk(crafted));
  EXPECT_EQ("unexpected end of file in prog", s.message());
}

TEST_F(Chunks, BinaryStringName) {
  std::string good = compile(luaU_endianness());
  // Passes the chunk's own bytes as its name. A name that starts with the precompiled mark is
  // reported as "binary string" instead of being printed.
  EXPECT_EQ(LUA_ERRRUN, loadChunk(good.substr(0, 30), good.c_str()));
  EXPECT_EQ("unexpected end of file in binary string", s.message());
}

TEST_F(Chunks, BadCodeIsRefused) {
  ASSERT_EQ(0, s.load("local a = 1 return a"));
  Proto* p = lclosure(clvalue(L->top - 1))->p;
  struct {
    const char* what;
    Instruction ins;
  } cases[] = {
      {"opcode past the list", 39u},
      {"register past the frame", CREATE_ABC(OP_MOVE, 200, 0, 0)},
      {"constant past the list", CREATE_ABx(OP_LOADK, 0, 50)},
      {"jump out of the code", CREATE_ABx(OP_JMP, 0, MAXARG_sBx + 100)},
      {"upvalue the function lacks", CREATE_ABC(OP_GETUPVAL, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    // The bad instruction is needed only while dumping. It is put back right away because p
    // belongs to the live function on the stack, which the next row uses again.
    Instruction saved = p->code[0];
    p->code[0] = c.ins;
    std::string chunk;
    luaU_dump(L, p, appendChunk, &chunk);
    p->code[0] = saved;
    EXPECT_EQ(LUA_ERRRUN, loadChunk(chunk)) << c.what;
    EXPECT_EQ("bad code in prog", s.message()) << c.what;
    // Removes the message only, leaving the function that owns p in place.
    lua_pop(L, 1);
  }
}

TEST_F(Chunks, OpcodeNumbers) {
  ASSERT_EQ(0, s.load("local a, b = 1, 2 local c = a & b local d = a | 1 local e = a ^ b local f = function() return a end"));
  Proto* p = lclosure(clvalue(L->top - 1))->p;
  bool sawBand = false, sawBorK = false, sawPow = false, sawClosure = false;
  // Dumped chunks store opcodes as numbers, so renumbering them would break existing chunks.
  // Operands from MAXSTACK upward mean constants: for a | 1, C minus MAXSTACK must lead to the
  // constant 1, while a & b uses two registers.
  for (int i = 0; i < p->sizecode; i++) {
    Instruction ins = p->code[i];
    int op = GET_OPCODE(ins);
    if (op == 16) sawBand = GETARG_B(ins) < MAXSTACK && GETARG_C(ins) < MAXSTACK;
    if (op == 17) sawBorK = GETARG_C(ins) >= MAXSTACK && nvalue(&p->k[GETARG_C(ins) - MAXSTACK]) == 1;
    if (op == 20) sawPow = true;
    if (op == 38) sawClosure = true;
  }
  EXPECT_TRUE(sawBand);
  EXPECT_TRUE(sawBorK);
  EXPECT_TRUE(sawPow);
  EXPECT_TRUE(sawClosure);
}

TEST_F(Chunks, TableHintOperands) {
  // The first hint sizes the hash part and the second the array part. B holds the array size as a
  // small float, exponent * 8 + mantissa: 16 is halved twice to 4, giving 2 * 8 + 4 = 20. C is the
  // base-2 logarithm of the hash size plus one, so 8 gives 4, and 0 stands for no hash part.
  // Without hints the listed items are counted.
  struct {
    const char* text;
    int b;
    int c;
  } cases[] = {{"return {&8 &16}", 20, 4}, {"return {&2 10, 20, 30}", 3, 2}, {"return {1, 2; x = 1}", 2, 1},
               {"return {&0 &0}", 0, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(0, s.load(c.text)) << c.text;
    Proto* p = lclosure(clvalue(L->top - 1))->p;
    ASSERT_EQ(OP_NEWTABLE, GET_OPCODE(p->code[0]));
    EXPECT_EQ(c.b, GETARG_B(p->code[0])) << c.text;
    EXPECT_EQ(c.c, GETARG_C(p->code[0])) << c.text;
    lua_pop(L, 1);
  }
}

TEST_F(Chunks, ConstantsAreShared) {
  ASSERT_EQ(0, s.load("local a, b, c, d = L\"x\", L\"x\", 'x', 'x'"));
  Proto* p = lclosure(clvalue(L->top - 1))->p;
  // Equal literals share a constant, but wide and narrow "x" must stay apart: four literals, two
  // entries.
  EXPECT_EQ(2, p->sizek);
}

}  // namespace
