// Chunk loader: checks every field against what the chunk holds and refuses bad chunks.
#include "lua/lundump.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lua/ldebug.h"
#include "lua/lfunc.h"
#include "lua/lmem.h"
#include "lua/lopcodes.h"
#include "lua/lstring.h"

// Arrays and strings grow as their elements arrive, so a false count cannot ask for a huge block.
#define FIRSTCHUNK 256

// Deepest nesting of function records.
#define MAXNESTING LUA_MAXPARSERLEVEL

// Rebuilds a tree of function prototypes from a binary chunk, read strictly from front to back.
// luaU_undump sets up this shared state, LoadHeader settles the byte order and the field sizes,
// and LoadFunction then reads each prototype, coming back to itself through LoadConstants for the
// nested ones. A failed check raises a Lua error that abandons the whole load. The scratch buffer
// b is reused from string to string, so its bytes must become a string object before the next one
// is read.
struct LoadState {
  lua_State* L;
  ZIO* Z;
  Mbuffer* b;
  const char* name;
  bool swap;
  int depth;
};

[[noreturn]] static void badcode(LoadState* S) { luaG_runerror(S->L, "bad code in %s", S->name); }

static void ezread(LoadState* S, void* b, size_t n) {
  if (luaZ_read(S->Z, b, n) != 0) luaG_runerror(S->L, "unexpected end of file in %s", S->name);
}

static int LoadByte(LoadState* S) {
  unsigned char c;
  ezread(S, &c, 1);
  return c;
}

static void reverse(void* b, size_t size) {
  unsigned char* p = static_cast<unsigned char*>(b);
  std::reverse(p, p + size);
}

static void LoadScalar(LoadState* S, void* b, size_t size) {
  ezread(S, b, size);
  // The bytes 00 00 01 00 from a big-endian chunk read as 65536 on a little-endian machine;
  // reversed they give the 256 that was written.
  if (S->swap) reverse(b, size);
}

static int LoadInt(LoadState* S) {
  int32_t x;
  LoadScalar(S, &x, sizeof(x));
  // Counts, line numbers and instruction positions come through here, so the loops that use them
  // can rely on a value of zero or more.
  if (x < 0) luaG_runerror(S->L, "bad integer in %s", S->name);
  return x;
}

static uint32_t LoadSize(LoadState* S) {
  uint32_t x;
  LoadScalar(S, &x, sizeof(x));
  return x;
}

static lua_Number LoadNumber(LoadState* S) {
  lua_Number x;
  LoadScalar(S, &x, sizeof(x));
  return x;
}

// Reads n bytes into the scratch buffer, growing it only as the bytes arrive.
static char* LoadBytes(LoadState* S, lu_mem n) {
  lu_mem have = 0;
  while (have < n) {
    // For n = 1000 the rounds end at 256, 512 and 1000 bytes. The buffer may move as it grows, so
    // its address is taken anew in each round.
    lu_mem want = std::min(n, std::max<lu_mem>(have * 2, FIRSTCHUNK));
    char* buffer = luaZ_openspace(S->L, S->b, want);
    ezread(S, buffer + have, want - have);
    have = want;
  }
  return luaZ_buffer(S->b);
}

static TString* LoadString(LoadState* S) {
  uint32_t size = LoadSize(S);
  // The stored size includes a terminating zero: "hi" has size 3, the empty string size 1, and
  // size 0 means that no string was written.
  if (size == 0) return nullptr;
  char* s = LoadBytes(S, size);
  return luaS_newlstr(S->L, s, size - 1);
}

static TString* LoadWString(LoadState* S) {
  uint32_t n = LoadSize(S);
  if (n == 0) badcode(S);
  lu_mem bytes = cast(lu_mem, n) * sizeof(lua_WChar);
  lua_WChar* units = reinterpret_cast<lua_WChar*>(LoadBytes(S, bytes));
  // LoadBytes delivers raw bytes, so the order is put right here unit by unit; reversing the whole
  // block would also reverse the text.
  if (S->swap) {
    for (uint32_t i = 0; i < n; i++) reverse(&units[i], sizeof(lua_WChar));
  }
  return luaS_newlwstr(S->L, units, n - 1);
}

