// Values and collectable objects: strings, userdata, tables, functions, prototypes.
#pragma once

#include <cstdarg>

#include "lua/llimits.h"

// Internal tags beyond the script-visible types.
#define LUA_TPROTO 10
#define LUA_TUPVAL 11
#define LUA_TDEADKEY (-1)
#define NUM_TYPEMETA 11

struct Table;
struct global_State;

// Common header of every collectable object.
struct GCObject {
  GCObject* next;
  lu_byte tt;
  lu_byte marked;
};

union Value {
  GCObject* gc;
  void* p;
  lua_Number n;
  int b;
};

struct TObject {
  int tt;
  Value value;
};

typedef TObject* StkId;

#define ttype(o) ((o)->tt)
#define ttisnil(o) (ttype(o) == LUA_TNIL)
#define ttisnumber(o) (ttype(o) == LUA_TNUMBER)
#define ttisstring(o) (ttype(o) == LUA_TSTRING)
#define ttiswstring(o) (ttype(o) == LUA_TWSTRING)
#define ttistable(o) (ttype(o) == LUA_TTABLE)
#define ttisfunction(o) (ttype(o) == LUA_TFUNCTION)
#define ttisboolean(o) (ttype(o) == LUA_TBOOLEAN)
#define ttisuserdata(o) (ttype(o) == LUA_TUSERDATA)
#define ttisthread(o) (ttype(o) == LUA_TTHREAD)
#define ttislightuserdata(o) (ttype(o) == LUA_TLIGHTUSERDATA)

#define gcvalue(o) ((o)->value.gc)
#define pvalue(o) ((o)->value.p)
#define nvalue(o) ((o)->value.n)
#define tsvalue(o) (static_cast<TString*>((o)->value.gc))
#define uvalue(o) (static_cast<Udata*>((o)->value.gc))
#define clvalue(o) (static_cast<Closure*>((o)->value.gc))
#define hvalue(o) (static_cast<Table*>((o)->value.gc))
#define bvalue(o) ((o)->value.b)
#define thvalue(o) (static_cast<lua_State*>((o)->value.gc))

#define l_isfalse(o) (ttisnil(o) || (ttisboolean(o) && bvalue(o) == 0))

#define setnvalue(obj, x) { TObject* i_o = (obj); i_o->tt = LUA_TNUMBER; i_o->value.n = (x); }
#define setbvalue(obj, x) { TObject* i_o = (obj); i_o->tt = LUA_TBOOLEAN; i_o->value.b = (x); }
#define setpvalue(obj, x) { TObject* i_o = (obj); i_o->tt = LUA_TLIGHTUSERDATA; i_o->value.p = (x); }
#define setnilvalue(obj) ((obj)->tt = LUA_TNIL)
#define setgcvalue(obj, x, t) { TObject* i_o = (obj); i_o->tt = (t); i_o->value.gc = (x); }
#define setsvalue(obj, x) setgcvalue(obj, x, LUA_TSTRING)
#define setwsvalue(obj, x) setgcvalue(obj, x, LUA_TWSTRING)
#define setuvalue(obj, x) setgcvalue(obj, x, LUA_TUSERDATA)
#define setthvalue(obj, x) setgcvalue(obj, x, LUA_TTHREAD)
#define setclvalue(obj, x) setgcvalue(obj, x, LUA_TFUNCTION)
#define sethvalue(obj, x) setgcvalue(obj, x, LUA_TTABLE)
// Copies the tag and the value apart: a value just written that way is read back whole from the
// store buffer, where a copy of the whole record would have to wait for both stores.
inline void setobj(TObject* obj1, const TObject* obj2) {
  obj1->tt = obj2->tt;
  obj1->value = obj2->value;
}

#define iscollectable(o) (ttype(o) >= LUA_TSTRING)

// Narrow strings (tag 4) and wide strings (tag 9) share this record; the text follows it.
struct TString : GCObject {
  lu_byte reserved;
  lu_hash hash;
  lu_int32 len;
};

#define getstr(ts) ((char*)((ts) + 1))
#define getwstr(ts) ((lua_WChar*)((ts) + 1))
#define svalue(o) getstr(tsvalue(o))
#define wsvalue(o) getwstr(tsvalue(o))

// Full userdata; the payload follows. A length with bit 0 set marks a box holding one pointer.
struct Udata : GCObject {
  Table* metatable;
  lu_int32 len;
};

#define udatapayload(u) (reinterpret_cast<char*>((u) + 1))
#define isbox(u) (((u)->len & 1) != 0)
#define BOXSIZE (sizeof(void*))
#define udatasize(u) (sizeof(Udata) + (isbox(u) ? BOXSIZE : (u)->len))

struct LocVar {
  TString* varname;
  int startpc;
  int endpc;
};

struct Proto : GCObject {
  TObject* k;
  Instruction* code;
  Proto** p;
  int* lineinfo;
  LocVar* locvars;
  TString** upvalues;
  TString* source;
  int sizeupvalues;
  int sizek;
  int sizecode;
  int sizelineinfo;
  int sizep;
  int sizelocvars;
  int lineDefined;
  GCObject* gclist;
  lu_byte nups;
  lu_byte numparams;
  lu_byte is_vararg;
  lu_byte maxstacksize;
};

struct UpVal : GCObject {
  TObject* v;
  TObject value;  // the value once closed
};

struct Closure : GCObject {
  lu_byte isC;
  lu_byte nupvalues;
  GCObject* gclist;
};

struct CClosure : Closure {
  lua_CFunction f;
  TObject upvalue[1];
};

struct LClosure : Closure {
  TObject g;  // globals of this function
  Proto* p;
  UpVal* upvals[1];
};

#define iscfunction(o) (ttype(o) == LUA_TFUNCTION && clvalue(o)->isC)
#define isLfunction(o) (ttype(o) == LUA_TFUNCTION && !clvalue(o)->isC)
#define cclosure(c) static_cast<CClosure*>(c)
#define lclosure(c) static_cast<LClosure*>(c)

struct Node {
  TObject i_key;
  TObject i_val;
  Node* next;
};

struct Table : GCObject {
  lu_byte flags;  // 1 << event: that metamethod is known to be absent
  lu_byte lsizenode;
  Table* metatable;
  TObject* array;
  Node* node;
  Node* firstfree;
  GCObject* gclist;
  int sizearray;
  int nodemask;  // sizenode - 1: a hash's bits that pick its main position
};

#define lmod(s, size) (cast(int, (s) & ((size) - 1)))
#define twoto(x) (1 << (x))
#define sizenode(t) (twoto((t)->lsizenode))

extern const TObject luaO_nilobject;

int luaO_log2(unsigned int x);
int luaO_int2fb(unsigned int x);
#define fb2int(x) (((x) & 7) << ((x) >> 3))

int luaO_rawequalObj(const TObject* t1, const TObject* t2);
int luaO_str2d(const char* s, lua_Number* result);
// Writes n as text by LUA_NUMBER_FMT into out, which holds size (at least 32) bytes; returns the length.
int luaO_number2str(char* out, size_t size, lua_Number n);
int luaO_wstr2d(const lua_WChar* s, lua_Number* result);

const char* luaO_pushvfstring(lua_State* L, const char* fmt, va_list argp);
const char* luaO_pushfstring(lua_State* L, const char* fmt, ...);
void luaO_chunkid(char* out, const char* source, int len);