// Grows a prototype array by one element, keeping its size field equal to what is allocated.
template <typename T>
static void growarray(LoadState* S, T*& v, int& size, int needed, int total, const T& blank) {
  if (needed < size) return;
  // With total = 300 the array grows to 256 and then to 300, so a finished array is exactly as
  // long as its count.
  int newsize = std::min(total, std::max(size * 2, FIRSTCHUNK));
  luaM_reallocvector(S->L, v, size, newsize, T);
  // The slots not yet read get a valid blank before size covers them, so a load that stops midway
  // leaves no raw memory inside the array.
  for (int i = size; i < newsize; i++) v[i] = blank;
  size = newsize;
}

static void LoadLines(LoadState* S, Proto* f) {
  int n = LoadInt(S);
  for (int i = 0; i < n; i++) {
    growarray(S, f->lineinfo, f->sizelineinfo, i, n, 0);
    f->lineinfo[i] = LoadInt(S);
  }
}

static void LoadLocals(LoadState* S, Proto* f) {
  int n = LoadInt(S);
  const LocVar blank = {nullptr, 0, 0};
  for (int i = 0; i < n; i++) {
    growarray(S, f->locvars, f->sizelocvars, i, n, blank);
    f->locvars[i].varname = LoadString(S);
    if (f->locvars[i].varname == nullptr) badcode(S);
    f->locvars[i].startpc = LoadInt(S);
    f->locvars[i].endpc = LoadInt(S);
  }
}

static void LoadUpvalues(LoadState* S, Proto* f) {
  int n = LoadInt(S);
  // The names may be left out altogether, but a partial list is refused. This needs nups, which
  // LoadFunction reads earlier.
  if (n != 0 && n != f->nups)
    luaG_runerror(S->L, "bad nupvalues in %s: read %d; expected %d", S->name, n, cast(int, f->nups));
  for (int i = 0; i < n; i++) {
    // The element type is spelled out because nullptr would make the compiler deduce a second,
    // conflicting type for T.
    growarray<TString*>(S, f->upvalues, f->sizeupvalues, i, n, nullptr);
    f->upvalues[i] = LoadString(S);
    if (f->upvalues[i] == nullptr) badcode(S);
  }
}

static Proto* LoadFunction(LoadState* S, TString* p);

static void LoadConstants(LoadState* S, Proto* f) {
  int n = LoadInt(S);
  TObject blank;
  setnilvalue(&blank);
  for (int i = 0; i < n; i++) {
    growarray(S, f->k, f->sizek, i, n, blank);
    TObject* o = &f->k[i];
    int t = LoadByte(S);
    switch (t) {
      case LUA_TNUMBER:
        setnvalue(o, LoadNumber(S));
        break;
      case LUA_TSTRING: {
        TString* s = LoadString(S);
        if (s == nullptr) badcode(S);
        setsvalue(o, s);
        break;
      }
      case LUA_TWSTRING:
        setwsvalue(o, LoadWString(S));
        break;
      case LUA_TNIL:
        break;
      default:
        luaG_runerror(S->L, "bad constant type (%d) in %s", t, S->name);
    }
  }
  // A second count follows the constants: that of the nested functions, which inherit this
  // function's source when they store none.
  n = LoadInt(S);
  for (int i = 0; i < n; i++) {
    growarray<Proto*>(S, f->p, f->sizep, i, n, nullptr);
    f->p[i] = LoadFunction(S, f->source);
  }
}

static void LoadCode(LoadState* S, Proto* f) {
  int n = LoadInt(S);
  for (int i = 0; i < n; i++) {
    growarray<Instruction>(S, f->code, f->sizecode, i, n, 0);
    LoadScalar(S, &f->code[i], sizeof(Instruction));
  }
}

static Proto* LoadFunction(LoadState* S, TString* p) {
  if (++S->depth > MAXNESTING) badcode(S);
  Proto* f = luaF_newproto(S->L);
  f->source = LoadString(S);
  if (f->source == nullptr) f->source = p;
  f->lineDefined = LoadInt(S);
  f->nups = cast(lu_byte, LoadByte(S));
  f->numparams = cast(lu_byte, LoadByte(S));
  f->is_vararg = cast(lu_byte, LoadByte(S));
  f->maxstacksize = cast(lu_byte, LoadByte(S));
  LoadLines(S, f);
  LoadLocals(S, f);
  LoadUpvalues(S, f);
  LoadConstants(S, f);
  LoadCode(S, f);
  // The check waits until all parts are in place. luaV_execute dispatches without testing opcodes,
  // so no prototype may be returned without it.
  if (!luaG_checkcode(f)) badcode(S);
  S->depth--;
  return f;
}

static void TestSize(LoadState* S, int s, const char* what) {
  int r = LoadByte(S);
  if (r != s)
    luaG_runerror(S->L, "virtual machine mismatch in %s: size of %s is %d but read %d", S->name, what, s, r);
}

// Expands to two arguments, the major and minor version: 0x50 gives 5 and 0.
#define V(v) (v) / 16, (v) % 16

static void LoadHeader(LoadState* S) {
  for (const char* s = LUA_SIGNATURE; *s; s++) {
    if (LoadByte(S) != cast(unsigned char, *s)) luaG_runerror(S->L, "bad signature in %s", S->name);
  }
  int version = LoadByte(S);
  if (version > VERSION)
    luaG_runerror(S->L, "%s too new: read version %d.%d; expected at most %d.%d", S->name, V(version), V(VERSION));
  if (version < VERSION0)
    luaG_runerror(S->L, "%s too old: read version %d.%d; expected at least %d.%d", S->name, V(version), V(VERSION0));
  S->swap = (luaU_endianness() != LoadByte(S));
  // The format fixes these widths to match the 32-bit values that LoadInt and LoadSize read,
  // whatever size_t is on the machine.
  TestSize(S, 4, "int");
  TestSize(S, 4, "size_t");
  TestSize(S, 4, "Instruction");
  TestSize(S, SIZE_OP, "OP");
  TestSize(S, SIZE_A, "A");
  TestSize(S, SIZE_B, "B");
  TestSize(S, SIZE_C, "C");
  TestSize(S, 8, "number");
  lua_Number x = LoadNumber(S);
  // The range test is negated so that NaN fails it as well. Just the whole part, 31415926, has to
  // match.
  if (!(std::fabs(x) < 1e9) || std::trunc(x) != std::trunc(TEST_NUMBER))
    luaG_runerror(S->L, "unknown number format in %s", S->name);
}

Proto* luaU_undump(lua_State* L, ZIO* Z, Mbuffer* buff) {
  LoadState S;
  const char* s = zname(Z);
  // A leading '@' or '=' marks the kind of name and is dropped for messages: "@a.lua" is reported
  // as a.lua.
  if (*s == '@' || *s == '=') {
    S.name = s + 1;
  } else if (*s == LUA_SIGNATURE[0]) {
    S.name = "binary string";
  } else {
    S.name = s;
  }
  S.L = L;
  S.Z = Z;
  S.b = buff;
  S.swap = false;
  S.depth = 0;
  LoadHeader(&S);
  Proto* f = LoadFunction(&S, luaS_new(L, zname(Z)));
  // The main function gets no upvalues when it is wrapped in a closure.
  if (f->nups != 0) badcode(&S);
  return f;
}

int luaU_endianness(void) {
  int x = 1;
  return *reinterpret_cast<char*>(&x);
}
